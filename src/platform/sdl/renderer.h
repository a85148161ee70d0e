#pragma once
#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/art_entry.h"

#include "platform/runtime.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/text_cache.h"

namespace tc {

/// Draws the frames of the app with SDL2, into a window or into an offscreen surface.
/// Both use the same code; offscreen drawing goes through SDL's software renderer, so that
/// its pixels are the same on every machine.
class SdlRenderer {
 public:
  /// A resizable, HiDPI-aware window showing the 480 x 800 logical screen letterboxed.
  static std::unique_ptr<SdlRenderer> window(std::string* error);
  /// A 480 x 800 logical screen on an ARGB8888 surface of `scale` pixels a unit, with a
  /// software renderer; needs no display.
  static std::unique_ptr<SdlRenderer> offscreen(std::string* error, int scale = 1);
  ~SdlRenderer();

  /// Clears to the frame's fill (unless it is off) and replays its ops, the view top taken
  /// off every y.
  void draw(const FrameRecord& rec, const SdlFonts& fonts);
  /// Gives the window the app's icon, the art entry "icono"; nothing offscreen.
  void setIcon(const std::vector<ArtEntry>& art, const SdlFonts& fonts);
  /// Shows the drawn frame in the window; nothing offscreen.
  void present();
  /// Writes the drawn picture as PNG; false with `error` set when it cannot.
  bool savePng(const std::string& file, std::string* error) const;

  /// One texture copy as the renderer is about to make it: what a frame costs at least.
  struct Copy {
    SDL_Texture* texture = nullptr;
    std::optional<SDL_Rect> src;
    SDL_FRect dst{};
    double angle = 0;
    SDL_FPoint pivot{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    bool turned = false;  ///< made with SDL_RenderCopyExF
  };
  /// Called before every texture copy of draw() while set; the benchmark's floor uses it.
  void observeCopies(std::function<void(const Copy&)> observer) { observer_ = std::move(observer); }

  SDL_Renderer* sdl() const { return renderer_; }
  SDL_Window* sdlWindow() const { return window_; }
  /// The offscreen picture; null for a window.
  SDL_Surface* surface() const { return surface_; }

 private:
  SdlRenderer(SDL_Window* w, SDL_Surface* s, SDL_Renderer* r);
  void drawOp(const ImageOp& op, double viewTop);
  void drawOp(const TextOp& op, double viewTop);
  void drawOp(const LineOp& op, double viewTop);
  /// The part of a long line that can show on the display, remembered for the next frames:
  /// finding it shapes the whole line, which takes a noticeable time for a megabyte of text.
  const std::pair<std::string, double>& visiblePart(FontId font, const std::string& text,
                                                    double x, double y, double dx, double dy);

  SDL_Window* window_;
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  const SdlFonts* fonts_ = nullptr;
  std::unique_ptr<TextCache> texts_;
  std::function<void(const Copy&)> observer_;
  std::unordered_map<std::string, std::pair<std::string, double>> visibleParts_;
};

}  // namespace tc
