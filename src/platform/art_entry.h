#pragma once
#include <optional>
#include <string>

#include "platform/color.h"
#include "platform/draw.h"

namespace tc {

/// A label drawn into an image when the art is built, so that a button without a draw
/// handler still shows its text.
struct ArtLabel {
  FontId font = FontId::font2;
  Color color = kWhite;
  double x = 0, y = 0;
  std::string text;
};

/// One app image: its SVG source, the size it is rasterised at and its frame count. A strip
/// of n frames is one SVG of n times the frame width.
struct ArtEntry {
  std::string name;
  std::string file;  ///< SVG file, relative to the manifest's folder
  int frameWidth = 0, frameHeight = 0;
  int frames = 1;
  std::optional<ArtLabel> label;
  std::string folder;  ///< the manifest's folder
};

}  // namespace tc
