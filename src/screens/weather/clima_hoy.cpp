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

/// The art clima_hoy draws in either mode, resolved as its element is made, and the layouts
/// its list keeps.
struct ClimaHoyArt {
  ForecastArt list;
  SkyIcons smallIcons;  ///< beside the town labels of the map
  ForecastTexts listTexts;
};

/// The two separator lines and the title over the forecast list, in the font in force.
void drawListTitle(App& app) {
  separatorLine(app.canvas(), 800);
  separatorLine(app.canvas(), 805);
  app.canvas().textCentred(830, "Pronosticos para el dia de Hoy");
}

void drawListMode(App& app, AppState& state, ClimaHoyArt& art) {
  drawContentHeader(app, state.model, state.model.arraycli[0].cabecera);
  drawListTitle(app);
  drawForecastList(app, state, art.list, art.listTexts, SkyMode::list);
}

void drawMapMode(App& app, AppState& state, ClimaHoyArt& art) {
  const ContentModel& m = state.model;
  Canvas& c = app.canvas();
  drawContentHeader(app, m, "Temperatura por poblaciones");
  drawListTitle(app);
  c.setFont(FontId::font5);
  c.text(250, 238, m.estado);
  c.text(250, 255, shortDate(today(app)));
  drawTownLabels(app, m, art.smallIcons);
  drawUvPicture(c, art.list.uv, m.sol, 90, 620);
  scriptSolmaforo(app, m, art.list.uv, 700);
  drawForecastList(app, state, art.list, art.listTexts, SkyMode::map);
}

}  // namespace

Element makeTxclimaCostructor(AppState& state) {
  Element e;
  e.name = "txclima_costructor";
  e.onCreate = [&state](Element& self, App& app) {
    self.hold(ClimaHoyArt{ForecastArt(app), SkyIcons(app, &SkyCode::smallIcon), {}});
    if (mapMode(state.model))
      app.addUnder(self, makeRegionMapView(app));  // the labels are drawn over the map
    else
      createImageView(app, state, "c1", 10, 272);
  };
  e.onDraw = [&state](Element& self, App& app) {
    ClimaHoyArt& art = self.held<ClimaHoyArt>();
    if (mapMode(state.model))
      drawMapMode(app, state, art);
    else
      drawListMode(app, state, art);
  };
  return e;
}

}  // namespace tc
