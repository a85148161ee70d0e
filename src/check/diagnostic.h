#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tc {

enum class Severity { note, warning, error };

/// "note", "warning" or "error".
const char* severityName(Severity s);

/// One finding of the feed check, at a line and column of the feed (1-based; line 0 for the
/// feed as a whole).
struct Diagnostic {
  Severity severity = Severity::warning;
  int line = 0, column = 0;
  std::string message;
  std::string screen;  ///< the screen it concerns; empty for every screen or none
  std::string rule;    ///< the rule that found it, such as "unknown-key", for --ignore

  bool operator==(const Diagnostic&) const = default;
};

/// "FILE:LINE:COLUMN: warning: message [rule]", the form that editors and CI read, with the
/// feed's texts in it made safe to print; with `colour`, the place in bold and the severity
/// in its colour, for a terminal.
std::string formatDiagnostic(std::string_view file, const Diagnostic& d, bool colour = false);

/// Puts diagnostics in line and column order, the whole feed's first.
void sortDiagnostics(std::vector<Diagnostic>& diagnostics);

/// A linter's exit status: 1 when any diagnostic is an error (with `werror`, also when any is
/// a warning), else 0.
int checkStatus(const std::vector<Diagnostic>& diagnostics, bool werror);

/// `text` in double quotes for a message, cut after 80 characters, made safe to print.
std::string quoted(std::string_view text);

}  // namespace tc
