#pragma once
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/image.h"

namespace tc {

/// A place on the 480 x 800 screen, in display units.
struct Box {
  double x = 0, y = 0, w = 0, h = 0;
  bool contains(double px, double py) const {
    return px >= x && px < x + w && py >= y && py < y + h;
  }
};

/// The app's own message dialog, as drawing ops over the frame it opens on: a shade over
/// the whole screen, a panel centred on it with the text in font1, each line centred, and
/// the button below the text. A text too long for the screen is cut at the last line that
/// fits, which ends in "…".
struct DialogBox {
  std::vector<DrawOp> ops;
  Box button;
};

DialogBox layoutDialog(const FontMetrics& metrics, const Art& art, const std::string& text);

}  // namespace tc
