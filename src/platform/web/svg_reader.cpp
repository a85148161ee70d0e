// The page's SVG reader: SDL_image, linked into the page.
#include "platform/sdl/svg_reader.h"

#include <SDL_image.h>

namespace tc {

Status svgReaderFound() { return {}; }

Status svgReaderOpens() { return {}; }

SDL_Surface* readSvgPicture(const std::string& svg, int width, int height, std::string* error) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* picture = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!picture) *error = IMG_GetError();
  return picture;
}

}  // namespace tc
