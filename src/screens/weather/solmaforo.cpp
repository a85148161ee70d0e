#include "screens/weather/solmaforo.h"

#include <array>

#include "feed/app_state.h"
#include "screens/weather/uv_picture.h"
#include "ui/header.h"

namespace tc {

namespace {

/// One slot of the five-hour strip: the hourly value it shows and where.
struct StripSlot {
  // A member pointer rather than a number, so the table stays constant while its values follow the
  // model.
  double ContentModel::*value;
  double imageX, labelX;
  const char* label;
};

constexpr std::array<StripSlot, 5> kStripSlots = {{
    {&ContentModel::aa, 30, 10, "8 Horas"},
    {&ContentModel::b, 135, 100, "11 Horas"},
    {&ContentModel::c, 230, 195, "13 Horas"},
    {&ContentModel::d, 325, 290, "14 Horas"},
    {&ContentModel::e, 420, 385, "17 Horas"},
}};

constexpr double kStripLabelDy = 60;

/// The art the UV screen draws, resolved as its element is made.
struct SolmaforoArt {
  ImagePtr info;   ///< info_sol
  ImagePtr logo;   ///< logo3
  ImagePtr large;  ///< solmaforo1, the large UV picture
  ImagePtr small;  ///< s1_64, the UV picture of the strip
};

void drawSolmaforo(App& app, const ContentModel& m, const SolmaforoArt& art) {
  Canvas& c = app.canvas();
  drawIntroHeader(app, m,
                  {90, 115, 145, 190, 241, "Solmaforo Indice UV+",
                   "Pronostico de índice de radiación UV máximo a las 13:00 horas, "
                   "Factor de protección solar estándar."});
  c.image(art.info, 1, 10, 250);
  c.image(art.logo, 1, 25, 250);
  c.setFont(FontId::font1);
  c.textWrapped(110, 250, "Solmaforo", {450, 20});
  drawUvPicture(c, art.large, m.sol, 15, 314);
  scriptSolmaforo(app, m, art.small, 670);
}

}  // namespace

Element makeCreasolmaforo(const AppState& state) {
  Element e;
  e.name = "creasolmaforo";
  e.onCreate = [](Element& self, App& app) {
    self.hold(SolmaforoArt{artImage(app, "info_sol"), artImage(app, "logo3"),
                           artImage(app, "solmaforo1"), artImage(app, "s1_64")});
  };
  e.onDraw = [&state](Element& self, App& app) {
    drawSolmaforo(app, state.model, self.held<SolmaforoArt>());
  };
  return e;
}

void scriptSolmaforo(App& app, const ContentModel& m, const ImagePtr& uv, double sy) {
  Canvas& c = app.canvas();
  c.setFont(FontId::font2);
  c.setColor(kWhite);
  for (const StripSlot& slot : kStripSlots) {
    drawUvPicture(c, uv, m.*slot.value, slot.imageX, sy);
    c.text(slot.labelX, sy + kStripLabelDy, slot.label);
  }
}

}  // namespace tc
