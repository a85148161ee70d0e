/*
 * Looks up the UV band first, so a value without one fetches no art.
 */
#include "screens/weather/uv_picture.h"

#include "feed/uv_band.h"

namespace tc {

void drawUvPicture(App& app, const std::string& name, double uv, double x, double y) {
  if (const auto band = uvBand(uv)) app.canvas().image(artImage(app, name), *band, x, y);
}

}  // namespace tc
