#pragma once
#include <SDL.h>

#include <string>

#include "platform/result.h"

namespace tc {

/// Writes an ARGB8888 surface to `file` as an RGBA PNG, quickly: with the fastest zlib level
/// and one filter for every row, so that a screenshot costs a few milliseconds instead of
/// tens; the pixels are the same as with the thorough settings, the file about a third
/// larger.
Status writePng(const SDL_Surface& picture, const std::string& file);

}  // namespace tc
