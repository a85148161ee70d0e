#include "platform/window_size.h"

#include <gtest/gtest.h>

namespace tc {
namespace {

TEST(WindowSize, LargestThreeByFiveThatFits) {
  struct Case {
    int w, h;
    WindowSize fit;
  };
  const Case cases[] = {
      {1366, 738, {441, 735}},   // a laptop's screen less the title bar: height decides
      {1920, 1050, {630, 1050}},
      {480, 800, {480, 800}},    // exactly the screen
      {400, 2000, {399, 665}},   // a tall, narrow area: width decides
      {3840, 2130, {1278, 2130}},
      {200, 300, {240, 400}},    // smaller than the least: the least
      {0, 0, {240, 400}},
  };
  for (const Case& c : cases) {
    const WindowSize got = largestWindow(c.w, c.h);
    EXPECT_EQ(got.w, c.fit.w) << c.w << "x" << c.h;
    EXPECT_EQ(got.h, c.fit.h) << c.w << "x" << c.h;
    EXPECT_EQ(got.w * 5, got.h * 3);
  }
}

}  // namespace
}  // namespace tc
