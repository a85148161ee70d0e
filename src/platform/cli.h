#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "platform/runtime.h"
#include "platform/services.h"

namespace tc {

struct Screenshot {
  long long frame = 0;
  std::string file;
};

inline constexpr int kMaxScale = 4;

/// How --check writes its diagnostics.
enum class CheckFormat { text, json, sarif, github };

/// The command line of tarvik-clima.
struct Options {
  std::string server;
  std::optional<std::string> storage;
  std::optional<std::string> caFile;  ///< CA certificates trusted besides the system's
  bool offline = false;
  bool headless = false;
  bool fast = false;
  std::optional<long long> frames;
  std::optional<std::string> input;
  std::vector<Screenshot> screenshots;
  std::optional<std::string> trace;
  std::optional<LocalDate> date;
  std::optional<std::string> start;
  std::vector<std::string> checkFiles;  ///< the feed files to check instead of running the app
  bool checkServer = false;             ///< check the feed published at `server` instead
  CheckFormat format = CheckFormat::text;
  std::vector<std::string> ignore;  ///< the check's rules whose diagnostics are left out
  bool quiet = false;               ///< the check leaves out its notes
  bool werror = false;              ///< the check counts warnings as errors
  std::optional<std::string> preview;  ///< the folder for a preview of every screen
  double scale = 1;  ///< headless: pixels per unit, 1 to kMaxScale in quarter steps
  bool help = false;
  bool version = false;
};

/// The options given, and the server taken when --server is not.
struct CommandLine {
  Options options;
  std::string defaultServer;
  bool serverGiven = false;  ///< whether --server was given
};
/// Parses the arguments after the program name. On a bad option, a missing or bad value or
/// a bad URL, the failure is one line saying what is wrong and what was expected.
Result<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string defaultServer);

/// What --help shows as defaults and choices.
struct UsageDefaults {
  std::string server, storage;
  std::string settings;  ///< the settings file
  std::vector<std::string> screens;  ///< the screens that --start takes
};
/// The --help text.
std::string usage(const UsageDefaults& defaults);

/// Scripted input: the events of each frame, in file order.
struct InputScript {
  std::map<long long, std::vector<InputEvent>> frames;
};
/// Parses `FRAME KIND [X Y]` lines; blank lines and lines starting with ";" are ignored. The
/// failure is "line N: ..." for the first bad line.
Result<InputScript> parseInputScript(std::string_view text);

/// "YYYY-MM-DD" as a calendar date, or nothing.
std::optional<LocalDate> parseDate(std::string_view text);

}  // namespace tc
