#include "platform/sdl/textured_image.h"

#include <cstring>

namespace tc {

namespace {

/// The alpha bits of every pixel of a row ANDed together. Pixels of four bytes, the art's and
/// the pictures', are read without a call per pixel, since the splash alone has 384,000.
Uint32 rowAlpha(const Uint8* row, int width, int bytes, Uint32 mask) {
  Uint32 all = mask;
  for (int x = 0; x < width; ++x) {
    Uint32 v = 0;
    if (bytes == 4)
      std::memcpy(&v, row + x * 4, 4);
    else
      std::memcpy(&v, row + x * bytes, static_cast<size_t>(bytes));
    all &= v;
  }
  return all & mask;
}

}  // namespace

bool surfaceOpaque(SDL_Surface* s) {
  if (!s || SDL_HasColorKey(s)) return false;
  if (!s->format->Amask) return true;
  if (SDL_LockSurface(s) != 0) return false;
  bool opaque = true;
  const Uint32 mask = s->format->Amask;
  for (int y = 0; y < s->h && opaque; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    opaque = rowAlpha(row, s->w, s->format->BytesPerPixel, mask) == mask;
  }
  SDL_UnlockSurface(s);
  return opaque;
}

}  // namespace tc
