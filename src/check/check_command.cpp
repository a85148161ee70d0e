/*
 * Reads a whole feed file into memory, runs the feed check on it and prints the findings.
 */
#include "check/check_command.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "check/feed_check.h"

namespace tc {

int checkFeedFile(const std::string& file, bool werror, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  std::ifstream in(file, std::ios::binary);
  // On some systems a directory opens as a stream without failing, so the file type is tested too.
  if (!std::filesystem::is_regular_file(file, ec) || !in) {
    err << "tarvik-clima: cannot read the feed " << file << "\n";
    return 2;
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::vector<Diagnostic> diagnostics = checkFeed(bytes.str());
  for (const Diagnostic& d : diagnostics) out << formatDiagnostic(file, d) << "\n";
  return checkStatus(diagnostics, werror);
}

}  // namespace tc
