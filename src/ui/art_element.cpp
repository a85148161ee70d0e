#include "ui/art_element.h"

namespace tc {

ImagePtr artImage(App& app, const std::string& art) {
  const Art& all = *app.services().art;
  if (!all.has(art)) programmingError("unknown art \"" + art + "\"");
  return all.image(art);
}

Element artElement(App& app, std::string name, const std::string& art) {
  Element e;
  e.name = std::move(name);
  e.image = artImage(app, art);
  return e;
}

Handler goToScreen(ScreenId screen) {
  return [screen](Element&, App& app) { app.goTo(screen); };
}

}  // namespace tc
