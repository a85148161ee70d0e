#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <string_view>

#include "platform/color.h"
#include "platform/draw.h"
#include "platform/frame_aged.h"

namespace tc {

/// Rendered lines of text as textures, kept per (font, colour, text) so that a text is not
/// rasterised again while it stays on screen. Each colour gets its own texture: a colour mod
/// would push the software renderer onto its slow blit path. When the cache holds more than
/// its budget of bytes the textures not drawn in this frame or the one before go: a screen
/// whose lines take more than the budget still rasterises each line only when it comes into
/// view.
class TextCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };

  TextCache(SDL_Renderer* renderer, size_t budgetBytes);
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// The texture of one line; a null texture when SDL_ttf cannot render it.
  const Entry& get(TTF_Font* face, FontId font, Color color, std::string_view text);
  /// Starts the next frame: what the frame before last drew may go from now on.
  void nextFrame() { entries_.nextFrame(); }
  size_t bytes() const { return entries_.cost(); }
  size_t size() const { return entries_.size(); }

 private:
  SDL_Renderer* renderer_;
  /// By font, colour and text.
  FrameAgedCache<std::string, Entry> entries_;
  std::string key_;  ///< the key of the line being looked up
};

}  // namespace tc
