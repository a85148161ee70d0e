#include "platform/cli.h"

#include <charconv>
#include <cmath>
#include <sstream>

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

/// An http or https URL with a host and nothing that cannot stand in a URL.
bool validServerUrl(std::string_view url) {
  size_t hostStart;
  if (url.starts_with("http://")) hostStart = 7;
  else if (url.starts_with("https://")) hostStart = 8;
  else return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c >= 0x7F) return false;
  const size_t hostEnd = url.find_first_of("/?#", hostStart);
  std::string_view host = url.substr(hostStart, hostEnd - hostStart);
  return !host.empty() && host.front() != ':' && host.find('@') == std::string_view::npos;
}

std::optional<Screenshot> parseScreenshot(std::string_view s) {
  const size_t colon = s.find(':');
  if (colon == std::string_view::npos || colon + 1 == s.size()) return std::nullopt;
  auto frame = parseCount(s.substr(0, colon));
  if (!frame) return std::nullopt;
  return Screenshot{*frame, std::string(s.substr(colon + 1))};
}

/// Applies one option that takes a value; false when the value is bad.
bool applyValue(Options& o, const std::string& name, const std::string& value) {
  if (name == "--server") {
    o.server = value;
    return validServerUrl(value);
  }
  if (name == "--frames") return bool(o.frames = parseCount(value));
  if (name == "--date") return bool(o.date = parseDate(value));
  if (name == "--screenshot") {
    auto shot = parseScreenshot(value);
    if (shot) o.screenshots.push_back(*shot);
    return bool(shot);
  }
  std::optional<std::string>* text = name == "--storage" ? &o.storage
                                     : name == "--input" ? &o.input
                                     : name == "--trace" ? &o.trace
                                     : name == "--check" ? &o.check
                                     : name == "--preview" ? &o.preview
                                                         : &o.start;
  *text = value;
  return !value.empty();
}

bool takesValue(const std::string& name) {
  for (const char* n : {"--server", "--storage", "--frames", "--input", "--screenshot",
                        "--trace", "--date", "--start", "--check",
                        "--preview"})
    if (name == n) return true;
  return false;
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

CommandLine parseCommandLine(const std::vector<std::string>& args, std::string defaultServer) {
  CommandLine cl;
  cl.options.server = std::move(defaultServer);
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i], value;
    const size_t eq = name.find('=');
    const bool inlineValue = name.starts_with("--") && eq != std::string::npos;
    if (inlineValue) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    if (bool* f = flag(cl.options, name); f && !inlineValue) {
      *f = true;
      continue;
    }
    if (!takesValue(name)) {
      cl.error = "unknown option: " + args[i] + " (see --help)";
      return cl;
    }
    if (!inlineValue) {
      if (i + 1 == args.size()) {
        cl.error = "option " + name + " needs a value";
        return cl;
      }
      value = args[++i];
    }
    if (!applyValue(cl.options, name, value)) {
      cl.error = "bad value for " + name + ": \"" + value + "\"";
      return cl;
    }
  }
  if (cl.options.werror && !cl.options.check) cl.error = "--werror goes with --check FILE";
  return cl;
}

std::string usage() {
  return "usage: tarvik-clima [options]\n"
         "  --server URL          base URL of the publisher's server (http or https)\n"
         "  --storage DIR         app storage folder\n"
         "  --offline             act as if there were no network\n"
         "  --headless            no window: render offscreen; needs no display\n"
         "  --fast                run frames unpaced, each waiting for its downloads\n"
         "  --frames N            end after N frames\n"
         "  --input FILE          scripted input, lines \"FRAME move|down|up|back [X Y]\"\n"
         "  --screenshot N:FILE   write the picture of frame N as PNG (repeatable)\n"
         "  --trace FILE          write the draw trace as JSON Lines\n"
         "  --date YYYY-MM-DD     the local date that the app sees\n"
         "  --start SCREEN        enter SCREEN after the start screens\n"
         "  --check FILE          report what the app will make of a feed file, as\n"
         "                        FILE:LINE:COLUMN diagnostics; status 1 on an error\n"
         "  --werror              with --check: warnings count as errors\n"
         "  --preview DIR         headless: every screen, scrolled through, as PNGs plus\n"
         "                        index.html with the diagnostics of --check, in DIR\n"
         "  --help, --version\n";
}

InputScript parseInputScript(std::string_view text) {
  InputScript script;
  std::istringstream in{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty() || w[0].starts_with(";")) continue;
    auto fail = [&](const std::string& why) {
      script.frames.clear();
      script.error = "line " + std::to_string(number) + ": " + why;
      return script;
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
