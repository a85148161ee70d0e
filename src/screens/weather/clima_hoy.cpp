#include "screens/weather/clima_hoy.h"

#include "feed/app_state.h"
#include "feed/image_view.h"
#include "screens/weather/forecast_list.h"
#include "screens/weather/region_map.h"
#include "screens/weather/solmaforo.h"
#include "screens/weather/uv_picture.h"
#include "ui/header.h"

namespace tc {

namespace {

bool mapMode(const ContentModel& m) { return m.creamapa != 0; }

/// The two separator lines and the title over the forecast list, in the font in force.
void drawListTitle(App& app) {
  separatorLine(app.canvas(), 800);
  separatorLine(app.canvas(), 805);
  app.canvas().textCentred(830, "Pronosticos para el dia de Hoy");
}

void drawListMode(App& app, AppState& state) {
  drawContentHeader(app, state.model, state.model.arraycli[0].cabecera);
  drawListTitle(app);
  drawForecastList(app, state, SkyMode::list);
}

void drawMapMode(App& app, AppState& state) {
  const ContentModel& m = state.model;
  Canvas& c = app.canvas();
  drawContentHeader(app, m, "Temperatura por poblaciones");
  drawListTitle(app);
  c.setFont(FontId::font5);
  c.text(250, 238, m.estado);
  c.text(250, 255, shortDate(today(app)));
  drawTownLabels(app, m);
  drawUvPicture(app, "s1_64", m.sol, 90, 620);
  scriptSolmaforo(app, m, 700);
  drawForecastList(app, state, SkyMode::map);
}

}  // namespace

Element makeTxclimaCostructor(AppState& state) {
  Element e;
  e.name = "txclima_costructor";
  e.onCreate = [&state](Element& self, App& app) {
    if (mapMode(state.model))
      app.addUnder(self, makeRegionMapView(app));  // the labels are drawn over the map
    else
      createImageView(app, state, "c1", 10, 272);
  };
  e.onDraw = [&state](Element&, App& app) {
    if (mapMode(state.model))
      drawMapMode(app, state);
    else
      drawListMode(app, state);
  };
  return e;
}

}  // namespace tc
