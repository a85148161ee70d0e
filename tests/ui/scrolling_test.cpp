#include "ui/scrolling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "platform/cli.h"
#include "support/harness.h"
#include "ui/drag_fling.h"

namespace tc {
namespace {

using test::Harness;

constexpr int kLongHold = 320;  // frames: longer than any run to a limit

/// A long screen with the scroll controls of `bar`, its view top set to `top` and the pinned
/// controls settled there.
void longScreen(Harness& h, const char* bar, double limit, double top) {
  h.start({test::screenOf("long", [bar, limit](App& app) {
    return scrollControls(app, bar, limit);
  })});
  h.app->setViewTop(top);
  h.step();
}

/// Holds the button down at display y `y` over the control `name` for `frames` frames (the
/// pointer does not move); returns the view tops after each frame.
std::vector<double> hold(Harness& h, const std::string& name, double y, int frames) {
  const double x = h.centre(name).x;
  std::vector<double> tops{h.step({test::down(x, y)}).viewTop};
  for (int i = 1; i < frames; ++i) tops.push_back(h.step().viewTop);
  return tops;
}

TEST(Scrolling, ArrowsTestTheirOwnLimitBeforeEachStep) {
  struct Case {
    const char* arrow;
    double from, to;
  };
  const Case cases[] = {
      {"barra_up_no", 0, 0},       {"barra_down_no", 0, 3100}, {"barra_up_no", 3100, 0},
      {"barra_up_no", 15, -5},     {"barra_up_no", 30, 10},    {"barra_up_no", 45, 5},
      {"barra_up_no", 200, 0},     {"barra_down_no", 3090, 3110},
  };
  for (const Case& c : cases) {
    Harness h;
    longScreen(h, "barra_up2", kDragLimit, c.from);
    std::vector<double> tops = hold(h, c.arrow, h.centre(c.arrow).y, kLongHold);
    EXPECT_EQ(tops.back(), c.to) << c.arrow << " from " << c.from;
  }
}

TEST(Scrolling, DownArrowStepsTwentyInEveryFrameOfTheHold) {
  Harness h;
  longScreen(h, "barra_up2", kDragLimit, 0);
  std::vector<double> tops = hold(h, "barra_down_no", h.centre("barra_down_no").y, 4);
  EXPECT_EQ(tops, (std::vector<double>{20, 40, 60, 80}));
}

TEST(Scrolling, DragBarsRunUntilTheirLimitTestFails) {
  struct Case {
    const char* bar;
    double limit, from;
    double pressY;  ///< display y of the press; the tracker starts at content y 122
    std::vector<double> first;
    double end;
  };
  const Case cases[] = {
      {"barra_up2", kDragLimit, 0, 110, {-15, -30, -45, -60, -60}, -60},
      {"barra_up2", kDragLimit, 20, 95, {5, -10, -25, -40, -55, -70, -70}, -70},
      {"barra_up2", kDragLimit, 0, 140, {15, 30, 45}, 2850},
      {"barra_up2_clima", kDragLimitClima, 0, 140, {15, 30, 45}, 3645},
      {"barra_up2_clima", kDragLimitClima, 0, 100, {-15, -30}, -60},
      {"barra_up2", kDragLimit, 0, 122, {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    Harness h;
    longScreen(h, c.bar, c.limit, c.from);
    EXPECT_EQ(h.element("point").y, 122) << "middle of the drag bar at view top 0";
    std::vector<double> tops = hold(h, c.bar, c.pressY, kLongHold);
    std::vector<double> first(tops.begin(), tops.begin() + c.first.size());
    EXPECT_EQ(first, c.first) << c.bar << " from " << c.from << " pressed at " << c.pressY;
    EXPECT_EQ(tops.back(), c.end) << c.bar << " from " << c.from << " pressed at " << c.pressY;
  }
}

// The down arrow alone reaches view top 2840, where view top + 160 meets the drag bar's
// limit: a downward drag from there leaves the view where it is.
TEST(Scrolling, ADragDownFromWhereTheArrowMeetsTheLimitLeavesTheView) {
  Harness h;
  longScreen(h, "barra_up2", kDragLimit, 0);
  const Harness::Point arrow = h.centre("barra_down_no");
  EXPECT_EQ(hold(h, "barra_down_no", arrow.y, 142).back(), 2840);
  h.step({test::up(arrow.x, arrow.y)});
  EXPECT_EQ(hold(h, "barra_up2", 140, 5), std::vector<double>(5, 2840));
}

TEST(Scrolling, DragComparesWithTheTrackerAsThePreviousFrameLeftIt) {
  struct Case {
    const char* what;
    double moveBy;  ///< pointer move in the fourth frame, against a run toward the end
    std::vector<double> tops;
  };
  const Case cases[] = {
      {"no move: keeps running", 0, {15, 30, 45, 60, 75}},
      {"15 against: stops", -15, {15, 30, 45, 45, 45}},
      {"more than 15 against: reverses", -20, {15, 30, 45, 30, 15}},
      {"less than 15 against: keeps its direction", -10, {15, 30, 45, 60, 75}},
  };
  for (const Case& c : cases) {
    Harness h;
    longScreen(h, "barra_up2", kDragLimit, 0);
    const double x = h.centre("barra_up2").x;
    std::vector<double> tops{h.step({test::down(x, 130)}).viewTop};
    tops.push_back(h.step().viewTop);
    tops.push_back(h.step().viewTop);
    tops.push_back(h.step({test::move(x, 130 + c.moveBy)}).viewTop);
    tops.push_back(h.step().viewTop);
    EXPECT_EQ(tops, c.tops) << c.what;
  }
}

TEST(Scrolling, ASecondHoldStartsFromWhereTheLastDragLeftTheTracker) {
  Harness h;
  longScreen(h, "barra_up2", kDragLimit, 0);
  const double x = h.centre("barra_up2").x;
  h.step({test::down(x, 130)});  // view top 15, tracker at content 145
  h.step({test::up(x, 130)});    // no hold, so no step, in the frame of the release
  const double tracker = h.element("point").y;
  const double top = h.app->viewTop();
  // Pressed again at the display y that lies one unit above the tracker's content y.
  FrameRecord rec = h.step({test::down(x, tracker - top - 1)});
  EXPECT_EQ(rec.viewTop, top - 15);
}

/// A long screen as the section screens have it: the scroller first, then the controls.
void scrolledScreen(Harness& h, double top) {
  h.start({test::screenOf("long", [](App& app) {
    std::vector<Element> out{makeScroller()};
    for (Element& e : scrollControls(app, "barra_up2", kDragLimit)) out.push_back(std::move(e));
    return out;
  })});
  h.app->setViewTop(top);
  h.step();
}

/// Runs an input script from frame 0 on; returns "FRAME:TOP" for every frame in which the
/// view top differs from the frame before, and the last frame's.
std::string runScript(Harness& h, const std::string& script, int frames) {
  const Result<InputScript> s = parseInputScript(script);
  EXPECT_EQ(s.error(), "") << script;
  if (!s) return "";
  std::ostringstream out;
  double last = h.app->viewTop();
  for (int f = 0; f < frames; ++f) {
    auto it = s->frames.find(f);
    const double top = h.step(it == s->frames.end() ? std::vector<InputEvent>{} : it->second).viewTop;
    if (top != last || f + 1 == frames) out << f << ":" << top << " ";
    last = top;
  }
  return out.str();
}

TEST(Scrolling, WheelKeysAndDragsStopAtTheEndsOfTheArrows) {
  struct Case {
    const char* what;
    double from;
    const char* script;
    const char* tops;
  };
  const Case cases[] = {
      {"a notch down", 0, "1 wheel 1\n", "1:75 3:75 "},
      {"three notches, then one back", 0, "1 wheel 3\n2 wheel -1\n", "1:225 2:150 3:150 "},
      {"a trackpad's fine steps", 0, "1 wheel 0.25\n2 wheel 0.1\n", "1:18.75 2:26.25 3:26.25 "},
      {"a notch up at the top", 0, "1 wheel -1\n", "3:0 "},
      {"towards the end, at most", 3000, "1 wheel 5\n2 wheel 1\n", "1:3100 3:3100 "},
      {"two wheel turns in a frame", 0, "1 wheel 1\n1 wheel 1\n", "1:150 3:150 "},
      {"Down and Up", 100, "1 key Down\n2 key Up\n3 key Up\n", "1:175 2:100 3:25 "},
      {"Up at the top", 30, "1 key Up\n", "1:0 3:0 "},
      {"PageDown, Space, PageUp", 0, "1 key PageDown\n2 key Space\n3 key PageUp\n",
       "1:700 2:1400 3:700 "},
      {"End, then Home", 1000, "1 key End\n2 key Home\n", "1:3100 2:0 3:0 "},
      {"Home, then Down in the same frame", 500, "1 key Home\n1 key Down\n", "1:0 3:0 "},
      {"above the top, after the drag bar: up moves nothing", -60, "1 wheel -1\n2 key Home\n",
       "3:-60 "},
      {"above the top: down comes back", -60, "1 wheel 1\n", "1:15 3:15 "},
      {"Back is no scroll key", 500, "1 back\n", "3:500 "},
  };
  for (const Case& c : cases) {
    Harness h;
    scrolledScreen(h, c.from);
    EXPECT_EQ(runScript(h, c.script, 4), c.tops) << c.what;
  }
}

TEST(Scrolling, TheContentFollowsADragAndFlingsWhenReleasedMoving) {
  const double quick = flingDistance(100);  // released at 100 units a frame
  struct Case {
    const char* what;
    double from;
    const char* script;
    std::string tops;
  };
  const Case cases[] = {
      {"a tap", 0, "1 down 240 600\n2 move 243 605\n3 up 243 605\n", "9:0 "},
      {"7 units is still a tap", 0, "1 down 240 600\n2 move 240 593\n3 up 240 593\n", "9:0 "},
      {"8 units drags, one to one", 0, "1 down 240 600\n2 move 240 592\n3 move 240 500\n",
       "2:8 3:100 9:100 "},
      {"a slow drag, released at rest: no fling", 0,
       "1 down 240 600\n2 move 240 550\n3 move 240 500\n4 move 240 450\n8 up 240 450\n",
       "2:50 3:100 4:150 9:150 "},
      {"a slow drag still moving at 1 a frame: no fling", 0,
       "1 down 240 600\n2 move 240 590\n3 move 240 589\n4 move 240 588\n5 move 240 587\n"
       "5 up 240 587\n",
       "2:10 3:11 4:12 5:13 9:13 "},
      {"down the content: towards the top", 1000, "1 down 240 200\n2 move 240 450\n6 up\n",
       "2:750 9:750 "},
      {"a drag stops at the top", 100, "1 down 240 200\n2 move 240 450\n3 up\n", "2:0 9:0 "},
      {"and at the end", 3000, "1 down 240 600\n2 move 240 300\n3 move 240 500\n",
       "2:3100 3:2900 9:2900 "},
      {"a drag that starts on a control is the control's", 0,
       "1 down 16 180\n2 move 240 100\n3 move 240 50\n4 up\n", "9:0 "},
  };
  for (const Case& c : cases) {
    Harness h;
    scrolledScreen(h, c.from);
    EXPECT_EQ(runScript(h, c.script, 10), c.tops) << c.what;
  }
  // A quick drag: 300 units in three frames, released moving; the fling carries it on.
  Harness h;
  scrolledScreen(h, 0);
  const std::string tops =
      runScript(h, "1 down 240 700\n2 move 240 600\n3 move 240 500\n4 up 240 400\n", 200);
  EXPECT_EQ(tops.substr(0, 20), "2:100 3:200 4:300 5:");
  EXPECT_NEAR(h.app->viewTop(), 300 + quick, 1e-9);
}

TEST(Scrolling, AFlingSlowsDownSmoothlyAndAPressStopsIt) {
  // The distance a fling carries the content, by the speed it starts at.
  EXPECT_EQ(flingDistance(1.9), 0) << "too slow to fling";
  EXPECT_NEAR(flingDistance(30), 560.09, 0.01);
  EXPECT_NEAR(flingDistance(-30), -560.09, 0.01);
  EXPECT_NEAR(flingDistance(100), 1890.36, 0.01);
  Fling fling;
  fling.start(30);
  double last = 30;
  int frames = 0;
  for (; fling.moving(); ++frames) {
    const double step = fling.step();
    EXPECT_LE(step, last) << "frame " << frames;
    last = step;
  }
  EXPECT_EQ(frames, 80) << "a fling at 30 units a frame lasts under three seconds";

  Harness h;
  scrolledScreen(h, 0);
  runScript(h, "1 down 240 700\n2 move 240 600\n3 move 240 500\n4 up 240 400\n", 10);
  const double stopped = h.app->viewTop();
  EXPECT_GT(stopped, 300);
  h.step({test::down(240, 400)});
  h.step({test::up(240, 400)});
  EXPECT_EQ(h.idle(20).viewTop, stopped) << "a touch stops the fling";
  h.step({test::down(240, 700), test::move(240, 600), test::up(240, 500)});
  EXPECT_GT(h.step().viewTop, stopped + 200) << "a flick within one frame flings";
  h.step({test::wheel(-1)});
  EXPECT_EQ(h.idle(5).viewTop, h.app->viewTop()) << "the wheel stops a fling too";
}

TEST(Scrolling, NoTwoControlsOverlapOnTheDisplay) {
  Harness h;
  longScreen(h, "barra_up2", kDragLimit, 0);
  const char* names[] = {"barra_up_no", "barra_down_no", "barra_up2"};
  for (const char* a : names)
    for (const char* b : names) {
      if (a >= b) continue;
      const Element& ea = h.element(a);
      const Element& eb = h.element(b);
      const bool apart = ea.y + ea.image->frameHeight() <= eb.y ||
                         eb.y + eb.image->frameHeight() <= ea.y;
      EXPECT_TRUE(apart) << a << " and " << b;
    }
}

}  // namespace
}  // namespace tc
