#pragma once
#include <SDL.h>

#include <string>

namespace tc {

/// Writes an ARGB8888 surface to `file` as an RGBA PNG, quickly: with the fastest zlib level
/// and one filter for every row, so that a screenshot costs a few milliseconds instead of
/// tens; the pixels are the same as with the thorough settings, the file about a third
/// larger. On failure, false with the reason in `error`.
bool writePng(const SDL_Surface& picture, const std::string& file, std::string* error);

}  // namespace tc
