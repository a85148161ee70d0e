// SIGTERM and SIGINT end every mode of the app with status 128 + the signal, while it waits
// on a server that never finishes its replies, instead of running on to the end of its
// transfers; what it wrote up to then is whole. The stall outlasts the bound of the wait, so
// a run that ignored the signal fails it; how soon a run ends is not timed here, since a
// loaded machine or a sanitizer build takes seconds where a plain one takes milliseconds.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/feed_server.h"
#include "support/headless.h"

namespace tc {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Mode {
  const char* name;
  std::vector<std::string> args;  ///< besides --server and --storage
  int signal;
  bool pictures = false;  ///< the feed comes and a picture stalls, instead of the feed
};

TEST(StopSignal, EveryModeEndsWithItsStatusAndLeavesWholeFiles) {
  test::TempDir publisher, out;
  publisher.write("tarvikclima/tarvikclimaapp3.ini", "[SYS]\nestado=Valle\n");
  // Every reply stops after its first bytes and never ends; or, for the demo, one picture's.
  test::FeedServer server(publisher.path(), {"*=stall"});
  test::FeedServer pictures(TC_SOURCE_DIR "/demo", {"/tarvikclima/img/s3.png=stall"});
  const std::string trace = (out.path() / "t.jsonl").string();
  const std::string shot = (out.path() / "f.png").string();
  const std::string preview = (out.path() / "vista").string();
  const Mode modes[] = {
      {"headless at real pace", {"--headless", "--trace", trace, "--screenshot", "3:" + shot},
       SIGTERM},
      {"--fast waiting for the feed", {"--headless", "--fast", "--trace", trace}, SIGTERM},
      {"--fast, by SIGINT", {"--headless", "--fast"}, SIGINT},
      {"--fast waiting for a picture", {"--headless", "--fast", "--trace", trace}, SIGTERM, true},
      {"--preview waiting for a picture", {"--preview", preview}, SIGTERM, true},
      {"--preview", {"--preview", preview}, SIGTERM},
      {"--check --server", {"--check"}, SIGTERM},
      {"--check --server, by SIGINT", {"--check"}, SIGINT},
  };
  for (const Mode& m : modes) {
    fs::remove_all(out.path() / "storage");
    std::vector<std::string> args = m.args;
    args.insert(args.end(),
                {"--server", (m.pictures ? pictures : server).url(""), "--storage",
                 (out.path() / "storage").string()});
    test::Child app(args);
    // Long enough for the app to have started and be waiting on the stalled feed.
    std::this_thread::sleep_for(1500ms);
    ASSERT_FALSE(app.exited()) << m.name << " ended by itself: " << app.stderrText();
    ::kill(app.pid(), m.signal);
    EXPECT_EQ(app.wait(8s), 128 + m.signal) << m.name << ": " << app.stderrText();
    // Nothing half-written: the trace is whole lines, and no temporary is left in storage.
    if (fs::exists(trace)) {
      EXPECT_TRUE(test::isJsonLines(trace)) << m.name;
    }
    if (fs::exists(shot)) {
      EXPECT_EQ(test::pngSize(shot), std::make_pair(480, 800)) << m.name;
    }
    if (fs::exists(out.path() / "storage"))
      for (const auto& f : fs::directory_iterator(out.path() / "storage"))
        if (f.path().filename().string().starts_with("."))
          ADD_FAILURE() << m.name << " left " << f.path();
    fs::remove(trace);
    fs::remove(shot);
  }
}

}  // namespace
}  // namespace tc
