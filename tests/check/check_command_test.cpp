// tarvik-clima --check as a linter: every file checked, the status of the worst, standard
// input, the server's address for {{BASE}}, and the report in each format read back by a
// real reader of it.
#include "check/check_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <streambuf>

#include "support/headless.h"

namespace tc {
namespace {

// Gives each test a fresh directory for its feeds, reports and scripts, and removes it afterwards.
// The process id in the name keeps test processes that run at the same time out of each other's
// files.
class CheckCommand : public ::testing::Test {
 protected:
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("tc_check_" + std::to_string(getpid()));
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string write(const std::string& name, const std::string& text) {
    // Returns the full path, ready for a CheckRun or a command line. Binary mode keeps the
    // newlines as given, and the temporary stream closes at the end of its statement, so the file
    // is complete before another process opens it.
    const std::string file = (dir / name).string();
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  /// Runs the check; its status, and what it wrote to standard output and error.
  struct Outcome {
    int status;
    std::string out, err;
  };
  // The report arrives through the stream passed in, while messages about unreadable files go to
  // the process's standard error, which therefore has to be captured around the call.
  Outcome check(CheckRun run, std::istream& in) {
    std::ostringstream out;
    testing::internal::CaptureStderr();
    const int status = checkFeedFiles(run, in, out);
    return {status, out.str(), testing::internal::GetCapturedStderr()};
  }
  // For runs that name no "-": standard input is empty, so a test cannot block on the terminal.
  Outcome check(CheckRun run) {
    std::istringstream none;
    return check(std::move(run), none);
  }

  /// Runs python3 on `script` with the file `file`; its exit status.
  static int python(const std::string& script, const std::string& file) {
    // The value is the raw status of std::system, not the exit code: 0 still means success, but on
    // Linux an exit code of 1 comes back as 256.
    return std::system(("python3 " + script + " '" + file + "'").c_str());
  }
};

CheckRun runOf(std::vector<std::string> files) {
  CheckRun run;
  run.files = std::move(files);
  return run;
}

// Each of these four feeds yields at most one diagnostic, of the severity its name suggests: none,
// a note for the bulletin, a warning for the repeated key, an error for the file: link. The
// expected line counts below are sums of these.
constexpr const char* kClean = "[SYS]\nestado=Costa\n";
constexpr const char* kNoted = "[AVISOS]\nboletin=B\n";
constexpr const char* kWarned = "[SYS]\nestado=A\nestado=B\n";
constexpr const char* kBroken = "[SYS]\nsocial1=file:///etc/passwd\n";

TEST_F(CheckCommand, StatusIsThatOfTheWorstFile) {
  struct Run {
    const char* what;
    std::vector<std::string> feeds;
    bool werror;
    int status;
    size_t lines;
  };
  // The error stands first in one run and last in another, so a status taken from a single file,
  // or overwritten by a later one, fails. Werror raises a warning to status 1 but leaves a note at
  // 0.
  const Run runs[] = {
      {"clean", {kClean}, false, 0, 0},
      {"notes only, with --werror", {kNoted}, true, 0, 1},
      {"a warning", {kWarned}, false, 0, 1},
      {"a warning with --werror", {kWarned}, true, 1, 1},
      {"an error", {kBroken}, false, 1, 1},
      {"an error in the first of three", {kBroken, kClean, kNoted}, false, 1, 2},
      {"an error in the last of three", {kNoted, kWarned, kBroken}, false, 1, 3},
  };
  for (const Run& r : runs) {
    CheckRun run;
    for (size_t i = 0; i < r.feeds.size(); ++i)
      run.files.push_back(write("feed" + std::to_string(i) + ".ini", r.feeds[i]));
    run.output.werror = r.werror;
    const Outcome o = check(run);
    EXPECT_EQ(o.status, r.status) << r.what;
    EXPECT_EQ(o.err, "") << r.what;
    EXPECT_EQ(static_cast<size_t>(std::count(o.out.begin(), o.out.end(), '\n')), r.lines)
        << r.what << "\n" << o.out;
  }
}

TEST_F(CheckCommand, UnreadableFileIsBadUsageAndTheOthersAreStillChecked) {
  const std::string broken = write("broken.ini", kBroken);
  // One path does not exist and the other is a directory. The unreadable path comes first, so the
  // diagnostic for broken.ini proves that the run went on, and status 2 outranks the 1 that its
  // error alone would give.
  for (const std::string& file : {(dir / "absent.ini").string(), dir.string()}) {
    const Outcome o = check(runOf({file, broken}));
    EXPECT_EQ(o.status, 2) << file;
    EXPECT_EQ(o.err, "tarvik-clima: cannot read the feed " + file + "\n");
    EXPECT_TRUE(o.out.starts_with(broken + ":2:9: error: ")) << o.out;
  }
}

TEST_F(CheckCommand, DashReadsStandardInput) {
  std::istringstream in(kWarned);
  const Outcome o = check(runOf({"-"}), in);
  // A repeated key is reported at the key, column 1, whereas a bad value is reported where the
  // value starts.
  EXPECT_EQ(o.out, "<stdin>:3:1: warning: [SYS] estado: repeated key: the app keeps the value "
                   "on line 2 and ignores this one [repeated-key]\n");
}

/// Endless bytes, counting how many were asked for.
class EndlessFeed : public std::streambuf {
 public:
  // Counted in whole chunks as they are handed over, so it can exceed what the reader has consumed
  // by up to one chunk.
  size_t given = 0;

 protected:
  // Called when the buffer is used up. It refills the buffer, resets the read pointers and returns
  // the first character without consuming it. It never reports an end of file, so a reader without
  // a limit of its own would not return.
  int_type underflow() override {
    std::fill(std::begin(chunk_), std::end(chunk_), '\n');
    setg(chunk_, chunk_, chunk_ + sizeof chunk_);
    given += sizeof chunk_;
    return '\n';
  }

 private:
  char chunk_[65536];
};

TEST_F(CheckCommand, FeedOverTheAppsCapIsRefusedUnreadBeyondIt) {
  EndlessFeed endless;
  std::istream in(&endless);
  const Outcome o = check(runOf({"-"}), in);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "<stdin>: error: the feed holds more than 4 MiB, the most the app takes: it "
                   "refuses the download, shows the data reminder and reads nothing of it "
                   "[feed-unreadable]\n");
  // The cap is 4194304 bytes, exactly 64 chunks of 65536. Noticing that there is more takes one
  // further byte, which fetches a 65th chunk; that is the extra allowed here.
  EXPECT_LE(endless.given, (4u << 20) + 65536);
}

TEST_F(CheckCommand, DemoOnDiskChecksWithNotesOnlyWhenBaseIsTheServer) {
  const std::string demo =
      (std::filesystem::path(TC_SOURCE_DIR) / "demo/tarvikclima/tarvikclimaapp3.ini").string();
  CheckRun run = runOf({demo});
  run.base = "http://127.0.0.1:8080";
  // Makes the status sensitive to warnings too, so that 0 rules them out along with errors.
  run.output.werror = true;
  const Outcome o = check(run);
  EXPECT_EQ(o.status, 0) << o.out;
  EXPECT_EQ(o.out.find("warning"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("note"), std::string::npos) << o.out;
}

TEST_F(CheckCommand, IgnoreAndQuietLeaveDiagnosticsOut) {
  const std::string feed = write("f.ini", "[SYS]\nestado=A\nestado=B\nsocial1=ftp://x\n[AVISOS]\nboletin=B\n");
  CheckRun run = runOf({feed});
  EXPECT_EQ(check(run).status, 1);
  // Ignoring social-link takes away the only error, and the status drops from 1 to 0: an ignored
  // diagnostic does not count towards it.
  run.output.ignore = {"social-link", "repeated-key"};
  Outcome o = check(run);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, feed + ":6:9: note: [AVISOS] boletin: the bulletin is stored and shown "
                          "nowhere [caption-shown-nowhere]\n");
  // The ignore list is still set, so the note is all that is left for quiet to drop.
  run.output.quiet = true;
  EXPECT_EQ(check(run).out, "");
}

TEST_F(CheckCommand, ColourOnlyWhenAsked) {
  CheckRun run = runOf({write("f.ini", kBroken)});
  EXPECT_EQ(check(run).out.find('\x1B'), std::string::npos);
  run.output.colour = true;
  const std::string coloured = check(run).out;
  // Only the severity word is coloured; the reset comes before the colon, so the message keeps the
  // terminal's own colour.
  EXPECT_NE(coloured.find("\x1B[1;31merror\x1B[0m: [SYS] social1"), std::string::npos) << coloured;
}

/// A feed whose diagnostics stand at a line and column, at the whole feed, and hold the
/// characters that each format must escape.
constexpr const char* kAwkward =
    "[SYS]\nestado=Costa\nsocial1=ftp://x,\"a\"%b:c\n[AVISOS]\nboletin=B\n"
    "[P]\ndespliega=1\ncd1=Roque\ncielo1=1\nt1=5 C\n";

TEST_F(CheckCommand, JsonIsReadByPythonsReader) {
  CheckRun run = runOf({write("a.ini", kAwkward), write("b.ini", "")});
  run.output.format = CheckFormat::json;
  const Outcome o = check(run);
  const std::string report = write("report.json", o.out);
  // The raw string passes both backslashes on to Python, which reads them as one: the message
  // holds the four characters \x22 in place of each quote of the feed's value.
  const std::string script = write("read.py", R"(import json, sys
d = json.load(open(sys.argv[1]))
assert isinstance(d, list) and len(d) == 4, d
for x in d:
    assert set(x) == {"file", "line", "column", "severity", "rule", "message"}, x
    assert isinstance(x["line"], int) and isinstance(x["column"], int), x
    assert x["severity"] in ("error", "warning", "note"), x
assert d[0]["line"] == 3 and d[0]["column"] == 9 and d[0]["rule"] == "social-link", d[0]
assert d[0]["message"].startswith('[SYS] social1: the bottom bar cannot open "ftp://x,\\x22a\\x22%b:c"'), d[0]
assert d[3]["file"].endswith("b.ini") and d[3]["line"] == 0 and d[3]["rule"] == "no-section", d[3]
)");
  EXPECT_EQ(python(script, report), 0) << o.out;
  // With no files the report must still be valid JSON, an empty array rather than no output.
  run.files.clear();
  EXPECT_EQ(check(run).out, "[]\n");
}

TEST_F(CheckCommand, SarifHasTheFieldsCodeScanningRequires) {
  CheckRun run = runOf({write("a.ini", kAwkward), write("b.ini", "")});
  run.output.format = CheckFormat::sarif;
  const Outcome o = check(run);
  const std::string report = write("report.sarif", o.out);
  const std::string checker = std::string(TC_SOURCE_DIR) + "/tests/check/sarif_required.py";
  EXPECT_EQ(python(checker, report), 0) << o.out;
  const std::string script = write("count.py", R"(import json, sys
results = json.load(open(sys.argv[1]))["runs"][0]["results"]
assert len(results) == 4, results
assert results[0]["locations"][0]["physicalLocation"]["region"] == {"startLine": 3, "startColumn": 9}
assert "region" not in results[3]["locations"][0]["physicalLocation"], results[3]
)");
  EXPECT_EQ(python(script, report), 0) << o.out;
  // The checker catches what it is there for.
  const std::string broken = write("broken.sarif", std::regex_replace(o.out, std::regex("\"startLine\":3"), "\"startLine\":0"));
  // 256 is exit code 1 as std::system returns it on Linux; startLine 0 is the flaw that the
  // checker has to reject.
  EXPECT_EQ(python(checker, broken), 256);
}

TEST_F(CheckCommand, GithubAnnotationsOneALine) {
  // The comma in the name matters: commas separate the properties of an annotation, so the one in
  // the path must come out as %2C, while those in the message after the "::" stay as they are.
  const std::string file = write("a,b.ini", kAwkward);
  CheckRun run = runOf({file});
  run.output.format = CheckFormat::github;
  std::istringstream lines(check(run).out);
  std::vector<std::string> got;
  for (std::string l; std::getline(lines, l);) got.push_back(l);
  ASSERT_EQ(got.size(), 3u) << ::testing::PrintToString(got);
  const std::string escapedFile = std::regex_replace(file, std::regex(","), "%2C");
  EXPECT_EQ(got[0], "::error file=" + escapedFile + ",line=3,col=9::[SYS] social1: the bottom bar "
                    "cannot open \"ftp://x,\\x22a\\x22%25b:c\": only http and https links with a "
                    "host are opened [social-link]");
  EXPECT_TRUE(got[1].starts_with("::notice file=" + escapedFile + ",line=5,col=9::")) << got[1];
  // The column can lie inside a value: in "t1=5 C" the value starts at column 4, and column 5 is
  // the space after the 5.
  EXPECT_TRUE(got[2].starts_with("::warning file=" + escapedFile + ",line=10,col=5::")) << got[2];
}

TEST_F(CheckCommand, BinaryChecksEveryFileWithItsFontsAndOptionsIntoAPipe) {
  const std::string a = write("a.ini", std::string(kWarned) + "[NOTICIA]\nl1=" +
                                           std::string(40, 'a') + " " + std::string(40, 'b') +
                                           "\nl2=siguiente\n");
  const std::string b = write("b.ini", std::string(kNoted) + kBroken);
  // Standard error is merged into the pipe, so a stray message there would spoil the JSON and fail
  // the reader below.
  const std::string command = std::string(TC_BINARY) + " --check '" + a + "' '" + b +
                              "' --format json --ignore repeated-key --quiet 2>&1";
  std::string report;
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buf[4096];
  // Reads to the end of the output before pclose, which waits for the program to exit.
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) report.append(buf, n);
  EXPECT_EQ(WEXITSTATUS(::pclose(pipe)), 1);
  EXPECT_EQ(report.find('\x1B'), std::string::npos) << "no colour in a pipe";
  const std::string script = write("read.py", R"(import json, sys
d = json.load(open(sys.argv[1]))
assert [(x["file"].split("/")[-1], x["line"], x["rule"]) for x in d] == [
    ("a.ini", 5, "news-overlap"), ("b.ini", 4, "social-link")], d
)");
  EXPECT_EQ(python(script, write("report.json", report)), 0) << report;
}

TEST_F(CheckCommand, BinaryRunsTheCheckWithoutAWindow) {
  const std::string bad = write("bad.ini", kWarned);
  EXPECT_EQ(test::runHeadless({"--check", bad}).status, 0);
  EXPECT_EQ(test::runHeadless({"--check", bad, "--werror"}).status, 1);
  // Usage errors have status 2, apart from the 1 of a failed check: here an option without
  // --check, and below --check without a file.
  const test::RunResult usage = test::runHeadless({"--werror"});
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.stderrText, "tarvik-clima: --werror goes with --check\n");
  EXPECT_EQ(test::runHeadless({"--check"}).status, 2);
}

}  // namespace
}  // namespace tc
