/*
 * Turns the argument list into a CommandLine, renders the --help text, and reads two small text
 * formats: dates and scripted input. One table of option rows feeds both the argument loop and the
 * help, so an option is added or changed in its row alone. Each row's setter writes into the
 * Options being built and reports whether the value was good, and the loop turns a refusal into an
 * error line from the row's own wording. Rules that span several options are checked once the loop
 * has seen every argument. Parsing stops at the first problem and returns it as a Failure, without
 * partial results.
 */
#include "platform/cli.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <sstream>

#include "platform/decimal.h"
#include "platform/url.h"

namespace tc {

namespace {

// Accepts a number only when the digits reach the end of the text: "12" gives 12, while "", "12x",
// "-3" and a number too large for long long give nothing.
std::optional<long long> parseCount(std::string_view s) {
  long long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < 0) return std::nullopt;
  return v;
}

// Splits at the first colon, so the file name may hold colons itself: "30:a:b.png" is frame 30 and
// file "a:b.png". A missing colon, an empty frame or an empty file gives nothing.
std::optional<Screenshot> parseScreenshot(std::string_view s) {
  const size_t colon = s.find(':');
  if (colon == std::string_view::npos || colon + 1 == s.size()) return std::nullopt;
  auto frame = parseCount(s.substr(0, colon));
  if (!frame) return std::nullopt;
  return Screenshot{*frame, std::string(s.substr(colon + 1))};
}

// The match is exact and case-sensitive; the names are the ones the --format row lists in its help
// and error text.
std::optional<CheckFormat> parseFormat(const std::string& s) {
  if (s == "text") return CheckFormat::text;
  if (s == "json") return CheckFormat::json;
  if (s == "sarif") return CheckFormat::sarif;
  if (s == "github") return CheckFormat::github;
  return std::nullopt;
}

/// Sets an option's text; an empty text names nothing.
bool setText(std::optional<std::string>& field, const std::string& value) {
  // The field is set even when the value is refused. That does not show outside, because
  // parseCommandLine then returns a Failure instead of the options.
  field = value;
  return !value.empty();
}

/// One option of the command line. The table of them drives the parse, its errors and
/// --help (and so the man page).
struct OptionRow {
  const char* name;
  /// What --help calls the value: "" for an option that takes none, and a name ending in
  /// "..." for one that takes the arguments after it up to the next option, or none.
  const char* valueName;
  /// Its lines in --help; {server}, {storage} and {screens} stand for what UsageDefaults says.
  const char* help;
  /// What the error line says it takes.
  const char* takes;
  /// Sets what the option sets from one value ("" for an option without one, or for a list
  /// given with none); false when the value is bad.
  bool (*set)(Options& o, const std::string& value);
  /// The option that this one goes with, or nullptr.
  const char* goesWith = nullptr;
};

// The order here is the order of --help. Setters are lambdas without captures, since they must
// convert to the row's plain function pointer, so all they can change is the Options they are
// handed. For most options a repeat overwrites the earlier value; --screenshot, --ignore and the
// files of --check add up.
const OptionRow kOptions[] = {
    {"--server", "URL",
     "base URL of the publisher's server (http or https)\ndefault: {server}",
     kServerUrlRule,
     [](Options& o, const std::string& v) {
       o.server = v;
       return isServerUrl(v);
     }},
    {"--storage", "DIR", "app storage folder, where the feed's local copy is kept\n"
     "default: {storage}",
     "a folder", [](Options& o, const std::string& v) { return setText(o.storage, v); }},
    {"--ca-file", "FILE", "trust the CA certificates in FILE besides the system's",
     "a file of CA certificates (PEM)",
     [](Options& o, const std::string& v) { return setText(o.caFile, v); }},
    {"--offline", "", "act as if there were no network", "",
     [](Options& o, const std::string&) { return o.offline = true; }},
    {"--headless", "", "no window: render offscreen; needs no display", "",
     [](Options& o, const std::string&) { return o.headless = true; }},
    {"--scale", "N", "headless: render at N times 480 x 800 (1 to 4 in quarter steps,\nas 1.25; default 1)",
     "a number from 1 to 4 in quarter steps",
     [](Options& o, const std::string& v) {
       // Quarters are exact in binary, so comparing with the floor needs no tolerance: 1.25 * 4 is
       // 5 and passes, 1.3 * 4 is about 5.2 and fails. Text that is no number leaves scale at 0
       // and is refused.
       const std::optional<double> n = decimal::parse(v);
       o.scale = n.value_or(0);
       return n && *n >= 1 && *n <= kMaxScale && std::floor(*n * 4) == *n * 4;
     }},
    {"--fast", "", "run frames unpaced, each waiting for its downloads", "",
     [](Options& o, const std::string&) { return o.fast = true; }},
    {"--frames", "N", "end after N frames (30 frames a second)",
     "a whole number of frames, 0 or more",
     [](Options& o, const std::string& v) { return bool(o.frames = parseCount(v)); }},
    {"--input", "FILE",
     "scripted input, lines \"FRAME move|down|up|back [X Y]\",\n"
     "\"FRAME wheel N\" or \"FRAME key NAME\" (Up, Down, PageUp,\n"
     "PageDown, Home, End, Space)",
     "a file",
     [](Options& o, const std::string& v) { return setText(o.input, v); }},
    {"--screenshot", "N:FILE", "write the picture of frame N as PNG (repeatable)",
     "a frame number and a file, as N:FILE",
     [](Options& o, const std::string& v) {
       const std::optional<Screenshot> shot = parseScreenshot(v);
       if (shot) o.screenshots.push_back(*shot);
       return shot.has_value();
     }},
    {"--trace", "FILE", "write the draw trace as JSON Lines", "a file",
     [](Options& o, const std::string& v) { return setText(o.trace, v); }},
    {"--date", "YYYY-MM-DD", "the local date that the app sees (default: today)",
     "a date as YYYY-MM-DD",
     [](Options& o, const std::string& v) { return bool(o.date = parseDate(v)); }},
    {"--start", "SCREEN", "enter SCREEN after the start screens, one of:\n{screens}",
     "a screen name", [](Options& o, const std::string& v) { return setText(o.start, v); }},
    {"--check", "FILE...",
     "report what the app will make of feed files (\"-\":\n"
     "standard input), as FILE:LINE:COLUMN diagnostics;\n"
     "status 1 on an error. With --server URL and no FILE:\n"
     "the published feed, and every picture link of it\n"
     "fetched once with the app's own limits",
     "feed files",
     [](Options& o, const std::string& v) {
       // The empty value arrives here only when --check is followed by no file, because
       // parseCommandLine refuses an explicit empty one such as "--check=".
       if (v.empty()) o.checkServer = true;
       else o.checkFiles.push_back(v);
       return true;
     }},
    {"--format", "F", "with --check: text (default), json, sarif or github",
     "text, json, sarif or github",
     [](Options& o, const std::string& v) {
       const std::optional<CheckFormat> f = parseFormat(v);
       o.format = f.value_or(CheckFormat::text);
       return f.has_value();
     },
     "--check"},
    {"--ignore", "RULE", "with --check: leave out a rule's diagnostics (repeatable)", "a rule",
     [](Options& o, const std::string& v) {
       o.ignore.push_back(v);
       return !v.empty();
     },
     "--check"},
    {"--quiet", "", "with --check: leave out the notes", "",
     [](Options& o, const std::string&) { return o.quiet = true; }, "--check"},
    {"--werror", "", "with --check: warnings count as errors", "",
     [](Options& o, const std::string&) { return o.werror = true; }, "--check"},
    {"--preview", "DIR",
     "headless: every screen, scrolled through, as PNGs plus\n"
     "index.html with the diagnostics of --check, in DIR",
     "a folder", [](Options& o, const std::string& v) { return setText(o.preview, v); }},
    {"--help", "", "show this help", "",
     [](Options& o, const std::string&) { return o.help = true; }},
    {"--version", "", "show the version", "",
     [](Options& o, const std::string&) { return o.version = true; }},
};

// The pointer leads into the static table, so parseCommandLine can keep it for its later checks.
// Names match in full; abbreviations are not found.
const OptionRow* findOption(const std::string& name) {
  for (const OptionRow& row : kOptions)
    if (name == row.name) return &row;
  return nullptr;
}

bool takesValue(const OptionRow& row) { return *row.valueName != '\0'; }
bool takesList(const OptionRow& row) { return std::string_view(row.valueName).ends_with("..."); }

/// Whether `arg`, standing after an option, is one of its values rather than the next option.
bool isValue(const std::string& arg) { return arg == "-" || !arg.starts_with("-"); }

}  // namespace

// Takes exactly ten characters with dashes at the fifth and eighth, so "2024-2-9" is refused. The
// day is checked against its month: "2024-02-29" passes, "2023-02-29" does not.
std::optional<LocalDate> parseDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto y = parseCount(text.substr(0, 4));
  auto m = parseCount(text.substr(5, 2));
  auto d = parseCount(text.substr(8, 2));
  // The month has to be within 1 to 12 before it indexes kDays below.
  if (!y || !m || !d || *m < 1 || *m > 12 || *d < 1) return std::nullopt;
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian rule: 2000 is a leap year by the 400 test, 1900 is not.
  const bool leap = (*y % 4 == 0 && *y % 100 != 0) || *y % 400 == 0;
  const int days = kDays[*m - 1] + (*m == 2 && leap ? 1 : 0);
  if (*d > days) return std::nullopt;
  // LocalDate is filled day first, then month, then year, the reverse of the text.
  return LocalDate{static_cast<int>(*d), static_cast<int>(*m), static_cast<int>(*y)};
}

// Handles "--name value", "--name=value" and lists such as "--check a b". The default server is in
// place before any argument is read, so a --server simply overwrites it.
Result<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                     std::string defaultServer) {
  CommandLine cl;
  // The copy has to come before the move on the next line, which empties the parameter.
  cl.options.server = defaultServer;
  cl.defaultServer = std::move(defaultServer);
  std::vector<const OptionRow*> given;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i], value;
    // Only the first "=" divides, so a value may contain more of them, as a URL's query does.
    const size_t eq = name.find('=');
    const bool inlineValue = name.starts_with("--") && eq != std::string::npos;
    if (inlineValue) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    const OptionRow* row = findOption(name == "-h" ? "--help" : name);
    if (!row) return Failure{"unknown option: " + args[i] + " (see --help)"};
    // Every occurrence is recorded, for the checks after the loop that ask which options were
    // given.
    given.push_back(row);
    const std::string takes = name + " takes " + row->takes;
    // A list's values are "" only when it is given with none.
    auto set = [&](const std::string& v) {
      return !(takesList(*row) && v.empty()) && row->set(cl.options, v);
    };
    if (!takesValue(*row)) {
      if (inlineValue) return Failure{name + " takes no value"};
      row->set(cl.options, "");
    } else if (takesList(*row) && !inlineValue) {
      // A list option standing last or right before another option gets one empty value. This
      // calls the setter directly, since the lambda above refuses an empty value for a list.
      if (i + 1 == args.size() || !isValue(args[i + 1])) row->set(cl.options, "");
      // Takes arguments up to the next one that starts with "-", a lone "-" counting as a value.
      // The inline form takes just its one value: in "--check=a b", "b" is read as the next option
      // and is unknown.
      while (i + 1 < args.size() && isValue(args[i + 1]))
        if (!set(args[++i])) return Failure{takes + ", not \"" + args[i] + "\""};
    } else {
      if (!inlineValue) {
        if (i + 1 == args.size()) return Failure{takes};
        // The next argument is taken whatever it looks like: "--trace --fast" writes the trace to
        // a file named "--fast".
        value = args[++i];
      }
      if (!set(value)) return Failure{takes + ", not \"" + value + "\""};
    }
  }
  auto wasGiven = [&](std::string_view name) {
    return std::any_of(given.begin(), given.end(),
                       [&](const OptionRow* r) { return name == r->name; });
  };
  // Checked after the loop so that order does not matter: "--quiet --check f" is as good as
  // "--check f --quiet".
  for (const OptionRow* row : given)
    if (row->goesWith && !wasGiven(row->goesWith))
      return Failure{std::string(row->name) + " goes with " + row->goesWith};
  // main looks in the settings file for a server only when this is false.
  cl.serverGiven = wasGiven("--server");
  if (cl.options.checkServer && cl.options.checkFiles.empty() && !cl.serverGiven)
    return Failure{"--check needs a FILE, or --server URL to check the published feed"};
  return cl;
}

std::string usage(const UsageDefaults& defaults) {
  // The screen names, comma-separated, on lines that fit a terminal.
  std::string screens, line;
  for (size_t i = 0; i < defaults.screens.size(); ++i) {
    const std::string word = defaults.screens[i] + (i + 1 < defaults.screens.size() ? "," : "");
    // The 1 is the blank between words: a line of 50 characters still takes a word of 9 (60 in
    // all), but not one of 10. A word longer than the limit gets a line to itself.
    if (!line.empty() && line.size() + 1 + word.size() > 60) {
      screens += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  screens += line;
  // The pairs hold references, so the strings must outlive the loop below; screens is complete by
  // now. Each mark is replaced once per row, at its first place.
  const std::pair<std::string_view, const std::string&> fills[] = {
      {"{server}", defaults.server}, {"{storage}", defaults.storage}, {"{screens}", screens}};
  constexpr size_t kHelpColumn = 24;
  std::string out = "Usage: tarvik-clima [options]\n"
                    "Shows the weather and news of the publisher's feed in a window.\n\n";
  for (const OptionRow& row : kOptions) {
    std::string help = row.help;
    for (const auto& [mark, text] : fills)
      if (const size_t at = help.find(mark); at != std::string::npos)
        help.replace(at, mark.size(), text);
    std::string head = std::string("  ") + row.name + (takesValue(row) ? " " : "") + row.valueName;
    // Pads to the help column but keeps at least two blanks: "  --server URL" has 14 characters
    // and grows to 24, while a head of 23 or more would push its first help line to the right.
    head.resize(std::max(head.size() + 2, kHelpColumn), ' ');
    std::istringstream lines(help);
    // The option's name stands before the first line only; from then on head is blanks, which also
    // indents the lines that the filled-in screen list brings.
    for (std::string text; std::getline(lines, text); head.assign(kHelpColumn, ' '))
      out += head + text + "\n";
  }
  return out + "\nWithout --server, the server is the one that " + defaults.settings +
         "\nnames as server=URL in its [app] section, else the build's default.\n"
         "Keys: Backspace or Escape goes back; Ctrl+Q or Ctrl+W ends the app. The wheel,\n"
         "the arrow keys, PageUp, PageDown, Space, Home and End scroll a long screen.\n";
}

namespace {

/// The events of an input script line, by the word that names them, and what follows it.
struct ScriptKind {
  const char* word;
  InputEvent::Kind kind;
  const char* takes;  ///< what the error line says it takes
};

// The wording in the last column goes into error lines only. The argument counts themselves are
// enforced by parseInputEvent, so the two have to be changed together.
constexpr ScriptKind kScriptKinds[] = {
    {"move", InputEvent::Kind::move, "X Y"},
    {"down", InputEvent::Kind::down, "X Y"},
    {"up", InputEvent::Kind::up, "X Y or nothing"},
    {"back", InputEvent::Kind::back, "nothing"},
    {"wheel", InputEvent::Kind::wheel, "a number of notches"},
    {"key", InputEvent::Kind::key, "one of Up, Down, PageUp, PageDown, Home, End, Space"},
};

constexpr std::pair<const char*, ScrollKey> kScriptKeys[] = {
    {"Up", ScrollKey::up},     {"Down", ScrollKey::down}, {"PageUp", ScrollKey::pageUp},
    {"PageDown", ScrollKey::pageDown}, {"Home", ScrollKey::home}, {"End", ScrollKey::end},
    {"Space", ScrollKey::space},
};

/// Reads the event of a script line `w` (frame, kind, arguments) into `ev`; "" or what is
/// wrong with it.
std::string parseInputEvent(const std::vector<std::string>& w, InputEvent* ev) {
  const ScriptKind* kind = nullptr;
  for (const ScriptKind& k : kScriptKinds)
    if (w[1] == k.word) kind = &k;
  if (!kind) return "unknown event kind \"" + w[1] + "\"";
  ev->kind = kind->kind;
  const std::string bad = "\"" + w[1] + "\" takes " + kind->takes;
  using K = InputEvent::Kind;
  // The caller has made sure of at least two words; with fewer, this unsigned subtraction would
  // wrap round.
  const size_t args = w.size() - 2;
  if (kind->kind == K::wheel || kind->kind == K::key) {
    ev->hasPosition = false;
    if (args != 1) return bad;
    if (kind->kind == K::wheel) {
      auto n = decimal::parse(w[2]);
      ev->notches = n.value_or(0);
      return n ? "" : bad;
    }
    for (const auto& [name, key] : kScriptKeys)
      if (w[2] == name) {
        ev->key = key;
        return "";
      }
    return bad;
  }
  // A release may come without a position, and back must; "down" or "move" without one falls
  // through to the error below.
  if (args == 0 && (kind->kind == K::up || kind->kind == K::back)) {
    ev->hasPosition = false;
    return "";
  }
  // Any count other than two leaves both empty, so a wrong count and a bad number end in the same
  // message.
  auto x = args == 2 ? decimal::parse(w[2]) : std::nullopt;
  auto y = args == 2 ? decimal::parse(w[3]) : std::nullopt;
  if (kind->kind == K::back || !x || !y) return bad;
  ev->x = *x;
  ev->y = *y;
  return "";
}

}  // namespace

// Lines may stand in any order of frames; events of the same frame keep the order of their lines.
// The first bad line ends the parse with its number.
Result<InputScript> parseInputScript(std::string_view text) {
  InputScript script;
  std::istringstream in{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    // Blank lines and lines whose first word starts with ";" are skipped but still counted, so
    // that error lines give the line number an editor shows.
    if (w.empty() || w[0].starts_with(";")) continue;
    auto frame = parseCount(w[0]);
    // A line that fails here never reaches parseInputEvent, which reads the second word unchecked.
    std::string error = !frame ? "bad frame number \"" + w[0] + "\""
                        : w.size() < 2 ? "missing event kind"
                                       : "";
    InputEvent ev;
    if (error.empty()) error = parseInputEvent(w, &ev);
    if (!error.empty()) return Failure{"line " + std::to_string(number) + ": " + error};
    script.frames[*frame].push_back(ev);
  }
  return script;
}

}  // namespace tc
