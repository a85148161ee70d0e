/*
 * The optional that uvBand() returns serves directly as the frame number of the picture.
 */
#include "screens/weather/uv_picture.h"

#include "feed/uv_band.h"

namespace tc {

void drawUvPicture(Canvas& c, const ImagePtr& picture, double uv, double x, double y) {
  if (const auto band = uvBand(uv)) c.image(picture, *band, x, y);
}

}  // namespace tc
