#include "ui/art_element.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace tc {
namespace {

// An art name that the app's art does not have is a mistake in the app's own tables: it stops
// the app when the element is made, as an unknown screen does, rather than leaving a gap.
TEST(ArtElement, TakesItsImageAsItIsMadeAndAnUnknownNameStopsTheApp) {
  test::Harness h;
  h.start({test::screenOf("s", [](App& app) {
    return std::vector<Element>{artElement(app, "boton", "botonclimahoy")};
  })});
  ASSERT_TRUE(h.element("boton").image);
  EXPECT_EQ(h.element("boton").image->name(), "botonclimahoy");
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        test::Harness other;
        other.start({test::screenOf("s", [](App& app) {
          return std::vector<Element>{artElement(app, "boton", "boton_clima_hoy")};
        })});
      },
      "unknown art \"boton_clima_hoy\"");
}

}  // namespace
}  // namespace tc
