#include "check/diagnostic.h"

#include <algorithm>

#include "platform/safe_text.h"
#include "platform/utf8.h"

namespace tc {

const char* severityName(Severity s) {
  switch (s) {
    case Severity::note: return "note";
    case Severity::warning: return "warning";
    case Severity::error: return "error";
  }
  return "";
}

std::string formatDiagnostic(std::string_view file, const Diagnostic& d) {
  std::string line(file);
  if (d.line > 0) line += ":" + std::to_string(d.line) + ":" + std::to_string(d.column);
  line += ": " + std::string(severityName(d.severity)) + ": " + d.message;
  if (!d.rule.empty()) line += " [" + d.rule + "]";
  // Names and codes from the feed stand in messages too: none may move a terminal's cursor.
  return terminalSafe(line);
}

void sortDiagnostics(std::vector<Diagnostic>& diagnostics) {
  std::stable_sort(diagnostics.begin(), diagnostics.end(),
                   [](const Diagnostic& a, const Diagnostic& b) {
                     return a.line != b.line ? a.line < b.line : a.column < b.column;
                   });
}

int checkStatus(const std::vector<Diagnostic>& diagnostics, bool werror) {
  for (const Diagnostic& d : diagnostics)
    if (d.severity == Severity::error || (werror && d.severity == Severity::warning)) return 1;
  return 0;
}

std::string quoted(std::string_view text) {
  constexpr size_t kMaxChars = 80;
  const size_t cut = utf8::offset(text, kMaxChars);
  return "\"" + terminalSafe(text.substr(0, cut), "\"\\") + (cut < text.size() ? "..." : "") +
         "\"";
}

}  // namespace tc
