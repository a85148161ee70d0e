#include "check/diagnostic.h"

#include <algorithm>

#include "platform/safe_text.h"
#include "platform/utf8.h"

namespace tc {

namespace {

/// How each severity is written, in the order of `Severity`: its name, and its colour on a
/// terminal.
struct SeverityLook {
  const char* name;
  const char* colour;
};
constexpr SeverityLook kSeverityLooks[] = {
    {"note", "\x1B[1;36m"}, {"warning", "\x1B[1;35m"}, {"error", "\x1B[1;31m"}};

}  // namespace

const char* severityName(Severity s) { return kSeverityLooks[static_cast<int>(s)].name; }

std::string formatDiagnostic(std::string_view file, const Diagnostic& d, bool colour) {
  std::string place(file);
  if (d.line > 0) place += ":" + std::to_string(d.line) + ":" + std::to_string(d.column);
  std::string rest = d.message;
  if (!d.rule.empty()) rest += " [" + d.rule + "]";
  // Names and codes from the feed stand in messages too: none may move a terminal's cursor.
  place = terminalSafe(place);
  rest = terminalSafe(rest);
  const SeverityLook& look = kSeverityLooks[static_cast<int>(d.severity)];
  if (!colour) return place + ": " + look.name + ": " + rest;
  // The place in bold, the severity in its colour; the rest as the terminal has it.
  return "\x1B[1m" + place + "\x1B[0m: " + look.colour + look.name + "\x1B[0m: " + rest;
}

void sortDiagnostics(std::vector<Diagnostic>& diagnostics) {
  // Findings without a position come first; the stable sort keeps those at the same place in the
  // order they were added.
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
