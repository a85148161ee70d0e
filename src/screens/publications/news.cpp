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
void drawNewsHeader(App& app, const ContentModel& model) {
  drawIntroHeader(app, model, {110, 135, 165, 210, 285, "ZuduDuvod", kIntroduction});
}

/// The art the magazine draws, resolved as its element is made.
struct NewsArt {
  ImagePtr ornament;
  MarkupArt markup;
};

}  // namespace

Element makeTxLenguajeArray(const AppState& state) {
  Element e;
  e.name = "tx_lenguaje_array";
  e.onCreate = [](Element& self, App& app) {
    self.hold(NewsArt{footerOrnament(app), markupArt(*app.services().art)});
  };
  e.onDraw = [&state](Element& self, App& app) {
    drawNewsHeader(app, state.model);
    // The screen is cleared to the fill before drawing, so a "$" line shows from the next
    // frame on.
    const NewsArt& art = self.held<NewsArt>();
    if (auto fill = drawNewsLines(app.canvas(), state.model, state.bank, art.markup))
      app.setFill(*fill);
    drawFooterOrnament(app.canvas(), art.ornament, fixedRow(ContentModel::kNewsLines + 1));
  };
  return e;
}

}  // namespace tc
