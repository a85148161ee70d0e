#include "platform/sdl/text_cache.h"

namespace tc {

namespace {

/// Bytes of a key before its text: font and colour.
constexpr size_t kKeyHead = 4;

size_t textureBytes(const TextCache::Entry& e) { return static_cast<size_t>(e.w) * e.h * 4; }

/// Writes the key of a line into `key`, which keeps its room from line to line: a line found
/// in the cache costs no allocation.
void fillKey(std::string& key, FontId font, Color color, std::string_view text) {
  key.clear();
  key += static_cast<char>('0' + static_cast<int>(font));
  key += static_cast<char>(color.r);
  key += static_cast<char>(color.g);
  key += static_cast<char>(color.b);
  key += text;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, size_t budgetBytes)
    : renderer_(renderer), entries_(budgetBytes, 2, [](Entry& e) {
        if (e.texture) SDL_DestroyTexture(e.texture);
      }) {}

const TextCache::Entry& TextCache::get(TTF_Font* face, FontId font, Color color,
                                       std::string_view text) {
  fillKey(key_, font, color, text);
  if (const Entry* found = entries_.find(key_)) return *found;
  Entry e;
  const SDL_Color ink{color.r, color.g, color.b, 255};
  if (SDL_Surface* s = TTF_RenderUTF8_Blended(face, key_.c_str() + kKeyHead, ink)) {
    e.texture = SDL_CreateTextureFromSurface(renderer_, s);
    e.w = s->w;
    e.h = s->h;
    SDL_FreeSurface(s);
    if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
  }
  return entries_.add(key_, e, textureBytes(e));
}

}  // namespace tc
