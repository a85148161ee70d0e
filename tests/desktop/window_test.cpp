// The app in a real window: Xvfb with a window manager, the binary as a user starts it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "desktop/x_display.h"
#include "support/feed_server.h"
#include "support/headless.h"

namespace tc {
namespace fs = std::filesystem;
namespace {

using namespace std::chrono_literals;

/// The fill of the dialog's button, which nothing else on the demo's menu has.
constexpr Uint8 kButton[3] = {0x1F, 0x6B, 0x2E};
/// How long an app asked to end may take to be gone: these tests check that it ends, not how
/// fast (a benchmark does); a sanitizer build that ends in 0.1 s on a quiet machine has taken
/// over a second on a busy one.
constexpr auto kEnding = 10s;

/// Pixels of the dialog button's colour in the picture.
int buttonPixels(SDL_Surface* s) {
  int n = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const Uint32 p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      n += std::abs(r - kButton[0]) + std::abs(g - kButton[1]) + std::abs(b - kButton[2]) < 24;
    }
  return n;
}

/// A number after `label` in a tool's output, such as xwininfo's "Width: 432".
int field(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + label.size());
}

using Picture = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

Picture loadPng(const std::string& file) {
  Picture raw(IMG_Load(file.c_str()), SDL_FreeSurface);
  if (!raw) return {nullptr, SDL_FreeSurface};
  return {SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface};
}

/// The mean width in pixels of the edges of light text on a dark ground within the box (in
/// units of a picture of `scale` pixels a unit): runs of pixels neither ground nor ink.
double edgeWidth(SDL_Surface* s, int scale, int x0, int y0, int x1, int y1) {
  int runs = 0, partial = 0;
  for (int y = y0 * scale; y < y1 * scale; ++y) {
    bool inRun = false;
    for (int x = x0 * scale; x < x1 * scale; ++x) {
      const Uint32 p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
      const int luma = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
      const bool mid = luma > 40 && luma < 215;
      partial += mid;
      runs += mid && !inRun;
      inRun = mid;
    }
  }
  return runs ? double(partial) / runs : 0;
}

TEST(HeadlessPicture, ScaleTwoIsTwiceTheSizeAndAsSharp) {
  test::FeedServer server(TC_SOURCE_DIR "/demo");
  test::TempDir out;
  // Edges of a label drawn into art (the weather button's "Clima de hoy") and of a text
  // drawn as text (the notice's first line), by scale.
  double label[3] = {}, text[3] = {};
  for (int scale : {1, 2}) {
    const std::string menu = (out.path() / (std::to_string(scale) + "m.png")).string();
    const std::string notice = (out.path() / (std::to_string(scale) + "n.png")).string();
    const test::RunResult r = test::runHeadless(
        {"--headless", "--fast", "--server", server.url(""), "--storage",
         (out.path() / "s").string(), "--frames", "241", "--scale", std::to_string(scale),
         "--screenshot", "200:" + menu, "--screenshot", "240:" + notice});
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(test::pngSize(menu), std::make_pair(480 * scale, 800 * scale));
    Picture m = loadPng(menu), n = loadPng(notice);
    ASSERT_TRUE(m && n);
    label[scale] = edgeWidth(m.get(), scale, 20, 338, 136, 358);
    text[scale] = edgeWidth(n.get(), scale, 80, 336, 400, 352);
  }
  ASSERT_TRUE(label[1] > 0 && text[1] > 0) << "no text where the label and the notice stand";
  EXPECT_LT(label[2], label[1] * 1.25) << "art at scale 2 is stretched from scale 1: edges of "
                                       << label[2] << " pixels against " << label[1];
  EXPECT_LT(text[2], text[1] * 1.25) << "text at scale 2 is stretched from scale 1: edges of "
                                     << text[2] << " pixels against " << text[1];
}

TEST(HeadlessPicture, NoticeFrameShowsTheDialogAndTheNextFrameDoesNot) {
  test::FeedServer server(TC_SOURCE_DIR "/demo");
  test::TempDir out;
  const std::string opened = (out.path() / "240.png").string();
  const std::string after = (out.path() / "241.png").string();
  const std::string trace = (out.path() / "t.jsonl").string();
  const test::RunResult r = test::runHeadless(
      {"--headless", "--fast", "--server", server.url(""), "--storage", (out.path() / "s").string(),
       "--frames", "242", "--trace", trace, "--screenshot", "240:" + opened, "--screenshot",
       "241:" + after});
  ASSERT_EQ(r.status, 0) << r.stderrText;
  bool inFrame240 = false;
  for (const std::string& line : test::readLines(trace))
    inFrame240 = inFrame240 || line.starts_with("{\"frame\":240,\"event\":\"dialog\"");
  ASSERT_TRUE(inFrame240) << "the demo's notice no longer opens in frame 240";
  Picture a = loadPng(opened), b = loadPng(after);
  ASSERT_TRUE(a && b);
  EXPECT_GT(buttonPixels(a.get()), 5000) << "no dialog in the picture of its frame";
  EXPECT_LT(buttonPixels(b.get()), 1000) << "the dialog stayed after its frame";
}

class Window : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(std::system("command -v Xvfb openbox xdotool wmctrl xwd >/dev/null"), 0)
        << "the window tests need Xvfb, openbox, xdotool, wmctrl and xwd (scripts/lib.sh)";
    display = std::make_unique<test::XDisplay>(1366, 768);
    if (!display->up()) GTEST_SKIP() << "the X server on " << test::kDisplay << " did not start";
    ASSERT_TRUE(display->managed()) << "openbox did not take the display";
    server = std::make_unique<test::FeedServer>(TC_SOURCE_DIR "/demo");
    test::prepareWindowRuns(storage.path() / "config");
    startApp();
  }
  void startApp() {
    app = test::spawn({TC_BINARY, "--fast", "--server", server->url(""), "--storage",
                       (storage.path() / "s").string()},
                      (storage.path() / "stderr").string());
    ASSERT_TRUE(test::waitFor([&] {
      id = test::output("xdotool search --onlyvisible --name '^Tarvik Clima$'");
      return !id.empty() && id.find('\n') == std::string::npos;
    }, 30s)) << "no window; the app wrote: " << appErrors();
  }
  /// Ends the app by Ctrl+Q.
  void quit() {
    test::output("xdotool windowactivate --sync " + id + " key ctrl+q");
    EXPECT_EQ(test::waitExit(app, kEnding), 0) << "Ctrl+Q did not end the app";
    app = -1;
  }
  /// The window's place on the display: "X,Y WxH".
  std::string place() const {
    const std::string g = test::output("xwininfo -id " + id);
    return std::to_string(field(g, "Absolute upper-left X:")) + "," +
           std::to_string(field(g, "Absolute upper-left Y:")) + " " +
           std::to_string(field(g, "Width:")) + "x" + std::to_string(field(g, "Height:"));
  }
  void TearDown() override {
    if (app > 0) test::waitExit(app, 1ms);
  }

  /// What the app wrote to its standard error so far.
  std::string appErrors() const {
    std::ifstream in(storage.path() / "stderr");
    return {std::istreambuf_iterator<char>(in), {}};
  }

  /// The window's picture, kept as PNG in $TC_WINDOW_SHOTS under `name` when that is set.
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> grab(const std::string& name = "") {
    SDL_Surface* s = test::grabWindow(id, (storage.path() / "w.xwd").string());
    if (s && !name.empty())
      if (const char* dir = std::getenv("TC_WINDOW_SHOTS"))
        IMG_SavePNG(s, (std::string(dir) + "/" + name + ".png").c_str());
    return {s, SDL_FreeSurface};
  }
  bool dialogShown(const std::string& name = "") {
    auto s = grab(name);
    return s && buttonPixels(s.get()) > 2000;
  }

  std::unique_ptr<test::XDisplay> display;
  std::unique_ptr<test::FeedServer> server;
  test::TempDir storage;
  pid_t app = -1;
  std::string id;
};

TEST_F(Window, FirstSizeFitsA1366x768ScreenWithItsFrame) {
  const std::string geometry = test::output("xwininfo -id " + id);
  const int x = field(geometry, "Absolute upper-left X:"), y = field(geometry, "Absolute upper-left Y:");
  const int w = field(geometry, "Width:"), h = field(geometry, "Height:");
  std::istringstream extents(test::output("xprop -id " + id + " _NET_FRAME_EXTENTS | cut -d= -f2 | tr -d ,"));
  int left = -1, right = -1, top = -1, bottom = -1;
  extents >> left >> right >> top >> bottom;
  ASSERT_GE(top, 0) << "no frame extents";
  EXPECT_EQ(w * 5, h * 3) << w << "x" << h;
  EXPECT_GE(h, 700) << "far smaller than the screen allows";
  EXPECT_GE(x - left, 0);
  EXPECT_GE(y - top, 0) << "the title bar is off the screen";
  EXPECT_LE(x + w + right, 1366);
  EXPECT_LE(y + h + bottom, 768) << "the bottom bar is off the screen";
}

TEST_F(Window, TellsTheWindowManagerItsMinimumSize) {
  // Told as soon as the window is ready: a busy machine may show it a little before.
  std::string hints;
  EXPECT_TRUE(test::waitFor([&] {
    hints = test::output("xprop -id " + id + " WM_NORMAL_HINTS");
    return hints.find("minimum size: 240 by 400") != std::string::npos;
  }, 10s)) << hints;
  test::output("xdotool windowsize " + id + " 150 200");
  std::this_thread::sleep_for(500ms);
  const std::string geometry = test::output("xwininfo -id " + id);
  EXPECT_GE(field(geometry, "Width:"), 240) << geometry;
  EXPECT_GE(field(geometry, "Height:"), 400) << geometry;
}

TEST_F(Window, OpensWhereItWasLastClosedWhenThatStillFits) {
  const std::string first = place();
  // A slow build may still be giving its window its first size and place when the test
  // moves it, so the move is made again until it holds.
  std::string moved;
  ASSERT_TRUE(test::waitFor([&] {
    test::output("xdotool windowsize --sync " + id + " 300 500");
    test::output("xdotool windowmove --sync " + id + " 100 60");
    std::this_thread::sleep_for(300ms);
    moved = place();
    return moved.ends_with(" 300x500") && moved != first;
  }, 20s)) << moved;
  quit();
  const fs::path kept = storage.path() / "config/tarvik-clima/window.ini";
  std::ifstream in(kept);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(text.find("width=300\nheight=500\n"), std::string::npos) << text;
  startApp();
  EXPECT_EQ(place(), moved) << "not where it was closed";
  quit();
  // A place off the display is not taken: the first window's place is.
  std::ofstream(kept) << "[window]\nx=3000\ny=60\nwidth=300\nheight=500\n";
  startApp();
  EXPECT_EQ(place(), first);
}

TEST_F(Window, AnOpenDialogKeepsTheWindowAnsweringAndCloseEndsTheApp) {
  ASSERT_TRUE(test::waitFor([&] { return dialogShown("dialog"); }, 60s)) << "no dialog drawn";
  // A resize while the dialog is open draws it again at the new size.
  test::output("xdotool windowsize " + id + " 600 1000");
  ASSERT_TRUE(test::waitFor([&] {
    return field(test::output("xwininfo -id " + id), "Width:") == 600 && dialogShown("dialog_resized");
  }, 5s)) << "the dialog was not drawn again after a resize";
  // The window manager's close button ends the app.
  test::output("wmctrl -i -c " + id);
  EXPECT_EQ(test::waitExit(app, kEnding), 0) << "the close button did not end the app";
  app = -1;
}

TEST_F(Window, ReturnClosesTheDialogAndCtrlQEndsTheApp) {
  ASSERT_TRUE(test::waitFor([&] { return dialogShown(); }, 60s)) << "no dialog drawn";
  test::output("xdotool windowactivate --sync " + id + " key Return");
  EXPECT_TRUE(test::waitFor([&] { return !dialogShown(); }, 5s)) << "Return left the dialog open";
  test::output("xdotool windowactivate --sync " + id + " key ctrl+q");
  EXPECT_EQ(test::waitExit(app, kEnding), 0) << "Ctrl+Q did not end the app";
  app = -1;
}

}  // namespace
}  // namespace tc
