#pragma once
#include "platform/runtime.h"
#include "ui/art_element.h"

namespace tc {

/// Draws a UV picture (`s1_64` or `solmaforo1`, resolved by the element that draws it) at
/// (x, y) with the UV band of `uv` as its frame; a value in no band draws nothing.
void drawUvPicture(Canvas& c, const ImagePtr& picture, double uv, double x, double y);

}  // namespace tc
