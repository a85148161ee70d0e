/*
 * Renders the help screen with a bare model and with a filled one, and expects the same ops in the
 * same order both times.
 */
#include "screens/publications/help.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace tc {
namespace {

using Ops = std::vector<std::string>;

Ops helpPage(bool fullFeed) {
  // The lambda drops the AppState that the rig passes, since makeTxtayuda takes no argument.
  test::ScreenRig p("ayuda", [](AppState&) { return makeTxtayuda(); });
  if (fullFeed) {
    ContentModel& m = p.rig.state.model;
    m.estado = "Sonora";
    m.arraynoticia[1] = "$15";
    for (ImageSlot& slot : m.arrayinf) slot = {"Pie", "http://127.0.0.1/i.png", 100};
    // With a picture banked for i1 as well, a page that wrongly drew the section's views would
    // show an extra image.
    p.bankImage("i1", 400, 300);
  }
  p.start();
  p.frame();
  // Describes the second frame; the first is drawn and discarded.
  return test::describe(p.frame().ops);
}

TEST(Help, SamePageWhateverTheFeedHolds) {
  const Ops expected = {
      "\"Ayuda\" 215,100 font1 #FFFFFF",  // centred by its own width: (480 - 50) / 2
      "image ayuda1 20,150 190x230",
      "image ayuda2 270,400 190x170",
      "image h7 220,145 40x30",
      "\"Regresar\" 270,145 font1 #FFFFFF",
      "image h7 220,190 40x30",
      "\"Ayuda\" 270,190 font1 #FFFFFF",
      "image h7 220,300 40x30",
      "\"Opciones\" 270,300 font1 #FFFFFF",
      "image h8 100,480 160x36",
      "\"Internet\" 60,520 font1 #FFFFFF",
      "image h6 220,580 44x40",
      "\"Datos\" 130,580 font1 #FFFFFF",
  };
  EXPECT_EQ(helpPage(false), expected);
  EXPECT_EQ(helpPage(true), expected);
}

}  // namespace
}  // namespace tc
