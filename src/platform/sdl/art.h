#pragma once
#include <SDL.h>

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "platform/art_entry.h"
#include "platform/image.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/textured_image.h"

namespace tc {

struct ArtRaster;

/// One app image as a texture: a strip of equal frames. Its SVG is rasterised in the
/// background (see SdlArt); the texture is made when the image is first drawn.
class ArtImage : public TexturedImage {
 public:
  ArtImage(const ArtEntry& entry, std::shared_ptr<ArtRaster> raster, const SdlFonts& fonts,
           SDL_Renderer* renderer);
  ~ArtImage() override;
  const std::string& name() const override { return entry_.name; }
  int frames() const override { return entry_.frames; }
  int frameWidth() const override { return entry_.frameWidth; }
  int frameHeight() const override { return entry_.frameHeight; }
  SDL_Texture* texture() const override;
  bool opaque() const override { return opaque_; }

 private:
  /// Makes the texture at the fonts' density: from the strip rasterised in the background,
  /// else from the SVG.
  void makeTexture() const;

  ArtEntry entry_;
  std::shared_ptr<ArtRaster> raster_;
  const SdlFonts& fonts_;
  SDL_Renderer* renderer_;
  mutable SDL_Texture* texture_ = nullptr;
  mutable bool opaque_ = false;
  mutable double textureDensity_ = 0;  ///< of texture_; 0 before the first
  /// The font file of a label drawn into texture_ when the app was built, until the fonts'
  /// own file for it is known.
  mutable std::string builtLabel_;
};

/// The SVGs of the art's entries, rasterised at `density` pixels a unit on a thread of their
/// own in manifest order. The first entry, the start screen's splash (the manifests list it
/// first), is rasterised from the moment this is made, so that the start may rasterise it
/// while it does other work (the fonts need not be open yet); the others once releaseRest()
/// is called, so that on a busy machine they take none of the first frame's time. An entry
/// asked for before its turn is rasterised at once by the thread that asks.
class ArtRasters {
 public:
  /// `errors` gets one line for each SVG that cannot be read or is no SVG, at once; `report`
  /// one for each that fails to rasterise, later and on the rasterising thread.
  ArtRasters(const std::vector<ArtEntry>& entries, double density,
             std::vector<std::string>* errors, std::function<void(const std::string&)> report = {});
  ~ArtRasters();
  ArtRasters(const ArtRasters&) = delete;
  ArtRasters& operator=(const ArtRasters&) = delete;

  const std::vector<ArtEntry>& entries() const;
  /// Entry i's strip, handed over once done; the image that draws it takes it.
  const std::shared_ptr<ArtRaster>& raster(size_t i) const;
  /// Waits until entry i is rasterised (or has failed); whether it was built.
  bool wait(size_t i) const;
  /// Whether entry i is rasterised now (false while it is not, or when it failed).
  bool built(size_t i) const;
  /// Whether entry i is rasterised or has failed, without waiting.
  bool done(size_t i) const;
  /// Lets the entries after the first be rasterised.
  void releaseRest();
  /// Releases the rest and waits until every SVG has been rasterised (or has failed).
  void finish();

 private:
  /// What the rasterising thread works on. The thread holds it too, so that the art may go
  /// while an SVG is being rasterised: the app's end waits for no raster.
  struct Work;
  static void run(Work& work);
  static void rasterise(Work& work, size_t i);

  std::shared_ptr<Work> work_;
};

/// The app's art: every entry of the manifests, its SVG rasterised at its strip size times the
/// pixel density with its label drawn in, and made a texture of `renderer`; an image drawn
/// after the density changed is rasterised again at the fonts' new one. The first frame
/// waits for its splash picture alone (see ArtRasters).
class SdlArt : public Art {
 public:
  /// The art of rasters started earlier, at the density that `fonts` will have; the rest of
  /// them is rasterised once releaseRest() is called.
  SdlArt(SDL_Renderer* renderer, const SdlFonts& fonts, std::unique_ptr<ArtRasters> rasters);
  /// The art of `entries`, all rasterised from now at the fonts' density; images that cannot
  /// be built are left out (see ArtRasters for `errors` and `report`).
  SdlArt(SDL_Renderer* renderer, const SdlFonts& fonts, const std::vector<ArtEntry>& entries,
         std::vector<std::string>* errors, std::function<void(const std::string&)> report = {});
  /// The image, once its SVG has been rasterised; null when there is no such image or it
  /// could not be built.
  ImagePtr image(const std::string& name) const override;
  bool has(const std::string& name) const override { return index_.count(name) > 0; }
  void releaseRest() { rasters_->releaseRest(); }
  /// Makes the texture of the next image in manifest order whose strip is done, so that the
  /// screen that first shows it need not: for a host's idle frames. False once every image
  /// has its texture or cannot have one.
  bool prepareNext();
  /// Waits until every SVG has been rasterised (or has failed).
  void finish() { rasters_->finish(); }

 private:
  std::map<std::string, size_t> index_;
  std::vector<std::shared_ptr<ArtImage>> images_;
  size_t prepared_ = 0;  ///< images before this one have had prepareNext()'s turn
  /// Last, so that its thread has ended before the images go.
  std::unique_ptr<ArtRasters> rasters_;
};

/// The SVG source of one entry; nothing, with `error` set, when it cannot be read or is no SVG.
std::optional<std::string> readSvg(const ArtEntry& entry, std::string* error);

/// Rasterises one entry's SVG at frames * frameWidth x frameHeight units, `density` pixels a
/// unit; null with `error` set when it cannot. Needs no fonts, so that it may run on any
/// thread.
SDL_Surface* rasteriseSvg(const ArtEntry& entry, const std::string& svg, std::string* error,
                          double density = 1);

/// Where the entry's strip rasterised when the app was built is kept: next to its SVG.
std::string prerenderedPath(const ArtEntry& entry);
/// Writes `strip` (ARGB8888), rasterised from `svg`, as the entry's prerendered strip, with
/// its label drawn in from the font file `labelFont` ("": no label drawn); false with `error`
/// set when it cannot.
bool writePrerendered(const std::string& file, const std::string& svg, SDL_Surface* strip,
                      const std::string& labelFont, std::string* error);
/// The prerendered strip in `file`, when it was rasterised from this very `svg` at
/// `density` and the font file of its label, if drawn in, and the libraries that drew it have
/// not changed since; `labelFont` gets that file ("": no label drawn in). Null otherwise (no
/// file, another SVG, size, font file or library, or a short file).
SDL_Surface* readPrerendered(const std::string& file, const ArtEntry& entry,
                             const std::string& svg, double density, std::string* labelFont);

/// Draws the entry's label (which it has) at its place in every frame of `strip`, "#"
/// starting a new line, with the fonts' render faces, whose density the strip has.
void drawLabel(SDL_Surface* strip, const ArtEntry& entry, const SdlFonts& fonts);

/// The entry's SVG read and rasterised at the fonts' density, then its label drawn into every
/// frame.
SDL_Surface* rasteriseArt(const ArtEntry& entry, const SdlFonts& fonts, std::string* error);

}  // namespace tc
