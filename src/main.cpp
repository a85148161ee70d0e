// tarvik-clima: reads the command line and hands it to the app.
#include <malloc.h>

#include <string>
#include <vector>

#include "app/host.h"
#include "platform/cli.h"
#include "platform/diagnostics.h"
#include "platform/net/transfer.h"
#include "platform/sdl/libraries.h"
#include "platform/settings.h"
#include "platform/translate.h"

namespace {

constexpr int kUsageError = 2;

/// The command line, its server taken from the user's settings file when --server is not
/// given and the file names one; else the line that says what is wrong.
tc::Result<tc::CommandLine> readCommandLine(const std::vector<std::string>& args) {
  tc::Result<tc::CommandLine> commandLine = tc::parseCommandLine(args, TC_DEFAULT_SERVER);
  if (!commandLine || commandLine->serverGiven) return commandLine;
  const tc::Result<std::optional<std::string>> saved = tc::settingsServer(tc::settingsFile());
  if (!saved) return tc::Failure{saved.error()};
  if (*saved) commandLine->options.server = commandLine->defaultServer = **saved;
  return commandLine;
}

}  // namespace

int main(int argc, char** argv) {
  // Pictures' pixels come and go in buffers of megabytes as their textures are made again. A
  // fixed threshold keeps every buffer of 1 MiB or more in a mapping of its own, given back to
  // the system when freed: glibc's own threshold rises after the first such free, and then
  // the buffers land in heaps that keep their pages.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  // The catalogue of the publisher's messages: next to the binary in a build folder, where an
  // installed binary finds it from its own folder, then where it was installed.
  const std::string binary = tc::executableFolder();  // ends in "/"
  tc::startTranslation({binary + "locale", binary + TC_LOCALE_FROM_BINARY, TC_INSTALLED_LOCALE});
  // libcurl's global set-up comes before any other call of it, and the command line's URLs
  // are already read with libcurl's URL parser.
  tc::initCurl();
  const tc::Result<tc::CommandLine> commandLine =
      readCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!commandLine) {
    tc::reportProblem(commandLine.error());
    return kUsageError;
  }
  return tc::runApp(*commandLine, TC_VERSION);
}
