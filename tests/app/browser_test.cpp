// The system's browser opener behind the bottom bar's link icons, with a fake xdg-open on PATH
// that logs the links it is started with.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/screens.h"
#include "platform/sdl/facilities.h"
#include "support/feed_server.h"
#include "support/harness.h"
#include "support/headless.h"

namespace tc {
namespace {

constexpr const char* kLink = "https://tarvik.example/play";

class BrowserOpener : public testing::Test {
 protected:
  void SetUp() override {
    oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    rig_.state.model.social[2] = kLink;  // play's link
  }
  void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }

  /// PATH holds only a fake xdg-open that appends its argument to a log, or nothing at all.
  void useOpener(bool present) {
    if (present) {
      bin_.write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log() + "'\n");
      std::filesystem::permissions(bin_.path() / "xdg-open", std::filesystem::perms::owner_all);
    }
    setenv("PATH", bin_.path().c_str(), 1);
  }
  std::string log() const { return (bin_.path() / "started.log").string(); }

  /// The menu of the app, with `browser` as the system's browser.
  App& startMenu(Browser& browser) {
    Services services = rig_.services();
    services.browser = &browser;
    app_ = std::make_unique<App>(tarvikScreens({"http://127.0.0.1:9", rig_.state}), services,
                                 rig_.metrics);
    app_->start("precarga");
    return *app_;
  }
  /// A display point on the play icon.
  InputEvent onPlay(InputEvent::Kind kind) {
    const Element* e = app_->find("play");
    return {kind, e->x + 10, e->y - app_->viewTop() + 10, true};
  }
  /// The links the browser was started with, once every opener started has finished.
  std::vector<std::string> started() const {
    while (waitpid(-1, nullptr, 0) > 0) {
    }
    return test::readLines(log());
  }

  test::TempDir bin_;
  test::AppRig rig_;
  std::unique_ptr<App> app_;
  std::string oldPath_;
};

int openEvents(const FrameRecord& rec) {
  int n = 0;
  for (const AppEvent& ev : rec.events) n += ev.kind == AppEvent::Kind::openUrl;
  return n;
}

TEST_F(BrowserOpener, AHoldStartsTheBrowserOnceAndEachNewTouchAgain) {
  useOpener(true);
  SystemBrowser browser(false);
  App& app = startMenu(browser);
  int traced = openEvents(app.frame({onPlay(InputEvent::Kind::down)}));
  for (int f = 1; f < 10; ++f) traced += openEvents(app.frame({}));
  traced += openEvents(app.frame({onPlay(InputEvent::Kind::up)}));
  EXPECT_EQ(traced, 10) << "every frame of the hold asks for the link";
  EXPECT_EQ(started(), std::vector<std::string>{kLink});

  // Two separate taps, each shorter than a frame.
  for (int tap = 0; tap < 2; ++tap) {
    app.frame({onPlay(InputEvent::Kind::down), onPlay(InputEvent::Kind::up)});
    app.frame({});
  }
  EXPECT_EQ(started(), std::vector<std::string>(3, kLink));
}

TEST_F(BrowserOpener, WithoutXdgOpenOneLineOnStandardError) {
  useOpener(false);
  SystemBrowser browser(false);
  App& app = startMenu(browser);
  testing::internal::CaptureStderr();
  for (int f = 0; f < 5; ++f) app.frame(f == 0 ? std::vector{onPlay(InputEvent::Kind::down)}
                                               : std::vector<InputEvent>{});
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("xdg-open"), std::string::npos) << err;
}

TEST_F(BrowserOpener, HeadlessStartsNothing) {
  useOpener(true);
  SystemBrowser browser(true);
  App& app = startMenu(browser);
  app.frame({onPlay(InputEvent::Kind::down), onPlay(InputEvent::Kind::up)});
  EXPECT_TRUE(started().empty());
}

}  // namespace
}  // namespace tc
