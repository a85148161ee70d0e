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

TextCache::~TextCache() {
  for (auto& [key, slot] : entries_)
    if (slot.entry.texture) SDL_DestroyTexture(slot.entry.texture);
}

const TextCache::Entry& TextCache::get(TTF_Font* face, FontId font, Color color,
                                       std::string_view text) {
  fillKey(key_, font, color, text);
  if (auto it = entries_.find(key_); it != entries_.end()) {
    ages_.splice(ages_.begin(), ages_, it->second.age);
    it->second.lastFrame = frame_;
    return it->second.entry;
  }
  std::string key = key_;
  Entry e;
  const SDL_Color ink{color.r, color.g, color.b, 255};
  if (SDL_Surface* s = TTF_RenderUTF8_Blended(face, key.c_str() + kKeyHead, ink)) {
    e.texture = SDL_CreateTextureFromSurface(renderer_, s);
    e.w = s->w;
    e.h = s->h;
    SDL_FreeSurface(s);
    if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
  }
  bytes_ += textureBytes(e);
  ages_.push_front(key);
  auto [it, added] = entries_.emplace(std::move(key), Slot{e, ages_.begin(), frame_});
  evict();
  return it->second.entry;
}

void TextCache::evict() {
  // Recently drawn entries stay, even when they alone are over the budget. The oldest entry
  // is the least recently drawn one, so once it was drawn lately, all others were too.
  while (bytes_ > budget_) {
    auto it = entries_.find(ages_.back());
    if (it->second.lastFrame + 1 >= frame_) break;
    bytes_ -= textureBytes(it->second.entry);
    if (it->second.entry.texture) SDL_DestroyTexture(it->second.entry.texture);
    entries_.erase(it);
    ages_.pop_back();
  }
}

}  // namespace tc
