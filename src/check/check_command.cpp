#include "check/check_command.h"

#include <iostream>

#include "check/feed_check.h"
#include "platform/diagnostics.h"
#include "platform/storage.h"

namespace tc {

int checkFeedFile(const std::string& file, bool werror, std::ostream& out) {
  const Result<std::string> feed = readTextFile(file);
  if (!feed) {
    reportProblem("cannot read the feed " + file);
    return 2;
  }
  const std::vector<Diagnostic> diagnostics = checkFeed(*feed);
  for (const Diagnostic& d : diagnostics) out << formatDiagnostic(file, d) << "\n";
  return checkStatus(diagnostics, werror);
}

}  // namespace tc
