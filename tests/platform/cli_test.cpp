/*
 * Checks how text from the user is read: command lines by parseCommandLine, dates by parseDate and
 * input scripts by parseInputScript, as well as the help that usage builds. The command line and
 * script parsers return a Result that holds either the parsed value or an error text. The tables
 * of errors compare that text word for word, so a reworded message has to be changed here too. Two
 * helpers, texts and show, flatten parsed structures so that one comparison covers them whole.
 */
#include "platform/cli.h"

#include <gtest/gtest.h>

namespace tc {
namespace {

// Handed to the parser as the server to use when no --server is given; the tests compare against
// it to tell a default from a given value.
const char* const kDefault = "http://127.0.0.1:8080";

TEST(CommandLine, ParsesEveryOption) {
  // Mixes both spellings, a value as the next argument and a value after an equals sign.
  // --screenshot is given twice, once each way, and both must be kept in the order given.
  auto cl = parseCommandLine({"--server", "https://tarvik.example/x", "--storage", "/tmp/s",
                              "--offline", "--headless", "--fast", "--frames", "200",
                              "--input", "in.txt", "--screenshot", "5:a.png",
                              "--screenshot=199:dir/b:c.png", "--trace", "t.jsonl", "--date",
                              "2024-02-29", "--start", "Menu", "--ca-file", "ca.pem"},
                             kDefault);
  // Stops the test on a parse error, with its text, because the next line reads through the
  // Result.
  ASSERT_TRUE(cl) << cl.error();
  const Options& o = cl->options;
  EXPECT_EQ(o.server, "https://tarvik.example/x");
  EXPECT_EQ(o.storage, "/tmp/s");
  EXPECT_EQ(o.caFile, "ca.pem");
  EXPECT_TRUE(o.offline && o.headless && o.fast);
  EXPECT_EQ(o.frames, 200);
  EXPECT_EQ(o.input, "in.txt");
  ASSERT_EQ(o.screenshots.size(), 2u);
  EXPECT_EQ(o.screenshots[0].frame, 5);
  EXPECT_EQ(o.screenshots[1].frame, 199);
  // Only the first colon separates the frame from the file, so 199:dir/b:c.png is frame 199 and a
  // file name that itself contains a colon.
  EXPECT_EQ(o.screenshots[1].file, "dir/b:c.png");
  EXPECT_EQ(o.trace, "t.jsonl");
  ASSERT_TRUE(o.date);
  EXPECT_EQ(o.date->day, 29);
  EXPECT_EQ(o.date->month, 2);
  EXPECT_EQ(o.date->year, 2024);
  EXPECT_EQ(o.start, "Menu");
  EXPECT_EQ(parseCommandLine({"--scale=4"}, kDefault)->options.scale, 4);
  // Quarter steps such as 1.25 are exact in binary floating point, so an exact comparison is sound
  // here.
  EXPECT_EQ(parseCommandLine({"--scale", "1.25"}, kDefault)->options.scale, 1.25);
  EXPECT_EQ(parseCommandLine({"--scale=2.5"}, kDefault)->options.scale, 2.5);
}

/// The fields of Options that hold a text option's value.
std::vector<std::optional<std::string>> texts(const Options& o) {
  // The order must match that of names in the test below, which pairs option and field by index. A
  // new text option needs an entry in both places.
  return {o.storage, o.caFile, o.input, o.trace, o.start, o.preview};
}

TEST(CommandLine, EachTextOptionSetsItsOwnField) {
  const char* const names[] = {"--storage", "--ca-file", "--input", "--trace", "--start",
                               "--preview"};
  for (size_t i = 0; i < std::size(names); ++i) {
    const Result<CommandLine> cl = parseCommandLine({names[i], "v"}, kDefault);
    ASSERT_TRUE(cl) << cl.error();
    // Starts with every field unset and fills only the one under test. Comparing the whole list
    // then catches a value that lands in the wrong field as well as one that lands in two.
    std::vector<std::optional<std::string>> expected(std::size(names));
    expected[i] = "v";
    EXPECT_EQ(texts(cl->options), expected) << names[i];
  }
}

TEST(CommandLine, CheckTakesFilesAndItsOptions) {
  // A lone dash counts as a file among the others, while words that begin with two dashes end the
  // list of files. Repeated --ignore options add up, in either spelling.
  auto files = parseCommandLine({"--check", "a.ini", "-", "b.ini", "--werror", "--quiet",
                                 "--format", "sarif", "--ignore", "r1", "--ignore=r2"},
                                kDefault);
  ASSERT_TRUE(files) << files.error();
  const Options& o = files->options;
  EXPECT_EQ(o.checkFiles, (std::vector<std::string>{"a.ini", "-", "b.ini"}));
  EXPECT_FALSE(o.checkServer);
  EXPECT_TRUE(o.werror && o.quiet);
  EXPECT_EQ(o.format, CheckFormat::sarif);
  EXPECT_EQ(o.ignore, (std::vector<std::string>{"r1", "r2"}));
  EXPECT_EQ(parseCommandLine({"--check=x.ini"}, kDefault)->options.checkFiles,
            std::vector<std::string>{"x.ini"});
  // With --server and no files, --check turns to the published feed. The three orders show that
  // the position of --server does not matter, nor do other options in between, and that its URL is
  // not mistaken for a file.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--check", "--server", "http://a/"},
        {"--server", "http://a/", "--check"}, {"--check", "--format=json", "--server=http://a/"}}) {
    const Result<CommandLine> server = parseCommandLine(args, kDefault);
    ASSERT_TRUE(server) << server.error();
    EXPECT_TRUE(server->options.checkServer);
    EXPECT_TRUE(server->options.checkFiles.empty());
  }
}

TEST(CommandLine, DefaultsAndFlags) {
  auto none = parseCommandLine({}, kDefault);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->options.server, kDefault);
  EXPECT_FALSE(none->options.headless || none->options.fast || none->options.frames);
  EXPECT_EQ(none->options.scale, 1);
  // The default stays available in defaultServer even when --server replaces the server in the
  // options.
  EXPECT_EQ(parseCommandLine({"--server", "http://other/"}, kDefault)->defaultServer, kDefault);
  EXPECT_TRUE(parseCommandLine({"--help"}, kDefault)->options.help);
  EXPECT_TRUE(parseCommandLine({"--version"}, kDefault)->options.version);
}

/// The line for a refused --server: what the option takes, then the value given.
std::string server(const std::string& value) {
  // Builds the expected message in one place for all the refused URLs in the Errors table, so that
  // its rows differ only in the value quoted at the end.
  return "--server takes an http or https URL with a host, an optional port from 1 to 65535 "
         "and path, and no user, ?query or #fragment, not \"" + value + "\"";
}

TEST(CommandLine, ServerUrlsTaken) {
  for (const char* url : {"http://127.0.0.1:8080", "https://tarvik.example/clima/",
                          "HTTP://Tarvik.example", "https://[::1]:8443/", "http://a:65535/b"}) {
    const Result<CommandLine> cl = parseCommandLine({"--server", url}, kDefault);
    ASSERT_TRUE(cl) << url << ": " << cl.error();
    // The URL is kept exactly as typed: the capitals in the scheme and host stay, and no slash is
    // added. The bracketed IPv6 host shows that its inner colons do not start a port, and 65535 is
    // the highest port taken.
    EXPECT_EQ(cl->options.server, url);
  }
}

TEST(CommandLine, Errors) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // A missing value and a bad one read differently: --frames alone ends after the rule, while
  // --frames -1 takes -1 as its value and quotes it. A bare ? or # is refused even with nothing
  // after it. For --scale, 4.25 is a quarter step but out of range, and 1.3 is in range but no
  // quarter step. When several options lack --check, the message names the first one given, so
  // --ignore r --quiet blames --ignore.
  const std::vector<Case> cases = {
      {{"--bogus"}, "unknown option: --bogus (see --help)"},
      {{"stray"}, "unknown option: stray (see --help)"},
      {{"--headless=1"}, "--headless takes no value"},
      {{"--offline=yes"}, "--offline takes no value"},
      {{"--frames"}, "--frames takes a whole number of frames, 0 or more"},
      {{"--frames", "-1"}, "--frames takes a whole number of frames, 0 or more, not \"-1\""},
      {{"--frames", "10x"}, "--frames takes a whole number of frames, 0 or more, not \"10x\""},
      {{"--server", "ftp://host/"}, server("ftp://host/")},
      {{"--server", "http://"}, server("http://")},
      {{"--server", "http://a b/"}, server("http://a b/")},
      {{"--server", "http://u@evil/"}, server("http://u@evil/")},
      {{"--server", "http://feed.example/?x=1"}, server("http://feed.example/?x=1")},
      {{"--server", "http://feed.example/?"}, server("http://feed.example/?")},
      {{"--server", "http://feed.example/#top"}, server("http://feed.example/#top")},
      {{"--server", "http://feed.example/#"}, server("http://feed.example/#")},
      {{"--server", "http://feed.example:99999"}, server("http://feed.example:99999")},
      {{"--server", "http://feed.example:0/"}, server("http://feed.example:0/")},
      {{"--server", "https:///clima"}, server("https:///clima")},
      {{"--screenshot", "5"}, "--screenshot takes a frame number and a file, as N:FILE, not \"5\""},
      {{"--screenshot", "x:a.png"},
       "--screenshot takes a frame number and a file, as N:FILE, not \"x:a.png\""},
      {{"--screenshot=5:"}, "--screenshot takes a frame number and a file, as N:FILE, not \"5:\""},
      {{"--date", "2023-02-29"}, "--date takes a date as YYYY-MM-DD, not \"2023-02-29\""},
      {{"--date", "2024-13-01"}, "--date takes a date as YYYY-MM-DD, not \"2024-13-01\""},
      {{"--date", "24-1-1"}, "--date takes a date as YYYY-MM-DD, not \"24-1-1\""},
      {{"--trace", ""}, "--trace takes a file, not \"\""},
      {{"--storage"}, "--storage takes a folder"},
      {{"--scale", "0"}, "--scale takes a number from 1 to 4 in quarter steps, not \"0\""},
      {{"--scale", "4.25"}, "--scale takes a number from 1 to 4 in quarter steps, not \"4.25\""},
      {{"--scale=0.75"}, "--scale takes a number from 1 to 4 in quarter steps, not \"0.75\""},
      {{"--scale=1.3"}, "--scale takes a number from 1 to 4 in quarter steps, not \"1.3\""},
      {{"--check"}, "--check needs a FILE, or --server URL to check the published feed"},
      {{"--check", "a", ""}, "--check takes feed files, not \"\""},
      {{"--check="}, "--check takes feed files, not \"\""},
      {{"--check", "a", "--format", "xml"},
       "--format takes text, json, sarif or github, not \"xml\""},
      {{"--check", "a", "--ignore="}, "--ignore takes a rule, not \"\""},
      {{"--quiet=1", "--check", "a"}, "--quiet takes no value"},
      {{"--werror"}, "--werror goes with --check"},
      {{"--format", "json"}, "--format goes with --check"},
      {{"--ignore", "r", "--quiet"}, "--ignore goes with --check"},
      {{"--quiet"}, "--quiet goes with --check"},
  };
  for (const Case& c : cases) EXPECT_EQ(parseCommandLine(c.args, kDefault).error(), c.error);
}

TEST(CommandLine, DatesKeepTheCalendar) {
  // Besides the calendar, the rows pin the layout: 2024-1-011 has the right 10 characters but its
  // second dash in the wrong place, and slashes do not replace dashes. Month 0 and day 0 are
  // refused like month 13 and day 32.
  const std::pair<const char*, bool> cases[] = {
      {"2024-02-29", true},  {"2023-02-29", false},  // every fourth year is a leap year,
      {"1900-02-29", false}, {"2100-02-29", false},  // but not a century,
      {"2000-02-29", true},  {"2400-02-29", true},   // unless it divides by 400
      {"2023-02-28", true},  {"2024-02-30", false}, {"2024-04-30", true}, {"2024-04-31", false},
      {"2024-12-31", true},  {"2024-12-32", false}, {"2024-01-00", false}, {"2024-00-10", false},
      {"2024-1-011", false}, {"2024/01/01", false},
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(parseDate(text).has_value(), valid) << text;
}

TEST(CommandLine, HelpShowsTheDefaultsAndTheStartScreens) {
  // Passes the default server, the storage folder, the settings file and the names of the start
  // screens, all of which must turn up in the help.
  const std::string help = usage({"http://feed.example", "/home/ana/.local/share/tarvik-clima",
                                  "/home/ana/.config/tarvik-clima/settings.ini",
                                  {"Menu", "clima_hoy"}});
  // The fragments that end in a line break also prove that the value closes its line. The start
  // screens must appear joined by a comma and a space, in the order given.
  for (const char* shown : {"default: http://feed.example\n",
                            "default: /home/ana/.local/share/tarvik-clima\n", "Menu, clima_hoy\n",
                            "--scale N", "--offline", "--version",
                            "the one that /home/ana/.config/tarvik-clima/settings.ini\n"})
    EXPECT_NE(help.find(shown), std::string::npos) << shown;
}

// Writes each event as its frame, kind and details, closed by a semicolon, such as "3 down
// 10,20;", so the test can state a whole script as one string. Events come out in the order in
// which the script stores them.
std::string show(const InputScript& s) {
  std::string out;
  // This table and the next are indexed by the enum values of the event kind and the key, so their
  // order must follow those enums. An enumerator added without a name here would shift the names
  // or read past the end.
  static const char* const kinds[] = {"move", "down", "up", "back", "confirm", "wheel", "key"};
  static const char* const keys[] = {"Up", "Down", "PageUp", "PageDown", "Home", "End", "Space"};
  for (const auto& [frame, events] : s.frames)
    for (const InputEvent& e : events) {
      out += std::to_string(frame) + " " + kinds[static_cast<int>(e.kind)];
      // The cast drops the fraction, so 5.5 is shown as 5 and the table does not prove that
      // fractions survive.
      if (e.hasPosition) out += " " + std::to_string(int(e.x)) + "," + std::to_string(int(e.y));
      // std::to_string writes six decimals, and the cut to five characters turns 3.000000 into
      // 3.000 and -0.250000 into -0.25.
      if (e.kind == InputEvent::Kind::wheel) out += " " + std::to_string(e.notches).substr(0, 5);
      if (e.kind == InputEvent::Kind::key) out += std::string(" ") + keys[int(e.key)];
      out += ";";
    }
  return out;
}

TEST(InputScript, Parses) {
  struct Case {
    std::string text, events, error;
  };
  const std::vector<Case> cases = {
      {"", "", ""},
      {"; a comment\n\n   \n", "", ""},
      {"3 down 10 20\n3 up\n1 move 5.5 6\n4 up 7 8\r\n9 back\n",
       "1 move 5,6;3 down 10,20;3 up;4 up 7,8;9 back;", ""},
      {"0 move 1 2\nx move 1 2\n", "", "line 2: bad frame number \"x\""},
      {"-1 back\n", "", "line 1: bad frame number \"-1\""},
      {"5\n", "", "line 1: missing event kind"},
      {"5 click 1 2\n", "", "line 1: unknown event kind \"click\""},
      {"5 move\n", "", "line 1: \"move\" takes X Y"},
      {"5 down 1\n", "", "line 1: \"down\" takes X Y"},
      {"5 up 1\n", "", "line 1: \"up\" takes X Y or nothing"},
      {"5 move 1 2 3\n", "", "line 1: \"move\" takes X Y"},
      {"5 move 1 nan\n", "", "line 1: \"move\" takes X Y"},
      {"5 back 1 2\n", "", "line 1: \"back\" takes nothing"},
      {"2 wheel 3\n2 wheel -0.25\n7 key End\n7 key Space\n8 key PageUp\n",
       "2 wheel 3.000;2 wheel -0.25;7 key End;7 key Space;8 key PageUp;", ""},
      {"5 wheel\n", "", "line 1: \"wheel\" takes a number of notches"},
      {"5 wheel 1 2\n", "", "line 1: \"wheel\" takes a number of notches"},
      {"5 wheel down\n", "", "line 1: \"wheel\" takes a number of notches"},
      {"5 key\n", "", "line 1: \"key\" takes one of Up, Down, PageUp, PageDown, Home, End, Space"},
      {"5 key end\n", "", "line 1: \"key\" takes one of Up, Down, PageUp, PageDown, Home, End, Space"},
      {"5 key Back\n", "", "line 1: \"key\" takes one of Up, Down, PageUp, PageDown, Home, End, Space"},
  };
  for (const Case& c : cases) {
    const Result<InputScript> s = parseInputScript(c.text);
    // A script that parses must give an empty error text, so this one comparison serves the good
    // and the bad rows alike.
    EXPECT_EQ(s.error(), c.error) << c.text;
    // A refused script has no value to show, so an empty string stands for its events and matches
    // the empty column in the error rows.
    EXPECT_EQ(s ? show(*s) : "", c.events) << c.text;
  }
}

}  // namespace
}  // namespace tc
