/*
 * Formats, orders and grades the diagnostics of a check. Feed text can pass through two stages of
 * escaping: quoted shortens and escapes an excerpt for a message, and formatDiagnostic later
 * escapes the control characters of the finished line.
 */
#include "check/diagnostic.h"

#include <algorithm>
#include <cstdio>

#include "platform/utf8.h"

namespace tc {

namespace {

const char* severityName(Severity s) {
  switch (s) {
    case Severity::note: return "note";
    case Severity::warning: return "warning";
    case Severity::error: return "error";
  }
  return "";
}

/// Appends `c`, or \xNN for a control character and for the characters that `also` names.
void appendShown(std::string& out, unsigned char c, std::string_view also) {
  // A newline becomes \x0A, for example. Bytes from 0x80 up pass unchanged, which keeps UTF-8 text
  // intact.
  if (c < 0x20 || c == 0x7F || also.find(static_cast<char>(c)) != std::string_view::npos) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", c);
    out += buf;
  } else {
    out += static_cast<char>(c);
  }
}

}  // namespace

std::string formatDiagnostic(std::string_view file, const Diagnostic& d) {
  std::string line(file);
  if (d.line > 0) line += ":" + std::to_string(d.line) + ":" + std::to_string(d.column);
  line += ": " + std::string(severityName(d.severity)) + ": " + d.message;
  // Names and codes from the feed stand in messages too: none may move a terminal's cursor.
  std::string out;
  // Backslashes are left alone here, so what quoted has escaped is not escaped twice.
  for (unsigned char c : line) appendShown(out, c, "");
  return out;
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
  // The limit applies before escaping, so the result can be longer than 80 characters.
  const size_t cut = utf8::offset(text, kMaxChars);
  std::string out = "\"";
  for (size_t i = 0; i < cut; ++i) appendShown(out, static_cast<unsigned char>(text[i]), "\"\\");
  if (cut < text.size()) out += "...";
  return out + "\"";
}

}  // namespace tc
