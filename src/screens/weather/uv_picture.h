#pragma once
#include <string>

#include "platform/runtime.h"
#include "ui/art_element.h"

namespace tc {

/// Draws a UV picture (`s1_64` or `solmaforo1`) at (x, y) with the UV band of `uv` as its
/// frame; a value in no band draws nothing.
void drawUvPicture(App& app, const std::string& name, double uv, double x, double y);

}  // namespace tc
