#include "ui/scrolling.h"

#include <gtest/gtest.h>

#include "support/harness.h"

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
