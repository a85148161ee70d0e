#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "check/diagnostic.h"
#include "platform/cli.h"

namespace tc {

/// How --check reports its diagnostics.
struct CheckOutput {
  CheckFormat format = CheckFormat::text;
  std::vector<std::string> ignore;  ///< rules whose diagnostics are left out
  bool quiet = false;               ///< notes are left out
  bool werror = false;              ///< warnings count as errors for the status
  bool colour = false;              ///< text: severities in colour, for a terminal
};

/// The diagnostics of one checked feed, under the name that they give as its file.
struct CheckedFeed {
  std::string file;
  std::vector<Diagnostic> diagnostics;
};

/// Leaves out what `o` says to leave out: ignored rules, and notes when quiet.
void filterDiagnostics(std::vector<Diagnostic>& diagnostics, const CheckOutput& o);

/// Writes the diagnostics of every feed to `out` in `o`'s format: text one a line; JSON an
/// array of objects with file, line, column, severity, rule and message; SARIF 2.1.0 for
/// code-scanning tools; GitHub workflow commands, one a line. Line and column 0 stand for
/// the feed as a whole and name no place in it.
void writeCheckReport(const std::vector<CheckedFeed>& feeds, const CheckOutput& o,
                      std::ostream& out);

}  // namespace tc
