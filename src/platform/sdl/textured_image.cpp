/*
 * Decides whether a surface holds no transparency, stopping at the first pixel whose alpha is not
 * full; a surface that cannot be locked counts as not opaque.
 */
#include "platform/sdl/textured_image.h"

namespace tc {

bool surfaceOpaque(SDL_Surface* s) {
  if (!s || SDL_HasColorKey(s)) return false;
  if (!s->format->Amask) return true;
  if (SDL_LockSurface(s) != 0) return false;
  bool opaque = true;
  const Uint32 mask = s->format->Amask;
  for (int y = 0; y < s->h && opaque; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w && opaque; ++x) {
      Uint32 v = 0;
      // Pixels may be narrower than 32 bits, so just their own bytes are copied: a wider read
      // could run past the row.
      SDL_memcpy(&v, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
      opaque = (v & mask) == mask;
    }
  }
  SDL_UnlockSurface(s);
  return opaque;
}

}  // namespace tc
