#include "screens/weather/weather_art.h"

#include "feed/uv_band.h"

namespace tc {

ImagePtr artImage(App& app, const std::string& name) {
  const Art* art = app.services().art;
  return art ? art->image(name) : nullptr;
}

void drawUvPicture(App& app, const std::string& name, double uv, double x, double y) {
  if (const auto band = uvBand(uv)) app.canvas().image(artImage(app, name), *band, x, y);
}

}  // namespace tc
