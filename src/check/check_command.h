#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "check/check_report.h"
#include "platform/draw.h"

namespace tc {

/// What tarvik-clima --check FILE... reads and how it reports.
struct CheckRun {
  std::vector<std::string> files;  ///< "-" for standard input
  /// Where "{{BASE}}" in a feed points: the server's address, as the publisher's server puts
  /// its own there when it serves the feed.
  std::string base;
  CheckOutput output;
  const FontMetrics* fonts = nullptr;  ///< the app's fonts, for where news text wraps
};

/// Checks every feed of `run` and writes their diagnostics to `out`. Returns the exit status
/// of the worst: 2 when a file cannot be read (the reason reported on standard error), else 1 with
/// an error (with werror, also with a warning), else 0. A file is read no further than the most
/// that the app takes of a feed, and one beyond it is refused with that reason.
int checkFeedFiles(const CheckRun& run, std::istream& in, std::ostream& out);

}  // namespace tc
