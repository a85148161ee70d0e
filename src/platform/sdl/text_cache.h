#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <string>
#include <unordered_map>

#include "platform/color.h"
#include "platform/draw.h"

namespace tc {

/// Rendered lines of text as textures, kept per (font, colour, text) so that a text is not
/// rasterised again while it stays on screen. Each colour gets its own texture: a colour mod
/// would push the software renderer onto its slow blit path. The least recently used
/// textures go when the cache holds more than its budget of bytes.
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
  const Entry& get(TTF_Font* face, FontId font, Color color, const std::string& text);
  size_t bytes() const { return bytes_; }
  size_t size() const { return entries_.size(); }

 private:
  struct Slot {
    Entry entry;
    std::list<std::string>::iterator age;
  };
  void evict();

  SDL_Renderer* renderer_;
  size_t budget_;
  size_t bytes_ = 0;
  std::list<std::string> ages_;  ///< keys, most recently used first
  std::unordered_map<std::string, Slot> entries_;
};

}  // namespace tc
