// tarvik-clima: reads the command line and hands it to the app.
#include <string>
#include <vector>

#include "app/host.h"
#include "platform/cli.h"
#include "platform/diagnostics.h"
#include "platform/net/transfer.h"

int main(int argc, char** argv) {
  // libcurl's global set-up comes before any other call of it, and the command line's URLs
  // are already read with libcurl's URL parser.
  tc::initCurl();
  const std::vector<std::string> args(argv + 1, argv + argc);
  const tc::Result<tc::CommandLine> commandLine = tc::parseCommandLine(args, TC_DEFAULT_SERVER);
  if (!commandLine) {
    tc::reportProblem(commandLine.error());
    return 2;
  }
  return tc::runApp(*commandLine, TC_VERSION);
}
