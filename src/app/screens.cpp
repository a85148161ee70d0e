#include "app/screens.h"

#include "feed/preload.h"
#include "feed/startup.h"
#include "screens/publications/gallery.h"
#include "screens/publications/help.h"
#include "screens/publications/news.h"
#include "screens/timed/advert_banner.h"
#include "screens/timed/notice.h"
#include "screens/timed/ticker.h"
#include "screens/weather/clima_hoy.h"
#include "screens/weather/solmaforo.h"
#include "ui/banners.h"
#include "ui/header.h"
#include "ui/menu_buttons.h"
#include "ui/scrolling.h"

namespace tc {

namespace {

using Elements = std::vector<Element>;

void append(Elements& to, Elements more) {
  for (Element& e : more) to.push_back(std::move(e));
}

Elements menuElements(App& app) {
  Elements out{makeBaner1(app), makeLinesMenu(), makeLetreroClimaTexto()};
  append(out, menuButtons(app));
  append(out, bottomBar(app));
  out.push_back(makeAviso());
  return out;
}

/// A section screen: its content first, so that it scrolls under the fixed furniture; then
/// the separator lines, the scroll controls of a long screen, the return banner and the
/// advert banner.
Elements sectionElements(App& app, Element content, const char* dragBar, double limit) {
  Elements out{std::move(content), makeLines2()};
  if (dragBar) append(out, scrollControls(app, dragBar, limit));
  out.push_back(makeBanerReturn2(app));
  out.push_back(makeBanerPublicidad());
  return out;
}

ScreenDef screen(const char* name, std::function<Elements(App&)> build) {
  return ScreenDef{name, kBlack, true, std::move(build)};
}

/// A long section screen, with scroll controls.
ScreenDef longSection(const char* name, Element (*content)(), const char* dragBar = "barra_up2",
                      double limit = kDragLimit) {
  return screen(name, [content, dragBar, limit](App& app) {
    return sectionElements(app, content(), dragBar, limit);
  });
}

ScreenDef shortSection(const char* name, Element (*content)()) {
  return screen(name, [content](App& app) { return sectionElements(app, content(), nullptr, 0); });
}

}  // namespace

std::vector<ScreenDef> tarvikScreens(const std::string& serverUrl) {
  return {
      screen("inicio", [serverUrl](App&) { return inicioElements(serverUrl); }),
      screen("precarga", [](App&) { return precargaElements(); }),
      screen("Menu", menuElements),
      longSection("clima_hoy", makeTxclimaCostructor, "barra_up2_clima", kDragLimitClima),
      longSection("satelite", makeTxImagensatelite),
      longSection("tormenta", makeTxtimagentormenta),
      longSection("notisias_semanales2", makeTxLenguajeArray),
      longSection("datos", makeTxtdatos),
      longSection("info", makeTxtinfo),
      shortSection("ayuda", makeTxtayuda),
      shortSection("Solmaforo", makeCreasolmaforo),
  };
}

}  // namespace tc
