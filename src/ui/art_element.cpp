#include "ui/art_element.h"

namespace tc {

ImagePtr artImage(App& app, const std::string& art) {
  const Art* a = app.services().art;
  return a ? a->image(art) : nullptr;
}

Element artElement(App& app, std::string name, const std::string& art) {
  Element e;
  e.name = std::move(name);
  e.image = artImage(app, art);
  return e;
}

Handler goToScreen(std::string screen) {
  return [screen = std::move(screen)](Element&, App& app) { app.goTo(screen); };
}

}  // namespace tc
