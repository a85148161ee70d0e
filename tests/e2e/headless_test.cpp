#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <future>

#include "support/feed_server.h"
#include "support/headless.h"

namespace tc {
namespace {

namespace fs = std::filesystem;

class Headless : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps runs of the suite from other build folders out of each other's way.
    dir = fs::path(testing::TempDir()) /
          ("tc_e2e_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
           "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "storage");
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  /// A run whose feed request is refused (nothing listens on port 1): the reminder shows
  /// and the app moves on to the menu without a feed.
  std::vector<std::string> base() const {
    return {"--headless", "--fast", "--server", "http://127.0.0.1:1", "--storage",
            path("storage")};
  }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(path(name)) << text;
    return path(name);
  }

  fs::path dir;
};

TEST_F(Headless, WritesAPictureAndAValidTrace) {
  auto args = base();
  args.insert(args.end(), {"--frames", "5", "--trace", path("t.jsonl"), "--screenshot",
                           "3:" + path("f3.png"), "--screenshot", "4:" + path("f4.png")});
  test::RunResult r = test::runHeadless(args);
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_EQ(test::pngSize(path("f3.png")), std::make_pair(480, 800));
  EXPECT_EQ(test::pngSize(path("f4.png")), std::make_pair(480, 800));
  ASSERT_TRUE(test::isJsonLines(path("t.jsonl")));
  std::vector<std::string> lines = test::readLines(path("t.jsonl"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "{\"frame\":0,\"event\":\"screen\",\"to\":\"inicio\"}");
  int frames = 0;
  for (const std::string& l : lines) {
    if (l.find("\"ops\":") == std::string::npos) continue;
    EXPECT_EQ(l.rfind("{\"frame\":" + std::to_string(frames++) + ",", 0), 0u) << l;
  }
  EXPECT_EQ(frames, 5);  // frames 0 to 4
}

TEST_F(Headless, ReachesTheMenuAndTakesScriptedInput) {
  const std::string input = write("in.txt", "; to the menu\n181 move 470 5\n182 back\n");
  auto args = base();
  args.insert(args.end(), {"--frames", "185", "--input", input, "--trace", path("t.jsonl"),
                           "--start", "Menu", "--screenshot", "184:" + path("menu.png")});
  test::RunResult r = test::runHeadless(args);
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_EQ(test::pngSize(path("menu.png")), std::make_pair(480, 800));
  ASSERT_TRUE(test::isJsonLines(path("t.jsonl")));
  std::vector<std::string> lines = test::readLines(path("t.jsonl"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("{\"frame\":184,\"screen\":\"Menu\"", 0), 0u) << lines.back();
}

TEST_F(Headless, WithoutAConnectionItSaysSoAndEnds) {
  test::RunResult r = test::runHeadless({"--headless", "--fast", "--offline", "--storage",
                                         path("storage"), "--frames", "50", "--trace",
                                         path("t.jsonl")});
  ASSERT_EQ(r.status, 0) << r.stderrText;
  const std::vector<std::string> lines = test::readLines(path("t.jsonl"));
  const std::vector<std::string> expected = {
      "{\"frame\":0,\"event\":\"screen\",\"to\":\"inicio\"}",
      "{\"frame\":0,\"event\":\"dialog\",\"text\":\"Lo centimos poca velocidad de datos, "
      "intenta de nuevo\"}",
      "{\"frame\":0,\"event\":\"exit\"}"};
  ASSERT_EQ(lines.size(), 4u);  // the three events, then frame 0 itself
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3), expected);
  EXPECT_FALSE(fs::exists(path("storage") + "/tarvikclimaapp3.ini"));
}

TEST_F(Headless, HelpAndVersion) {
  test::RunResult help = test::runHeadless({"--help"});
  EXPECT_EQ(help.status, 0);
  test::RunResult version = test::runHeadless({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.stderrText, "");
}

TEST_F(Headless, BadCommandLinesGiveOneLineAndStatusTwo) {
  const std::string badScript = write("bad.txt", "1 move 1 2\n2 jump\n");
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"--server", "ftp://example.org/"},
      {"--frames", "many"},
      {"--input", path("missing.txt")},
      {"--input", badScript},
      {"--trace", path("no/such/folder/t.jsonl")},
      {"--screenshot", "3:" + path("no/such/folder/a.png")},
      {"--screenshot", "3:" + path("storage")},
      {"--start", "Nowhere"},
      {"--start", "inicio"},
      {"--start", "precarga"},
      {"--offline=yes"},
      {"--scale", "5"},
  };
  for (const auto& extra : cases) {
    auto args = base();
    args.insert(args.end(), extra.begin(), extra.end());
    test::RunResult r = test::runHeadless(args);
    EXPECT_EQ(r.status, 2) << extra.front() << ": " << r.stderrText;
    EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
  }
}

TEST_F(Headless, AWindowWithoutADisplayFailsToStart) {
  test::RunResult r = test::runHeadless({"--server", "http://127.0.0.1:1", "--frames", "1"});
  EXPECT_EQ(r.status, 1) << r.stderrText;
  EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
  // A scale is for the offscreen picture only: asked of a window, it is a bad command line.
  r = test::runHeadless({"--scale", "2", "--frames", "1"});
  EXPECT_EQ(r.status, 2) << r.stderrText;
}

/// Without the app's fonts the start fails with the one line that names the missing face,
/// also when the art is missing too: the font is told first, as the start has always told it.
TEST_F(Headless, AMissingFontIsAStartFailureOfOneLine) {
  // fontconfig with no font folders finds none of the app's faces.
  const std::string noFonts = write("fonts.conf", "<?xml version=\"1.0\"?><fontconfig/>\n");
  // The binary alone in a folder, with no art beside it.
  const fs::path lone = dir / "lone" / "tarvik-clima";
  fs::create_directories(lone.parent_path());
  fs::copy_file(TC_BINARY, lone);
  for (const std::string& binary : {std::string(TC_BINARY), lone.string()}) {
    setenv("FONTCONFIG_FILE", noFonts.c_str(), 1);
    test::RunResult r = test::runHeadless(
        {"--headless", "--offline", "--storage", path("storage"), "--frames", "1"}, binary);
    unsetenv("FONTCONFIG_FILE");
    EXPECT_EQ(r.status, 1) << binary << ": " << r.stderrText;
    EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
    EXPECT_NE(r.stderrText.find("\"DejaVu Sans:style=Book\" for font1 is not installed"),
              std::string::npos)
        << binary << ": " << r.stderrText;
  }
}

/// An SVG reader that is there but cannot be opened is told in one line, and the app runs on
/// without the art it would have drawn.
TEST_F(Headless, AnSvgReaderThatCannotBeOpenedIsToldOnce) {
  const fs::path app = dir / "app";
  fs::create_directories(app);
  fs::copy_file(TC_BINARY, app / "tarvik-clima");
  fs::copy(fs::path(TC_BINARY).parent_path() / "art", app / "art", fs::copy_options::recursive);
  write("app/tarvik-clima-svg.so", "not a module");
  auto args = base();
  args.insert(args.end(), {"--start", "Menu", "--frames", "200"});
  test::RunResult r = test::runHeadless(args, (app / "tarvik-clima").string());
  EXPECT_EQ(r.status, 0) << r.stderrText;
  size_t told = 0;
  for (size_t at = 0; (at = r.stderrText.find("SVG reader", at)) != std::string::npos; ++at) ++told;
  EXPECT_EQ(told, 1u) << r.stderrText;
}

/// A trace written into a pipe whose reader goes away ends the run with a clear line and
/// status 2, not by the signal of a broken pipe.
TEST_F(Headless, TraceIntoAPipeWhoseReaderGoesAwayIsAClearError) {
  const std::string fifo = path("trace.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  auto args = base();
  args.insert(args.end(), {"--frames", "300", "--trace", fifo});
  std::future<test::RunResult> run = std::async(std::launch::async, [&] {
    return test::runHeadless(args);
  });
  // The app's first frames arrive; then the reader goes.
  pollfd p{reader, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 20000), 1);
  char first[64];
  EXPECT_GT(::read(reader, first, sizeof first), 0);
  ::close(reader);
  const test::RunResult r = run.get();
  EXPECT_EQ(r.status, 2) << "the app did not exit by itself: " << r.stderrText;
  EXPECT_NE(r.stderrText.find("cannot write the trace " + fifo + ": Broken pipe"),
            std::string::npos)
      << r.stderrText;
}

TEST_F(Headless, FetchesTheFeedFromTheServerAndReachesTheMenu) {
  test::TempDir publisher;
  const std::string feed = "[SYS]\nestado=1\nnick=Tarvik\n";
  publisher.write("tarvikclima/tarvikclimaapp3.ini", feed);
  test::FeedServer server(publisher.path());
  test::RunResult r = test::runHeadless(
      {"--headless", "--fast", "--storage", path("storage"), "--server",
       server.url(""), "--frames", "200", "--trace", path("t.jsonl")});
  ASSERT_EQ(r.status, 0) << r.stderrText;
  std::ifstream copy(path("storage") + "/tarvikclimaapp3.ini", std::ios::binary);
  std::stringstream stored;
  stored << copy.rdbuf();
  EXPECT_EQ(stored.str(), feed);
  ASSERT_TRUE(test::isJsonLines(path("t.jsonl")));
  bool menu = false;
  for (const std::string& l : test::readLines(path("t.jsonl")))
    menu = menu || l == "{\"frame\":180,\"event\":\"screen\",\"to\":\"Menu\"}";
  EXPECT_TRUE(menu);
}

}  // namespace
}  // namespace tc
