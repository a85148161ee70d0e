#include "check/check_command.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "check/feed_check.h"
#include "platform/diagnostics.h"
#include "platform/result.h"

namespace tc {

namespace {

/// The bytes of the feed in `file`, or why there are none.
Result<std::string> readFeedFile(const std::string& file) {
  std::error_code ec;
  std::ifstream in(file, std::ios::binary);
  if (!std::filesystem::is_regular_file(file, ec) || !in)
    return Failure{"cannot read the feed " + file};
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

int checkFeedFile(const std::string& file, bool werror, std::ostream& out) {
  const Result<std::string> feed = readFeedFile(file);
  if (!feed) {
    reportProblem(feed.error());
    return 2;
  }
  const std::vector<Diagnostic> diagnostics = checkFeed(*feed);
  for (const Diagnostic& d : diagnostics) out << formatDiagnostic(file, d) << "\n";
  return checkStatus(diagnostics, werror);
}

}  // namespace tc
