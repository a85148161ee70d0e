// svg_png: rasterises an SVG at a square size into a PNG (the app's icon sizes at install).
//   svg_png IN.svg SIZE OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: svg_png IN.svg SIZE OUT.png\n");
    return 2;
  }
  const int size = std::atoi(argv[2]);
  SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
  SDL_Surface* picture = in && size > 0 ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
  if (in) SDL_RWclose(in);
  if (!picture || IMG_SavePNG(picture, argv[3]) != 0) {
    std::fprintf(stderr, "svg_png: %s: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  SDL_FreeSurface(picture);
  return 0;
}
