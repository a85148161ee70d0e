// tarvik-clima --check as a linter: diagnostics on standard output, exit statuses 0, 1, 2.
#include "check/check_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/headless.h"

namespace tc {
namespace {

class CheckCommand : public ::testing::Test {
 protected:
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("tc_check_" + std::to_string(getpid()));
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string write(const std::string& name, const std::string& text) {
    const std::string file = (dir / name).string();
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
};

TEST_F(CheckCommand, ExitStatusFollowsLinters) {
  struct Run {
    const char* what;
    std::string feed;
    bool werror;
    int status;
    size_t lines;
  };
  const Run runs[] = {
      {"clean", "[SYS]\nestado=Costa\n", false, 0, 0},
      {"clean with --werror", "[SYS]\nestado=Costa\n", true, 0, 0},
      {"notes only, with --werror", "[AVISOS]\nboletin=B\n", true, 0, 1},
      {"a warning", "[SYS]\nestado=A\nestado=B\n", false, 0, 1},
      {"a warning with --werror", "[SYS]\nestado=A\nestado=B\n", true, 1, 1},
      {"an error", "[SYS]\nsocial1=file:///etc/passwd\n", false, 1, 1},
  };
  for (const Run& r : runs) {
    const std::string file = write("feed.ini", r.feed);
    std::ostringstream out;
    testing::internal::CaptureStderr();
    EXPECT_EQ(checkFeedFile(file, r.werror, out), r.status) << r.what;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << r.what;
    const std::string text = out.str();
    EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), r.lines) << r.what;
    if (r.lines) {
      EXPECT_TRUE(text.starts_with(file + ":")) << text;
    }
  }
}

TEST_F(CheckCommand, UnreadableFileIsBadUsage) {
  for (const std::string& file : {(dir / "absent.ini").string(), dir.string()}) {
    std::ostringstream out;
    testing::internal::CaptureStderr();
    EXPECT_EQ(checkFeedFile(file, false, out), 2) << file;
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "tarvik-clima: cannot read the feed " + file + "\n");
  }
}

TEST_F(CheckCommand, BinaryRunsTheCheckWithoutAWindow) {
  const std::string bad = write("bad.ini", "[SYS]\nestado=A\nestado=B\n");
  EXPECT_EQ(test::runHeadless({"--check", bad}).status, 0);
  EXPECT_EQ(test::runHeadless({"--check", bad, "--werror"}).status, 1);
  const test::RunResult usage = test::runHeadless({"--werror"});
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.stderrText, "tarvik-clima: --werror goes with --check\n");
  EXPECT_EQ(test::runHeadless({"--check"}).status, 2);
}

}  // namespace
}  // namespace tc
