/*
 * Looks art up by name while elements are being made, so that drawing works with image pointers
 * already resolved.
 */
#include "ui/art_element.h"

#include <cassert>

namespace tc {

ImagePtr artImage(App& app, const std::string& art) { return artImage(*app.services().art, art); }

ImagePtr artImage(const Art& all, const std::string& art) {
  if (!all.has(art)) programmingError("unknown art \"" + art + "\"");
  return all.image(art);
}

Element artElement(App& app, std::string name, const std::string& art) {
  Element e;
  e.name = std::move(name);
  e.image = artImage(app, art);
  return e;
}

SkyIcons::SkyIcons(App& app, std::string_view SkyCode::*icon) {
  for (const SkyCode& row : skyCodes()) icons_.push_back(artImage(app, std::string(row.*icon)));
}

const ImagePtr& SkyIcons::of(const SkyCode& sky) const {
  // The row number comes from pointer arithmetic, so `sky` must refer into the skyCodes() table
  // itself; a copy of a row would give a meaningless index.
  const auto row = static_cast<size_t>(&sky - skyCodes().data());
  assert(row < icons_.size() && "a sky code outside the table, or icons never resolved");
  return icons_[row];
}

Handler goToScreen(ScreenId screen) {
  return [screen](Element&, App& app) { app.goTo(screen); };
}

}  // namespace tc
