/*
 * Sets up the loader's chain: the renderer's texture limits and the density become the options of
 * the fetched pictures, which share the budget and feed the textures.
 */
#include "app/picture_loader.h"

#include <cmath>

namespace tc {
namespace {

RemotePictureOptions optionsFor(SDL_Renderer* renderer, double density) {
  RemotePictureOptions o;
  // Rounded up to a whole number, so a density of 1.25 gives 2 rather than 1.
  o.pixelDensity = static_cast<int>(std::ceil(density));
  const TextureSides sides = largestTexture(renderer, kMaxTextureSide);
  o.maxPixelWidth = sides.width;
  o.maxPixelHeight = sides.height;
  return o;
}

}  // namespace

PictureLoader::PictureLoader(SDL_Renderer* renderer, double density,
                             std::unique_ptr<PictureFetch> fetch, std::size_t uploadBytesPerFrame,
                             LoadStart start)
    : budget_(static_cast<int>(std::ceil(density))),
      fetched_(optionsFor(renderer, density), budget_, std::move(fetch)),
      textures_(renderer, fetched_, uploadBytesPerFrame, start) {}

}  // namespace tc
