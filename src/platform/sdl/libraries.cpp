#include "platform/sdl/libraries.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>

namespace tc {

SdlLibraries::SdlLibraries(SdlVideo video) {
  // Without the explicit dummy driver SDL may pick an offscreen driver that wants EGL.
  if (video == SdlVideo::headless) setenv("SDL_VIDEODRIVER", "dummy", 1);
  // SIGTERM and SIGINT stay the app's (stop_signal.h), not a window's quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  ok_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0 && TTF_Init() == 0;
}

SdlLibraries::~SdlLibraries() {
  TTF_Quit();
  SDL_Quit();
}

std::string SdlLibraries::error() { return SDL_GetError(); }

std::string executableFolder() {
  char* base = SDL_GetBasePath();
  std::string folder = base ? base : "";
  SDL_free(base);
  return folder;
}

bool displayAvailable() {
  // A variable set to an empty string counts as not set.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
}

}  // namespace tc
