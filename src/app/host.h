#pragma once
#include <functional>
#include <future>
#include <optional>
#include <string>

#include "platform/cli.h"

namespace tc {

/// The command line read a second time with its URLs checked by libcurl's URL parser, on a
/// thread that first loads libcurl and the libraries it needs. The app starts SDL and its
/// renderer on the first reading, which takes the URLs as given, and waits for this one before
/// it shows, writes or fetches anything: a refused command line still ends the run before any
/// window, with the line and status it always had.
class CommandLineCheck {
 public:
  /// `read` reads the command line with its URLs checked; it runs on the check's thread.
  explicit CommandLineCheck(std::function<Result<CommandLine>()> read);
  /// Starts the check's thread, if it has not started.
  void start();
  /// Waits for the check, started if it was not: 0 when the command line holds, else the
  /// exit status, once the line that says why is reported.
  int wait();

 private:
  struct Refusal {
    int status = 0;
    std::string line;
  };
  std::function<Result<CommandLine>()> read_;
  std::future<Refusal> refusal_;
  std::optional<int> status_;
};

/// Runs the app as the command line asks: --help and --version, the checks of the files it
/// names, the real facilities wired to the screens, and the frame loop. `commandLine` is the
/// first reading; nothing is shown, written or fetched before `check` holds. `version` is what
/// --version prints. Returns the exit status.
int runApp(const CommandLine& commandLine, const std::string& version, CommandLineCheck& check);

}  // namespace tc
