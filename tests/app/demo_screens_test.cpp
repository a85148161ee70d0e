// The bundled demo feed on the real screens with the real fonts' widths: the map's labels stand
// clear of each other, and no text of a long screen passes under a scroll control's rail.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <set>

#include "app/screens.h"
#include "feed/sky_code.h"
#include "platform/sdl/fonts.h"
#include "support/demo_feed.h"
#include "support/harness.h"

namespace tc {
namespace {

struct Box {
  std::string what;
  double x0, y0, x1, y1;
  bool label;  ///< a town's name, temperature or icon; else the region name or the date
  bool meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << '"' << b.what << "\" (" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1
             << ")";
}

class DemoScreens : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0);
    Result<std::unique_ptr<SdlFonts>> opened = SdlFonts::open();
    ASSERT_TRUE(opened) << opened.error();
    fonts = std::move(*opened);
    rig.state.model = test::demoFeedModel();
  }
  void TearDown() override {
    fonts.reset();
    TTF_Quit();
  }
  /// The box of a plain or wrapped text as drawn: its measured width, its lines a step apart.
  Box textBox(const TextOp& t, bool label) const {
    const double step = t.step.value_or(fonts->lineHeight(t.font));
    const double h = (t.lines.size() - 1) * step + fonts->lineHeight(t.font);
    return {t.text, t.x, t.y, t.x + t.w, t.y + h, label};
  }

  std::unique_ptr<SdlFonts> fonts;
  test::AppRig rig;
};

TEST_F(DemoScreens, NoTwoLabelsOrIconsOfTheMapOverlap) {
  rig.state.model.creamapa = 1;  // as scripts/run --map serves it
  App app(tarvikScreens({"http://127.0.0.1:9", rig.state}), rig.services(), *fonts);
  app.start("clima_hoy");
  const FrameRecord rec = app.frame({});

  std::set<std::string> smallIcons;
  for (const SkyCode& code : skyCodes()) smallIcons.insert(std::string(code.smallIcon));
  std::vector<Box> boxes;
  for (const DrawOp& op : rec.ops) {
    if (const auto* t = std::get_if<TextOp>(&op);
        t && (t->font == FontId::font4 || t->font == FontId::font5) && !t->lines.empty())
      boxes.push_back(textBox(*t, t->font == FontId::font4));
    if (const auto* i = std::get_if<ImageOp>(&op);
        i && i->image && smallIcons.count(i->image->name()))
      boxes.push_back({i->image->name(), i->x, i->y, i->x + i->w, i->y + i->h, true});
  }
  // 19 names, 19 temperatures, 19 icons, the region name and the date.
  ASSERT_EQ(boxes.size(), 59u);
  for (size_t a = 0; a < boxes.size(); ++a)
    for (size_t b = a + 1; b < boxes.size(); ++b)
      EXPECT_FALSE((boxes[a].label || boxes[b].label) && boxes[a].meets(boxes[b]))
          << boxes[a] << " and " << boxes[b];
}

/// Every long screen scrolled through with its down arrow, from the top to the arrow's limit:
/// in no frame does a text reach into the solid rail of a scroll control (its first 14
/// units; the rest of a control lets the text through).
TEST_F(DemoScreens, NoTextPassesUnderAScrollControlsRail) {
  constexpr double kRail = 14;
  for (const char* screen :
       {"clima_hoy", "satelite", "tormenta", "notisias_semanales2", "datos", "info"}) {
    App app(tarvikScreens({"http://127.0.0.1:9", rig.state}), rig.services(), *fonts);
    app.start(screen);
    const Element* arrow = app.find("barra_down_no");
    ASSERT_NE(arrow, nullptr) << screen;
    std::vector<InputEvent> input{{InputEvent::Kind::down, arrow->x + 20, 479 + 20, true}};
    int texts = 0;
    while (app.viewTop() < 3100) {
      const FrameRecord rec = app.frame(input);
      input.clear();
      std::vector<Box> rails, drawn;
      for (const DrawOp& op : rec.ops) {
        if (const auto* i = std::get_if<ImageOp>(&op); i && i->element.rfind("barra_", 0) == 0)
          rails.push_back({i->element, i->x, i->y, i->x + kRail, i->y + i->h, true});
        if (const auto* t = std::get_if<TextOp>(&op); t && t->angle == 0 && !t->lines.empty())
          drawn.push_back(textBox(*t, false));
      }
      ASSERT_EQ(rails.size(), 3u) << screen;
      texts += drawn.size();
      for (const Box& rail : rails)
        for (const Box& text : drawn)
          EXPECT_FALSE(rail.meets(text)) << screen << " at view top " << rec.viewTop << ": "
                                         << text << " under " << rail;
    }
    EXPECT_GT(texts, 0) << screen;
  }
}

}  // namespace
}  // namespace tc
