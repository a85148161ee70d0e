/*
 * Draws the forecast list as a column of blocks of equal height, one per town, each placed by its
 * town number alone. The art and the text layouts belong to the caller and are passed in at each
 * drawing, so the layouts can last from frame to frame.
 */
#include "screens/weather/forecast_list.h"

#include "feed/app_state.h"
#include "screens/weather/uv_picture.h"
#include "ui/header.h"

namespace tc {

namespace {

constexpr double kBlockHeight = 150;
constexpr double kTextX = 20;

/// Top of town j's block; block 1 starts at y 900.
double blockTop(int j) { return kBlockHeight * j + 750; }

void drawTownBlock(App& app, AppState& state, const ForecastArt& art, ForecastTexts& texts,
                   int town, SkyMode mode) {
  const ContentModel& m = state.model;
  Canvas& c = app.canvas();
  const double top = blockTop(town);
  const auto sky = findSkyCode(m.townSky(town));
  // The feed's texts may be long: each is found once a model, through the layout kept for it.
  auto kept = [&](size_t k) -> KeptLayout& {
    // Four layouts a town: town 3 uses 12 to 15, and 0 to 3 stay unused because towns count from
    // 1.
    return texts.kept.of(m, 4 * static_cast<size_t>(town) + k);
  };
  c.image(art.block, 0, 1, top);
  c.text(kTextX, top + 10, state.townTitle(town), kept(0));
  c.text(kTextX, top + 30, m.townTemperature(town), kept(1));
  // Without a known sky code this row stays blank and the other texts keep their places.
  if (sky) {
    c.text(kTextX, top + 50, sky->text(mode));
    c.image(art.icons.of(*sky), 0, 390, top + 30);
  }
  drawUvPicture(c, art.uv, m.sol, 350, top + 30);
  c.text(kTextX, top + 70, m.townUv(town), kept(2));
  c.text(kTextX, top + 90, m.townFps(town), kept(3));
}

}  // namespace

ForecastArt::ForecastArt(App& app)
    : block(artImage(app, "b3")),
      uv(artImage(app, "s1_64")),
      ornament(footerOrnament(app)),
      icons(app, &SkyCode::largeIcon) {}

void drawForecastList(App& app, AppState& state, const ForecastArt& art, ForecastTexts& texts,
                      SkyMode mode) {
  Canvas& c = app.canvas();
  c.setColor(kWhite);
  c.setFont(FontId::font2);
  const int n = townsToShow(state.model.despliega);
  for (int town = 1; town <= n; ++town) drawTownBlock(app, state, art, texts, town, mode);
  // With two towns the ornament sits at 150 * 3 + 750 = 1200, where a third block would start.
  drawFooterOrnament(c, art.ornament, blockTop(n + 1));
}

}  // namespace tc
