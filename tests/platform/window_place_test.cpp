/*
 * Checks that a window's place survives writing and parsing, that incomplete or malformed text
 * gives no place, and that placeFits holds a window to the display and a least size.
 */
#include "platform/window_place.h"

#include <gtest/gtest.h>

namespace tc {
namespace {

TEST(WindowPlace, IsReadBackAsWrittenAndAPartialOrBadFileGivesNone) {
  const WindowPlace place{-20, 60, 300, 500};
  EXPECT_EQ(windowPlaceText(place), "[window]\nx=-20\ny=60\nwidth=300\nheight=500\n");
  EXPECT_EQ(parseWindowPlace(windowPlaceText(place)), place);
  // A single bad or missing number discards the whole place; no field falls back to a default.
  const char* const bad[] = {
      "",
      "[window]\nx=1\ny=2\nwidth=300\n",
      "[window]\nx=1\ny=2\nwidth=300\nheight=tall\n",
      "[window]\nx=1.5\ny=2\nwidth=300\nheight=500\n",
      "[window]\nx=1\ny=2\nwidth=1e300\nheight=500\n",
      "[other]\nx=1\ny=2\nwidth=300\nheight=500\n",
  };
  for (const char* text : bad) EXPECT_EQ(parseWindowPlace(text), std::nullopt) << text;
}

TEST(WindowPlace, FitsWhenItAndItsFrameLieOnTheDisplayAndItIsNoSmallerThanTheSmallest) {
  const WindowPlace usable{0, 24, 1366, 744};
  struct Case {
    WindowPlace place;
    bool fits;
  };
  // The usable area ends at 1366 across and 768 down. Row two fits exactly: 0 + 1354 + 12 = 1366
  // and 24 + 696 + 48 = 768. At x 1055 the sum is 1367, one too many. Widths under 240 and heights
  // under 400 fail.
  const Case cases[] = {
      {{100, 60, 300, 500}, true},   {{0, 24, 1354, 696}, true},  {{-1, 60, 300, 500}, false},
      {{100, 23, 300, 500}, false},  {{1055, 60, 300, 500}, false}, {{100, 60, 300, 697}, false},
      {{100, 60, 239, 500}, false},  {{100, 60, 300, 399}, false}, {{3000, 60, 300, 500}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(placeFits(c.place, usable, 12, 48), c.fits)
        << c.place.x << "," << c.place.y << " " << c.place.w << "x" << c.place.h;
}

}  // namespace
}  // namespace tc
