// The bundled demo feed shown as a map: with the real fonts' widths, no name, temperature or
// sky icon of the town labels overlaps another, nor the region name or the date over the map.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <set>

#include "app/screens.h"
#include "feed/sky_code.h"
#include "platform/sdl/fonts.h"
#include "support/demo_feed.h"
#include "support/fakes.h"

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

TEST(DemoMap, NoTwoLabelsOrIconsOverlap) {
  ASSERT_EQ(TTF_Init(), 0);
  std::string error;
  std::unique_ptr<SdlFonts> fonts = SdlFonts::open(&error);
  ASSERT_NE(fonts, nullptr) << error;
  test::Rig rig;
  rig.state.model = test::demoFeedModel();
  rig.state.model.creamapa = 1;  // as scripts/run --map serves it
  App app(tarvikScreens("http://127.0.0.1:9"), rig.services(), *fonts, &rig.state);
  app.start("clima_hoy");
  const FrameRecord rec = app.frame({});

  std::set<std::string> smallIcons;
  for (const SkyCode& code : skyCodes()) smallIcons.insert(std::string(code.smallIcon));
  std::vector<Box> boxes;
  for (const DrawOp& op : rec.ops) {
    if (const auto* t = std::get_if<TextOp>(&op);
        t && (t->font == FontId::font4 || t->font == FontId::font5) && !t->lines.empty()) {
      const double step = t->step.value_or(fonts->lineHeight(t->font));
      const double h = (t->lines.size() - 1) * step + fonts->lineHeight(t->font);
      boxes.push_back({t->text, t->x, t->y, t->x + t->w, t->y + h, t->font == FontId::font4});
    }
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
  fonts.reset();
  TTF_Quit();
}

}  // namespace
}  // namespace tc
