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

std::vector<Element> menuButtons(App& app) {
  struct Section {
    const char* button;
    const char* screen;
  };
  static constexpr Section kSections[6] = {
      {"botonclimahoy", "clima_hoy"}, {"botonsatelite", "satelite"},
      {"botontormenta", "tormenta"},  {"botonnoticias", "notisias_semanales2"},
      {"botondatos", "datos"},        {"botoninfo", "info"},
  };
  std::vector<Element> out;
  for (int i = 0; i < 6; ++i) {
    Element e = menuButton(app, kSections[i].button, kSections[i].button, i);
    e.onPress = goToScreen(kSections[i].screen);
    out.push_back(std::move(e));
  }
  Element help = menuButton(app, "ayuda", "botonayuda", 6);
  help.onHold = goToScreen("ayuda");
  out.push_back(std::move(help));

  Element uv = menuButton(app, "solmaforo", "s2_64", 7);
  uv.onCreate = [](Element& self, App& a) {
    self.image = artImage(a, "s2_64");
    self.frame = 0;
    self.animSpeed = 0.1;
  };
  uv.onHold = goToScreen("Solmaforo");
  out.push_back(std::move(uv));

  Element exit = menuButton(app, "salir", "botonsalir", 8);
  exit.onRelease = [](Element&, App& a) { a.end(); };
  out.push_back(std::move(exit));
  return out;
}

}  // namespace tc
