#include "screens/weather/solmaforo.h"

#include <array>

#include "feed/app_state.h"
#include "screens/weather/uv_picture.h"
#include "ui/header.h"

namespace tc {

namespace {

/// One slot of the five-hour strip: the hourly value it shows and where.
struct StripSlot {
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

void drawSolmaforo(App& app, const ContentModel& m) {
  Canvas& c = app.canvas();
  drawIntroHeader(app, m,
                  {90, 115, 145, 190, 241, "Solmaforo Indice UV+",
                   "Pronostico de índice de radiación UV máximo a las 13:00 horas, "
                   "Factor de protección solar estándar."});
  c.image(artImage(app, "info_sol"), 1, 10, 250);
  c.image(artImage(app, "logo3"), 1, 25, 250);
  c.setFont(FontId::font1);
  c.textWrapped(110, 250, "Solmaforo", {450, 20});
  drawUvPicture(app, "solmaforo1", m.sol, 15, 314);
  scriptSolmaforo(app, m, 670);
}

}  // namespace

Element makeCreasolmaforo(const AppState& state) {
  Element e;
  e.name = "creasolmaforo";
  e.onDraw = [&state](Element&, App& app) { drawSolmaforo(app, state.model); };
  return e;
}

void scriptSolmaforo(App& app, const ContentModel& m, double sy) {
  Canvas& c = app.canvas();
  c.setFont(FontId::font2);
  c.setColor(kWhite);
  for (const StripSlot& slot : kStripSlots) {
    drawUvPicture(app, "s1_64", m.*slot.value, slot.imageX, sy);
    c.text(slot.labelX, sy + kStripLabelDy, slot.label);
  }
}

}  // namespace tc
