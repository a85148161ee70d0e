#include "ui/menu_buttons.h"

#include "ui/art_element.h"

namespace tc {

namespace {

constexpr double kCellX[3] = {10, 166, 322};
constexpr double kCellY[3] = {204, 388, 572};

Element menuButton(App& app, const char* name, const char* art, int cell) {
  Element e = artElement(app, name, art);
  e.x = menuCellX(cell);
  e.y = menuCellY(cell);
  e.hoverTint = true;
  return e;
}

}  // namespace

double menuCellX(int cell) { return kCellX[cell % 3]; }
double menuCellY(int cell) { return kCellY[cell / 3]; }

std::vector<Element> menuButtons(App& app, const MenuTargets& to) {
  struct Section {
    const char* button;
    ScreenId MenuTargets::*screen;
    int cell;
  };
  // The finger that opens a section is still down on it in the frames after the entry. The
  // left cell of the middle row lies where the long sections have their down arrow, so it
  // holds the UV button, whose screen does not scroll.
  static constexpr Section kSections[6] = {
      {"botonclimahoy", &MenuTargets::climaHoy, 0}, {"botonsatelite", &MenuTargets::satelite, 1},
      {"botontormenta", &MenuTargets::tormenta, 2}, {"botonnoticias", &MenuTargets::noticias, 4},
      {"botondatos", &MenuTargets::datos, 5},       {"botoninfo", &MenuTargets::info, 6},
  };
  std::vector<Element> out;
  for (const Section& s : kSections) {
    Element e = menuButton(app, s.button, s.button, s.cell);
    e.onPress = goToScreen(to.*s.screen);
    out.push_back(std::move(e));
  }
  Element help = menuButton(app, "ayuda", "botonayuda", 7);
  help.onHold = goToScreen(to.ayuda);
  out.push_back(std::move(help));

  Element uv = menuButton(app, "solmaforo", "s2_64", 3);
  uv.onCreate = [](Element& self, App& a) {
    self.image = artImage(a, "s2_64");
    self.frame = 0;
    self.animSpeed = 0.1;
  };
  uv.onHold = goToScreen(to.solmaforo);
  out.push_back(std::move(uv));

  Element exit = menuButton(app, "salir", "botonsalir", 8);
  exit.onRelease = [](Element&, App& a) { a.end(); };
  out.push_back(std::move(exit));
  return out;
}

}  // namespace tc
