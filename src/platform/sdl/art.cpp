#include "platform/sdl/art.h"

#include <SDL_image.h>

#include <fstream>
#include <sstream>

namespace tc {

namespace {

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

/// Draws the label's lines at (x, y) of every frame, "#" starting a new line.
void drawLabel(SDL_Surface* strip, const ArtEntry& entry, const SdlFonts& fonts) {
  const ArtLabel& label = *entry.label;
  TTF_Font* face = fonts.face(label.font);
  for (const TextLine& line :
       layoutText(fonts, label.font, label.text, std::nullopt, fonts.lineHeight(label.font))) {
    if (line.text.empty()) continue;
    SDL_Surface* text = TTF_RenderUTF8_Blended(
        face, line.text.c_str(), {label.color.r, label.color.g, label.color.b, 255});
    if (!text) continue;
    for (int k = 0; k < entry.frames; ++k) {
      SDL_Rect dst{static_cast<int>(label.x) + k * entry.frameWidth,
                   static_cast<int>(label.y + line.dy), text->w, text->h};
      SDL_BlitSurface(text, nullptr, strip, &dst);
    }
    SDL_FreeSurface(text);
  }
}

}  // namespace

ArtImage::ArtImage(const ArtEntry& entry, SDL_Texture* texture, bool opaque)
    : name_(entry.name), frames_(entry.frames), frameWidth_(entry.frameWidth),
      frameHeight_(entry.frameHeight), texture_(texture), opaque_(opaque) {}

ArtImage::~ArtImage() { SDL_DestroyTexture(texture_); }

SDL_Surface* rasteriseArt(const ArtEntry& entry, const SdlFonts& fonts, std::string* error) {
  const std::string path = entry.folder + "/" + entry.file;
  std::optional<std::string> svg = readFile(path);
  if (!svg) {
    *error = "art " + entry.name + ": cannot read " + path;
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(svg->data(), static_cast<int>(svg->size()));
  SDL_Surface* strip = rw ? IMG_LoadSizedSVG_RW(rw, entry.frames * entry.frameWidth,
                                                entry.frameHeight)
                          : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!strip || strip->w != entry.frames * entry.frameWidth) {
    *error = "art " + entry.name + ": cannot rasterise " + path + ": " + IMG_GetError();
    if (strip) SDL_FreeSurface(strip);
    return nullptr;
  }
  if (entry.label) drawLabel(strip, entry, fonts);
  return strip;
}

SdlArt::SdlArt(SDL_Renderer* renderer, const SdlFonts& fonts,
               const std::vector<ArtEntry>& entries, std::vector<std::string>* errors) {
  std::vector<std::string> problems;
  for (const ArtEntry& entry : entries) {
    std::string error;
    SDL_Surface* strip = rasteriseArt(entry, fonts, &error);
    SDL_Texture* tex = strip ? SDL_CreateTextureFromSurface(renderer, strip) : nullptr;
    const bool opaque = surfaceOpaque(strip);
    if (strip) SDL_FreeSurface(strip);
    if (!tex) {
      problems.push_back(error.empty() ? "art " + entry.name + ": " + SDL_GetError() : error);
      continue;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    images_[entry.name] = std::make_shared<ArtImage>(entry, tex, opaque);
  }
  if (errors) errors->insert(errors->end(), problems.begin(), problems.end());
}

ImagePtr SdlArt::image(const std::string& name) const {
  auto it = images_.find(name);
  return it == images_.end() ? nullptr : it->second;
}

}  // namespace tc
