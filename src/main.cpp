// tarvik-clima: reads the command line and hands it to the app.
#include <string>
#include <vector>

#include "app/host.h"
#include "platform/cli.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return tc::runApp(tc::parseCommandLine(args, TC_DEFAULT_SERVER), TC_VERSION);
}
