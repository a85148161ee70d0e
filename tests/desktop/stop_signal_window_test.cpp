// SIGTERM and SIGINT end the app in a real window with status 128 + the signal: while it
// waits on a stalled feed, and while a dialog is open. Neither would end by itself within the
// wait's bound; how soon it ends is not timed here, since a loaded machine stretches it.
#include <gtest/gtest.h>

#include <signal.h>

#include "desktop/x_display.h"
#include "support/feed_server.h"

namespace tc {
namespace {

using namespace std::chrono_literals;

TEST(WindowStop, ASignalEndsTheWindowWithItsStatus) {
  ASSERT_EQ(std::system("command -v Xvfb openbox xdotool >/dev/null"), 0)
      << "the window tests need Xvfb, openbox and xdotool (scripts/lib.sh)";
  test::XDisplay display(1366, 768);
  if (!display.up()) GTEST_SKIP() << "the X server on " << test::kDisplay << " did not start";
  struct Case {
    const char* what;
    const char* fault;  ///< on the feed
    int signal;
  };
  // A feed cut off after 5 bytes is a reply that is not complete: the reminder dialog opens
  // at once and waits for the user.
  const Case cases[] = {{"waiting on a stalled feed", "stall", SIGTERM},
                        {"with the reminder dialog open", "cut:5", SIGINT}};
  for (const Case& c : cases) {
    test::TempDir publisher, storage;
    publisher.write("tarvikclima/tarvikclimaapp3.ini", "[SYS]\nestado=Valle\n");
    test::prepareWindowRuns(storage.path() / "config");
    test::FeedServer server(publisher.path(),
                            {std::string("/tarvikclima/tarvikclimaapp3.ini=") + c.fault});
    const pid_t app = test::spawn({TC_BINARY, "--server", server.url(""), "--storage",
                                   (storage.path() / "s").string()});
    ASSERT_TRUE(test::waitFor([] {
      return !test::output("xdotool search --onlyvisible --name '^Tarvik Clima$'").empty();
    }, 30s)) << c.what << ": no window";
    std::this_thread::sleep_for(1s);  // the dialog opens, or the feed goes on stalling
    ::kill(app, c.signal);
    EXPECT_EQ(test::waitExit(app, 8s), 128 + c.signal) << c.what;
  }
}

}  // namespace
}  // namespace tc
