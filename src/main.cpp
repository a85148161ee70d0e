// tarvik-clima: reads the command line and hands it to the app.
#include <malloc.h>

#include <string>
#include <vector>

#include "app/host.h"
#include "platform/cli.h"
#include "platform/diagnostics.h"
#include "platform/sdl/libraries.h"
#include "platform/settings.h"
#include "platform/translate.h"

namespace {

constexpr int kUsageError = 2;

/// The command line, its server taken from the user's settings file when --server is not
/// given and the file names one; else the line that says what is wrong. Its server URLs are
/// read as `urls` says.
tc::Result<tc::CommandLine> readCommandLine(const std::vector<std::string>& args,
                                            tc::UrlCheck urls) {
  tc::Result<tc::CommandLine> commandLine = tc::parseCommandLine(args, TC_DEFAULT_SERVER, urls);
  if (!commandLine || commandLine->serverGiven) return commandLine;
  const tc::Result<std::optional<std::string>> saved =
      tc::settingsServer(tc::settingsFile(), urls);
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
  const std::vector<std::string> args(argv + 1, argv + argc);
  // libcurl, whose URL parser reads the server URLs, loads on a thread of its own while SDL
  // and the renderer start on the command line read with its URLs taken as given.
  tc::CommandLineCheck check([args] { return readCommandLine(args, tc::UrlCheck::now); });
  const tc::Result<tc::CommandLine> commandLine = readCommandLine(args, tc::UrlCheck::later);
  if (!commandLine) {
    // A command line refused without its URLs read is refused with them, maybe earlier.
    if (const int refused = check.wait()) return refused;
    tc::reportProblem(commandLine.error());
    return kUsageError;
  }
  return tc::runApp(*commandLine, TC_VERSION, check);
}
