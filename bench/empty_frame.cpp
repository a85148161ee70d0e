// empty_frame FILE: the floor of the app's start. An SDL2 program that opens the renderer the
// headless app draws with (SDL's dummy video driver, a software renderer on a 480 x 800
// ARGB8888 surface), draws one frame and writes one byte into FILE once it is drawn, as the
// app starts writing the picture of its first frame. Built a second time as empty_frame_linked,
// which loads every library the app loads before its first frame and uses none of them.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 480, 800, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
  if (!r) return 1;
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 1;
  std::fputc(0x89, out);  // the first byte of a PNG
  std::fclose(out);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(s);
  SDL_Quit();
  return 0;
}
