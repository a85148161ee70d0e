#include "screens/timed/ticker.h"

#include <cmath>
#include <string>

#include "feed/app_state.h"
#include "feed/sky_code.h"

namespace tc {

namespace {

/// The town the ticker shows for `pasos`: a whole number from 1 to 20, else 0 (none).
int townOfStep(double pasos) {
  if (!(pasos >= 1 && pasos <= ContentModel::kTowns) || pasos != std::floor(pasos)) return 0;
  return static_cast<int>(pasos);
}

void drawTown(App& app, AppState& state, TickerState& ticker, int town) {
  const ContentModel& m = state.model;
  Canvas& c = app.canvas();
  if (const SkyCode* sky = findSkyCode(m.townSky(town)))
    c.image(ticker.icons.of(*sky), 0, 16, 110);
  c.text(86, 115, state.townTitle(town), ticker.titles.of(m, static_cast<size_t>(town)));
  c.text(86, 140, m.townTemperature(town) + "  " + m.townUv(town));
}

}  // namespace

Element makeLetreroClimaTexto(AppState& state) {
  Element e;
  e.name = "Letrero_clima_texto";
  e.hold(TickerState{});
  e.onCreate = [](Element& self, App& app) {
    self.held<TickerState>().icons = SkyIcons(app, &SkyCode::largeIcon);
    self.armTimer(seconds(1));
  };
  e.onTimer = [&state](Element& self, App&) {
    self.armTimer(seconds(4));
    double& pasos = self.held<TickerState>().pasos;
    pasos += 1;
    // Back to town 1 after the last step; a despliega that is not a number counts as none.
    if (!(pasos <= state.model.despliega)) pasos = 1;
  };
  e.onDraw = [&state](Element& self, App& app) {
    app.canvas().setColor(kWhite);
    app.canvas().setFont(FontId::font2);
    TickerState& ticker = self.held<TickerState>();
    if (const int town = townOfStep(ticker.pasos)) drawTown(app, state, ticker, town);
  };
  return e;
}

}  // namespace tc
