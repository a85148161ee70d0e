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

/// Where the menu's buttons, the section screens' return banner and precarga lead.
struct Ways {
  ScreenId menu;
  MenuTargets sections;
  ScreenId afterStart;
};

/// One screen of the table: what it is and how to build its elements.
struct Row {
  ScreenFacts facts;
  std::function<Elements(App&, const ScreenWiring&, const Ways&)> build;
};

void append(Elements& to, Elements more) {
  for (Element& e : more) to.push_back(std::move(e));
}

Elements menuElements(App& app, const ScreenWiring& w, const Ways& ways) {
  Elements out{makeBaner1(app, w.state), makeLinesMenu(), makeLetreroClimaTexto(w.state)};
  append(out, menuButtons(app, ways.sections));
  append(out, bottomBar(app, w.state));
  out.push_back(makeAviso(w.state));
  return out;
}

/// A section screen: on a long one the scroller first, whose steps the pinned elements
/// follow; its content, so that it scrolls under the fixed furniture; then the separator
/// lines, the scroll controls of a long screen, the return banner and the advert banner.
Elements sectionElements(App& app, const ScreenWiring& w, const Ways& ways, Element content,
                         const char* dragBar, double limit) {
  Elements out;
  if (dragBar) out.push_back(makeScroller());
  out.push_back(std::move(content));
  out.push_back(makeLines2());
  if (dragBar) append(out, scrollControls(app, dragBar, limit));
  out.push_back(makeBanerReturn2(app, w.state, ways.menu));
  out.push_back(makeBanerPublicidad(w.state));
  return out;
}

/// The element that makes a section screen's content from the app state.
using Content = Element (*)(AppState&);

/// A long section screen, with scroll controls.
Row longSection(const char* name, Content content, const char* dragBar = "barra_up2",
                double limit = kDragLimit) {
  return {{name, false, true},
          [content, dragBar, limit](App& app, const ScreenWiring& w, const Ways& ways) {
            return sectionElements(app, w, ways, content(w.state), dragBar, limit);
          }};
}

Row shortSection(const char* name, Content content) {
  return {{name, false, false}, [content](App& app, const ScreenWiring& w, const Ways& ways) {
            return sectionElements(app, w, ways, content(w.state), nullptr, 0);
          }};
}

Element help(AppState&) { return makeTxtayuda(); }
Element solmaforo(AppState& state) { return makeCreasolmaforo(state); }
Element news(AppState& state) { return makeTxLenguajeArray(state); }

/// The screen table: every screen in its screen order, the start screens first.
const std::vector<Row>& rows() {
  static const std::vector<Row> table = {
      {{"inicio", true, false},
       [](App&, const ScreenWiring& w, const Ways&) {
         return inicioElements(w.serverUrl, w.state);
       }},
      {{"precarga", true, false},
       [](App&, const ScreenWiring& w, const Ways& ways) {
         return precargaElements(w.state, ways.afterStart);
       }},
      {{"Menu", false, false}, menuElements},
      longSection("clima_hoy", makeTxclimaCostructor, "barra_up2_clima", kDragLimitClima),
      longSection("satelite", makeTxImagensatelite),
      longSection("tormenta", makeTxtimagentormenta),
      longSection("notisias_semanales2", news),
      longSection("datos", makeTxtdatos),
      longSection("info", makeTxtinfo),
      shortSection("ayuda", help),
      shortSection("Solmaforo", solmaforo),
  };
  return table;
}

/// The first screen after the start screens.
const char* firstAfterStart() {
  for (const Row& row : rows())
    if (!row.facts.start) return row.facts.name;
  programmingError("the screen table has no screen after the start screens");
}

/// The ways between the screens, resolved from their names once, when the screens are made.
Ways resolveWays(const std::vector<ScreenDef>& order, const ScreenWiring& wiring) {
  auto id = [&order](const std::string& name) { return findScreen(order, name); };
  const ScreenId afterStart = id(wiring.afterStart.value_or(firstAfterStart()));
  if (rows()[afterStart.index].facts.start)
    programmingError("precarga cannot lead to the start screen " + order[afterStart.index].name);
  return {id("Menu"),
          {id("clima_hoy"), id("satelite"), id("tormenta"), id("notisias_semanales2"), id("datos"),
           id("info"), id("ayuda"), id("Solmaforo")},
          afterStart};
}

}  // namespace

const std::vector<ScreenFacts>& screenTable() {
  static const std::vector<ScreenFacts> facts = [] {
    std::vector<ScreenFacts> out;
    for (const Row& row : rows()) out.push_back(row.facts);
    return out;
  }();
  return facts;
}

std::vector<std::string> laterScreens() {
  std::vector<std::string> names;
  for (const ScreenFacts& s : screenTable())
    if (!s.start) names.push_back(s.name);
  return names;
}

bool screenScrolls(const std::string& name) {
  for (const ScreenFacts& s : screenTable())
    if (s.name == name) return s.scrolls;
  return false;
}

std::vector<ScreenDef> tarvikScreens(const ScreenWiring& wiring) {
  std::vector<ScreenDef> order;
  for (const Row& row : rows()) order.push_back(ScreenDef{row.facts.name, kBlack, nullptr});
  const Ways ways = resolveWays(order, wiring);
  for (size_t i = 0; i < rows().size(); ++i)
    order[i].build = [build = rows()[i].build, wiring, ways](App& app) {
      return build(app, wiring, ways);
    };
  return order;
}

}  // namespace tc
