// tarvik-clima-svg.so: the desktop app's SVG reader, SDL_image's, in a module of its own that
// the app opens when it first rasterises an SVG (platform/sdl/svg_reader.cpp), so that the
// libraries SDL_image pulls in are not loaded before the start's first frame.
#include <SDL_image.h>

/// `size` bytes of SVG at `data` rasterised at `width` x `height` pixels; null with SDL's
/// error set when they cannot be.
extern "C" __attribute__((visibility("default"))) SDL_Surface* tc_read_svg(const void* data, int size,
                                                                         int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(data, size);
  SDL_Surface* picture = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
  if (rw) SDL_RWclose(rw);
  return picture;
}
