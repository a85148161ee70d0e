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

/// Where the menu's buttons and the section screens' return banner lead.
struct Ways {
  ScreenId menu;
  MenuTargets sections;
};

/// One screen of the table: its name and how to build its elements.
struct Row {
  const char* name;
  std::function<Elements(App&, const Ways&)> build;
};

void append(Elements& to, Elements more) {
  for (Element& e : more) to.push_back(std::move(e));
}

Elements menuElements(App& app, const Ways& ways) {
  Elements out{makeBaner1(app), makeLinesMenu(), makeLetreroClimaTexto()};
  append(out, menuButtons(app, ways.sections));
  append(out, bottomBar(app));
  out.push_back(makeAviso());
  return out;
}

/// A section screen: its content first, so that it scrolls under the fixed furniture; then
/// the separator lines, the scroll controls of a long screen, the return banner and the
/// advert banner.
Elements sectionElements(App& app, const Ways& ways, Element content, const char* dragBar,
                         double limit) {
  Elements out{std::move(content), makeLines2()};
  if (dragBar) append(out, scrollControls(app, dragBar, limit));
  out.push_back(makeBanerReturn2(app, ways.menu));
  out.push_back(makeBanerPublicidad());
  return out;
}

/// A long section screen, with scroll controls.
Row longSection(const char* name, Element (*content)(), const char* dragBar = "barra_up2",
                double limit = kDragLimit) {
  return {name, [content, dragBar, limit](App& app, const Ways& ways) {
            return sectionElements(app, ways, content(), dragBar, limit);
          }};
}

Row shortSection(const char* name, Element (*content)()) {
  return {name, [content](App& app, const Ways& ways) {
            return sectionElements(app, ways, content(), nullptr, 0);
          }};
}

/// The ways between the screens, resolved from their names once, when the table is made.
Ways resolveWays(const std::vector<ScreenDef>& order) {
  auto id = [&order](const char* name) { return findScreen(order, name); };
  return {id("Menu"),
          {id("clima_hoy"), id("satelite"), id("tormenta"), id("notisias_semanales2"),
           id("datos"), id("info"), id("ayuda"), id("Solmaforo")}};
}

}  // namespace

std::vector<ScreenDef> tarvikScreens(const std::string& serverUrl) {
  const std::vector<Row> rows = {
      {"inicio", [serverUrl](App&, const Ways&) { return inicioElements(serverUrl); }},
      {"precarga", [](App&, const Ways&) { return precargaElements(); }},
      {"Menu", menuElements},
      longSection("clima_hoy", makeTxclimaCostructor, "barra_up2_clima", kDragLimitClima),
      longSection("satelite", makeTxImagensatelite),
      longSection("tormenta", makeTxtimagentormenta),
      longSection("notisias_semanales2", makeTxLenguajeArray),
      longSection("datos", makeTxtdatos),
      longSection("info", makeTxtinfo),
      shortSection("ayuda", makeTxtayuda),
      shortSection("Solmaforo", makeCreasolmaforo),
  };
  std::vector<ScreenDef> order;
  for (const Row& row : rows) order.push_back(ScreenDef{row.name, kBlack, true, nullptr});
  const Ways ways = resolveWays(order);
  for (size_t i = 0; i < rows.size(); ++i)
    order[i].build = [build = rows[i].build, ways](App& app) { return build(app, ways); };
  return order;
}

}  // namespace tc
