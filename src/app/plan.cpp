/*
 * Turns the parsed options into a plan, or into one line naming the first problem found. The
 * preview is settled first, because it sets options that the later checks read; then come the
 * input script, the output files, the scale and the start screen.
 */
#include "app/plan.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/screens.h"

namespace tc {

namespace {

/// Whether a file can be written at `file`: its folder exists and may be written to.
bool writable(const std::string& file) {
  std::filesystem::path dir = std::filesystem::path(file).parent_path();
  // A bare name such as "shot.png" has an empty parent, which stands for the current folder.
  if (dir.empty()) dir = ".";
  std::error_code ec;
  return std::filesystem::is_directory(dir, ec) && access(dir.c_str(), W_OK) == 0 &&
         !std::filesystem::is_directory(file, ec);
}

}  // namespace

std::string checkPlan(Plan& plan) {
  Options& o = plan.options;
  if (o.preview) {
    if (o.input || !o.screenshots.empty() || o.start || o.frames)
      return "--preview makes its own frames: no --input, --screenshot, --start or --frames";
    std::error_code ec;
    std::filesystem::create_directories(*o.preview, ec);
    // The error code of creating the folder is not read; a failure shows here, as a folder that is
    // missing or not writable.
    if (!writable(*o.preview + "/index.html")) return "cannot write into the folder " + *o.preview;
    // Set before the --scale check below, which a preview therefore passes at any scale.
    o.headless = o.fast = true;
    o.storage = o.preview;  // the feed copy lands beside the pictures
  }
  if (o.input) {
    std::ifstream in(*o.input, std::ios::binary);
    if (!in) return "cannot read the input script " + *o.input;
    std::stringstream text;
    text << in.rdbuf();
    Result<InputScript> script = parseInputScript(text.str());
    if (!script) return *o.input + ": " + script.error();
    plan.script = std::move(*script);
  }
  for (const Screenshot& s : o.screenshots) {
    if (!writable(s.file)) return "cannot write the screenshot " + s.file;
    // Several screenshots of one frame are all kept, in the order given.
    plan.shots[s.frame].push_back(s.file);
  }
  if (o.trace && !writable(*o.trace)) return "cannot write the trace " + *o.trace;
  if (o.scale != 1 && !o.headless) return "--scale takes effect only with --headless";
  if (o.start) {
    const std::vector<std::string> names = laterScreens();
    if (std::find(names.begin(), names.end(), *o.start) == names.end())
      return "unknown screen for --start: " + *o.start + " (a screen after precarga)";
  }
  return "";
}

}  // namespace tc
