#pragma once
// The real SDL facilities, offscreen: dummy video driver, real fonts, real art.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "assets/manifest.h"
#include "platform/sdl/art.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/renderer.h"

namespace tc::test {

struct Offscreen {
  Offscreen() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ok = SDL_Init(SDL_INIT_VIDEO) == 0 && TTF_Init() == 0;
    if (ok) {
      Result<std::unique_ptr<SdlFonts>> opened = SdlFonts::open();
      error = opened.error();
      if (opened) fonts = std::move(*opened);
    }
    renderer = fonts ? SdlRenderer::offscreen(&error) : nullptr;
    if (!renderer) return;
    art = std::make_unique<SdlArt>(renderer->sdl(), *fonts, loadManifests(TC_ART_DIR, &artErrors),
                                   &artErrors,
                                   [this](const std::string& e) { artErrors.push_back(e); });
    art->finish();
  }
  ~Offscreen() {
    art.reset();
    renderer.reset();
    fonts.reset();
    TTF_Quit();
    SDL_Quit();
  }
  bool ready() const { return art != nullptr; }

  /// Draws `rec` as the next frame: the renderer's caches age by frame numbers.
  void draw(FrameRecord& rec) {
    rec.number = frames++;
    renderer->draw(rec, *fonts);
  }

  /// The pixel at (x, y) of the offscreen picture.
  SDL_Color pixel(int x, int y) const {
    SDL_Surface* s = renderer->surface();
    // The pitch is in bytes and a pixel takes 4, so pitch / 4 steps one row. The point must lie
    // inside the picture.
    const Uint32 v = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    SDL_Color c;
    SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
  /// Whether any pixel of the rectangle differs from the black background.
  int inkIn(int x0, int y0, int x1, int y1) const {
    // Counts the pixels with a channel above 40, so faint edges are left out. The rectangle
    // excludes x1 and y1 and is clipped to 480 x 800.
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, 800); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, 480); ++x) {
        const SDL_Color c = pixel(x, y);
        if (c.r > 40 || c.g > 40 || c.b > 40) ++n;
      }
    return n;
  }

  bool ok = false;
  long long frames = 0;
  std::string error;
  std::vector<std::string> artErrors;
  std::unique_ptr<SdlFonts> fonts;
  std::unique_ptr<SdlRenderer> renderer;
  std::unique_ptr<SdlArt> art;
};

}  // namespace tc::test
