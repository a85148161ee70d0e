#include "platform/cli.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/url.h"

namespace tc {

namespace {

std::optional<long long> parseCount(std::string_view s) {
  long long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < 0) return std::nullopt;
  return v;
}

std::optional<double> parseReal(const std::string& s) {
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

/// An http or https URL of a server, with a host and at most a port and a path: the feed's
/// path goes after it, and a user name would show in every line about a request.
bool validServerUrl(const std::string& url) {
  const std::optional<WebUrl> w = parseWebUrl(url);
  return w && w->user.empty() && url.find_first_of("?#") == std::string::npos;
}

std::optional<Screenshot> parseScreenshot(std::string_view s) {
  const size_t colon = s.find(':');
  if (colon == std::string_view::npos || colon + 1 == s.size()) return std::nullopt;
  auto frame = parseCount(s.substr(0, colon));
  if (!frame) return std::nullopt;
  return Screenshot{*frame, std::string(s.substr(colon + 1))};
}

/// An option that takes a value: its name and what the error line says it takes.
struct ValueOption {
  const char* name;
  const char* expected;
};

constexpr ValueOption kValueOptions[] = {
    {"--server", "an http or https URL with a host, an optional port from 1 to 65535 and path, "
                 "and no user, ?query or #fragment"},
    {"--storage", "a folder"},
    {"--ca-file", "a file of CA certificates (PEM)"},
    {"--frames", "a whole number of frames, 0 or more"},
    {"--input", "a file"},
    {"--screenshot", "a frame number and a file, as N:FILE"},
    {"--trace", "a file"},
    {"--date", "a date as YYYY-MM-DD"},
    {"--start", "a screen name"},
    {"--scale", "a whole number from 1 to 4"},
    {"--check", "a feed file"},
    {"--preview", "a folder"},
};

const ValueOption* valueOption(const std::string& name) {
  for (const ValueOption& v : kValueOptions)
    if (name == v.name) return &v;
  return nullptr;
}

/// Applies one option that takes a value; false when the value is bad.
bool applyValue(Options& o, const std::string& name, const std::string& value) {
  if (name == "--server") {
    o.server = value;
    return validServerUrl(value);
  }
  if (name == "--frames") return bool(o.frames = parseCount(value));
  if (name == "--date") return bool(o.date = parseDate(value));
  if (name == "--scale") {
    auto n = parseCount(value);
    o.scale = n.value_or(0);
    return n && *n >= 1 && *n <= kMaxScale;
  }
  if (name == "--screenshot") {
    auto shot = parseScreenshot(value);
    if (shot) o.screenshots.push_back(*shot);
    return bool(shot);
  }
  std::optional<std::string>* text = name == "--storage" ? &o.storage
                                     : name == "--ca-file" ? &o.caFile
                                     : name == "--input" ? &o.input
                                     : name == "--trace" ? &o.trace
                                     : name == "--check" ? &o.check
                                     : name == "--preview" ? &o.preview
                                                         : &o.start;
  *text = value;
  return !value.empty();
}

bool* flag(Options& o, const std::string& name) {
  if (name == "--offline") return &o.offline;
  if (name == "--headless") return &o.headless;
  if (name == "--fast") return &o.fast;
  if (name == "--werror") return &o.werror;
  if (name == "--help" || name == "-h") return &o.help;
  if (name == "--version") return &o.version;
  return nullptr;
}

}  // namespace

std::optional<LocalDate> parseDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto y = parseCount(text.substr(0, 4));
  auto m = parseCount(text.substr(5, 2));
  auto d = parseCount(text.substr(8, 2));
  if (!y || !m || !d || *m < 1 || *m > 12 || *d < 1) return std::nullopt;
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (*y % 4 == 0 && *y % 100 != 0) || *y % 400 == 0;
  const int days = kDays[*m - 1] + (*m == 2 && leap ? 1 : 0);
  if (*d > days) return std::nullopt;
  return LocalDate{static_cast<int>(*d), static_cast<int>(*m), static_cast<int>(*y)};
}

Result<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                     std::string defaultServer) {
  CommandLine cl;
  cl.options.server = defaultServer;
  cl.defaultServer = std::move(defaultServer);
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i], value;
    const size_t eq = name.find('=');
    const bool inlineValue = name.starts_with("--") && eq != std::string::npos;
    if (inlineValue) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    // --check without a FILE checks the feed that --server publishes.
    const bool lastOrOption = i + 1 == args.size() || args[i + 1].starts_with("--");
    if (name == "--check" && !inlineValue && lastOrOption) {
      cl.options.checkServer = true;
      continue;
    }
    if (bool* f = flag(cl.options, name)) {
      if (inlineValue) return Failure{name + " takes no value"};
      *f = true;
      continue;
    }
    const ValueOption* option = valueOption(name);
    if (!option) return Failure{"unknown option: " + args[i] + " (see --help)"};
    const std::string takes = name + " takes " + option->expected;
    if (!inlineValue) {
      if (i + 1 == args.size()) return Failure{takes};
      value = args[++i];
    }
    if (!applyValue(cl.options, name, value)) return Failure{takes + ", not \"" + value + "\""};
  }
  const Options& o = cl.options;
  const bool serverGiven = std::any_of(args.begin(), args.end(), [](const std::string& a) {
    return a == "--server" || a.starts_with("--server=");
  });
  if (o.checkServer && !serverGiven)
    return Failure{"--check needs a FILE, or --server URL to check the published feed"};
  if (o.werror && !o.check && !o.checkServer) return Failure{"--werror goes with --check"};
  return cl;
}

std::string usage(const UsageDefaults& defaults) {
  // The screen names, comma-separated, on lines that fit a terminal.
  std::string screens, line;
  for (size_t i = 0; i < defaults.screens.size(); ++i) {
    const std::string word = defaults.screens[i] + (i + 1 < defaults.screens.size() ? "," : "");
    if (!line.empty() && line.size() + 1 + word.size() > 60) {
      screens += line + "\n                        ";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  screens += line;
  return "Usage: tarvik-clima [options]\n"
         "Shows the weather and news of the publisher's feed in a window.\n\n"
         "  --server URL          base URL of the publisher's server (http or https)\n"
         "                        default: " + defaults.server + "\n"
         "  --storage DIR         app storage folder, where the feed's local copy is kept\n"
         "                        default: " + defaults.storage + "\n"
         "  --ca-file FILE        trust the CA certificates in FILE besides the system's\n"
         "  --offline             act as if there were no network\n"
         "  --headless            no window: render offscreen; needs no display\n"
         "  --scale N             headless: render at N times 480 x 800 (1 to 4; default 1)\n"
         "  --fast                run frames unpaced, each waiting for its downloads\n"
         "  --frames N            end after N frames (30 frames a second)\n"
         "  --input FILE          scripted input, lines \"FRAME move|down|up|back [X Y]\"\n"
         "  --screenshot N:FILE   write the picture of frame N as PNG (repeatable)\n"
         "  --trace FILE          write the draw trace as JSON Lines\n"
         "  --date YYYY-MM-DD     the local date that the app sees (default: today)\n"
         "  --start SCREEN        enter SCREEN after the start screens, one of:\n"
         "                        " + screens + "\n"
         "  --check FILE          report what the app will make of a feed file, as\n"
         "                        FILE:LINE:COLUMN diagnostics; status 1 on an error\n"
         "  --check --server URL  the same for the published feed, and every picture link\n"
         "                        of it fetched once with the app's own limits\n"
         "  --werror              with --check: warnings count as errors\n"
         "  --preview DIR         headless: every screen, scrolled through, as PNGs plus\n"
         "                        index.html with the diagnostics of --check, in DIR\n"
         "  --help                show this help\n"
         "  --version             show the version\n\n"
         "Keys: Backspace or Escape goes back; Ctrl+Q or Ctrl+W ends the app.\n";
}

Result<InputScript> parseInputScript(std::string_view text) {
  InputScript script;
  std::istringstream in{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty() || w[0].starts_with(";")) continue;
    auto fail = [&](const std::string& why) {
      return Failure{"line " + std::to_string(number) + ": " + why};
    };
    auto frame = parseCount(w[0]);
    if (!frame) return fail("bad frame number \"" + w[0] + "\"");
    if (w.size() < 2) return fail("missing event kind");
    InputEvent ev;
    const std::string& kind = w[1];
    if (kind == "move") ev.kind = InputEvent::Kind::move;
    else if (kind == "down") ev.kind = InputEvent::Kind::down;
    else if (kind == "up") ev.kind = InputEvent::Kind::up;
    else if (kind == "back") ev.kind = InputEvent::Kind::back;
    else return fail("unknown event kind \"" + kind + "\"");
    const bool positionOptional = ev.kind == InputEvent::Kind::up;
    const size_t wanted = ev.kind == InputEvent::Kind::back ? 2 : 4;
    if (w.size() == 2 && (positionOptional || wanted == 2)) {
      ev.hasPosition = false;
    } else {
      auto x = w.size() == 4 ? parseReal(w[2]) : std::nullopt;
      auto y = w.size() == 4 ? parseReal(w[3]) : std::nullopt;
      if (wanted != 4 || !x || !y) return fail("\"" + kind + "\" takes " +
                                               (wanted == 4 ? "X Y" : "nothing"));
      ev.x = *x;
      ev.y = *y;
    }
    script.frames[*frame].push_back(ev);
  }
  return script;
}

}  // namespace tc
