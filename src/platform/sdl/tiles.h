#pragma once
#include <SDL.h>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/draw.h"
#include "platform/sdl/fonts.h"

namespace tc {

/// The height in units of one tile of scrolled content: the content is composed into
/// textures of the display's width and this height, kept while the ops that fall in them stay
/// the same, and a frame copies the tiles that show. Small enough that a tile coming into view
/// costs a few milliseconds however much text overlaps in it; a multiple of 4, so that a tile
/// is whole pixels high at every density of quarter steps.
inline constexpr double kTileHeight = 128;

/// The content y that an op can draw on, [top, bottom); empty (top == bottom) when it draws
/// nothing. Lines of text are `lineHeights` of their font high.
struct Span {
  double top = 0, bottom = 0;
  bool reaches(double from, double to) const { return top < to && bottom > from && top < bottom; }
};
Span opSpan(const DrawOp& op, const std::array<double, kFontCount>& lineHeights);

/// How many of `ops`, from the first, stand in the content where they stood in `before`, a
/// frame drawn from another view top: the content that scrolls, up to the first op pinned to
/// the display (which moves with the view top) or the first that changed place.
size_t scrolledRun(const std::vector<DrawOp>& ops, const std::vector<DrawOp>& before);

/// One tile: its texture and what it was composed from. It shows the same while its fill,
/// scale, ops and their textures are those it was composed from.
struct Tile {
  SDL_Texture* texture = nullptr;
  std::optional<Color> fill;
  float scale = 0;
  std::vector<DrawOp> ops;
  std::vector<SDL_Texture*> textures;  ///< of each image op, the picture or its placeholder
  bool whole = false;  ///< false while a rotated text in it was still being turned
};

}  // namespace tc
