#pragma once
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/art_entry.h"
#include "platform/image.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/textured_image.h"

namespace tc {

/// One app image as a texture: a strip of equal frames.
class ArtImage : public TexturedImage {
 public:
  ArtImage(const ArtEntry& entry, SDL_Texture* texture, bool opaque);
  ~ArtImage() override;
  const std::string& name() const override { return name_; }
  int frames() const override { return frames_; }
  int frameWidth() const override { return frameWidth_; }
  int frameHeight() const override { return frameHeight_; }
  SDL_Texture* texture() const override { return texture_; }
  bool opaque() const override { return opaque_; }

 private:
  std::string name_;
  int frames_, frameWidth_, frameHeight_;
  SDL_Texture* texture_;
  bool opaque_;
};

/// The app's art: every entry of the manifests, its SVG rasterised at its strip size with
/// its label drawn in, and made a texture of `renderer`.
class SdlArt : public Art {
 public:
  /// Images that cannot be built are left out; `errors` gets one line for each.
  SdlArt(SDL_Renderer* renderer, const SdlFonts& fonts, const std::vector<ArtEntry>& entries,
         std::vector<std::string>* errors);
  ImagePtr image(const std::string& name) const override;

 private:
  std::map<std::string, ImagePtr> images_;
};

/// Rasterises one entry's SVG at frames * frameWidth x frameHeight and draws its label into
/// every frame; null with `error` set when the SVG cannot be read or rasterised.
SDL_Surface* rasteriseArt(const ArtEntry& entry, const SdlFonts& fonts, std::string* error);

}  // namespace tc
