#include "screens/publications/news.h"

#include "feed/app_state.h"
#include "screens/publications/line_markup.h"
#include "ui/header.h"

namespace tc {

namespace {

constexpr const char* kIntroduction =
    "En esta sección encontraras una revista en su totalidad enfocada al clima con variados "
    "temas de tu interes.";

/// The magazine's own header: region, date, the magazine's name and its introduction.
void drawNewsHeader(App& app) {
  Canvas& c = app.canvas();
  c.setFont(FontId::font1);
  c.setColor(kWhite);
  c.textCentred(110, app.state().model.estado);
  c.textCentred(135, longDate(today(app)));
  c.setFont(FontId::font3);
  c.setColor(kYellow);
  c.textCentred(165, "ZuduDuvod");
  c.setFont(FontId::font2);
  c.setColor(kWhite);
  c.textWrapped(16, 210, kIntroduction, 20, 450);
  separatorLine(c, 285);
  separatorLine(c, 288);
}

}  // namespace

Element makeTxLenguajeArray() {
  Element e;
  e.name = "tx_lenguaje_array";
  e.onDraw = [](Element&, App& app) {
    drawNewsHeader(app);
    const AppState& s = app.state();
    // The screen is cleared to the fill before drawing, so a "$" line shows from the next
    // frame on.
    if (auto fill = drawNewsLines(app.canvas(), s.model, s.bank, app.services().art))
      app.setFill(*fill, true);
    drawFooterOrnament(app, fixedRow(ContentModel::kNewsLines + 1));
  };
  return e;
}

}  // namespace tc
