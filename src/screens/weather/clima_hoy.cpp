/*
 * Builds an element that shows today's weather in one of two layouts, a plain image or a region
 * map with town labels. On creation it adds the view its layout needs, and every frame it draws
 * the matching header, title and forecast list. Both steps choose the layout through mapMode.
 */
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

// Any value other than 0 selects the map.
bool mapMode(App& app) { return app.state().model.creamapa != 0; }

/// The two separator lines and the title over the forecast list, in the font in force.
void drawListTitle(App& app) {
  separatorLine(app.canvas(), 800);
  separatorLine(app.canvas(), 805);
  app.canvas().textCentred(830, "Pronosticos para el dia de Hoy");
}

void drawListMode(App& app) {
  drawContentHeader(app, app.state().model.arraycli[0].cabecera);
  drawListTitle(app);
  drawForecastList(app, SkyMode::list);
}

void drawMapMode(App& app) {
  const ContentModel& m = app.state().model;
  Canvas& c = app.canvas();
  drawContentHeader(app, "Temperatura por poblaciones");
  // Must come before font5 is set below, so that the title uses the font in force after the
  // header, as in list mode.
  drawListTitle(app);
  c.setFont(FontId::font5);
  c.text(250, 238, m.estado);
  c.text(250, 255, shortDate(today(app)));
  drawTownLabels(app);
  drawUvPicture(app, "s1_64", m.sol, 90, 620);
  constexpr double kStripY = 700;
  app.state().sy = kStripY;
  scriptSolmaforo(app, kStripY);
  // The list sets its own colour and font, so those left by the labels do not reach it.
  drawForecastList(app, SkyMode::map);
}

}  // namespace

Element makeTxclimaCostructor() {
  Element e;
  e.name = "txclima_costructor";
  e.onCreate = [](Element& self, App& app) {
    if (mapMode(app))
      app.addUnder(self, makeRegionMapView(app));  // the labels are drawn over the map
    else
      createImageView(app, "c1", 10, 272);
  };
  e.onDraw = [](Element&, App& app) {
    if (mapMode(app))
      drawMapMode(app);
    else
      drawListMode(app);
  };
  return e;
}

}  // namespace tc
