#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/color.h"
#include "platform/draw.h"

namespace tc {

/// Rendered lines of text as textures, kept per (font, colour, text) so that a text is not
/// rasterised again while it stays on screen. Each colour gets its own texture: a colour mod
/// would push the software renderer onto its slow blit path. When the cache holds more than
/// its budget of bytes the least recently used textures go, but never one drawn in this frame
/// or the one before: a screen whose lines take more than the budget still rasterises each
/// line only when it comes into view.
class TextCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };

  TextCache(SDL_Renderer* renderer, size_t budgetBytes)
      : renderer_(renderer), budget_(budgetBytes) {}
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// The texture of one line; a null texture when SDL_ttf cannot render it.
  const Entry& get(TTF_Font* face, FontId font, Color color, std::string_view text);
  /// Starts the next frame: what the frame before last drew may go from now on.
  void nextFrame() { ++frame_; }
  size_t bytes() const { return bytes_; }
  size_t size() const { return entries_.size(); }

 private:
  struct Slot {
    Entry entry;
    std::list<std::string>::iterator age;
    long long lastFrame = 0;  ///< the frame that last drew it
  };
  void evict();

  SDL_Renderer* renderer_;
  size_t budget_;
  size_t bytes_ = 0;
  long long frame_ = 0;
  std::list<std::string> ages_;  ///< keys, most recently used first
  std::unordered_map<std::string, Slot> entries_;
  std::string key_;  ///< the key of the line being looked up
};

}  // namespace tc
