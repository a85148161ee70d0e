#include "platform/sdl/text_cache.h"

namespace tc {

namespace {

size_t textureBytes(const TextCache::Entry& e) { return static_cast<size_t>(e.w) * e.h * 4; }

std::string cacheKey(FontId font, Color color, const std::string& text) {
  std::string key;
  key.reserve(text.size() + 4);
  key += static_cast<char>('0' + static_cast<int>(font));
  key += static_cast<char>(color.r);
  key += static_cast<char>(color.g);
  key += static_cast<char>(color.b);
  key += text;
  return key;
}

}  // namespace

TextCache::~TextCache() {
  for (auto& [key, slot] : entries_)
    if (slot.entry.texture) SDL_DestroyTexture(slot.entry.texture);
}

const TextCache::Entry& TextCache::get(TTF_Font* face, FontId font, Color color,
                                       const std::string& text) {
  std::string key = cacheKey(font, color, text);
  if (auto it = entries_.find(key); it != entries_.end()) {
    ages_.splice(ages_.begin(), ages_, it->second.age);
    return it->second.entry;
  }
  Entry e;
  const SDL_Color ink{color.r, color.g, color.b, 255};
  if (SDL_Surface* s = TTF_RenderUTF8_Blended(face, text.c_str(), ink)) {
    e.texture = SDL_CreateTextureFromSurface(renderer_, s);
    e.w = s->w;
    e.h = s->h;
    SDL_FreeSurface(s);
    if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
  }
  bytes_ += textureBytes(e);
  ages_.push_front(key);
  auto [it, added] = entries_.emplace(std::move(key), Slot{e, ages_.begin()});
  evict();
  return it->second.entry;
}

void TextCache::evict() {
  // The newest entry always stays, even when it alone is over the budget.
  while (bytes_ > budget_ && ages_.size() > 1) {
    auto it = entries_.find(ages_.back());
    bytes_ -= textureBytes(it->second.entry);
    if (it->second.entry.texture) SDL_DestroyTexture(it->second.entry.texture);
    entries_.erase(it);
    ages_.pop_back();
  }
}

}  // namespace tc
