/*
 * Fills a texture from the top down over as many calls as the caller's byte budget requires, and
 * owns it until take() hands it over.
 */
#include "platform/sdl/texture_upload.h"

#include <algorithm>
#include <utility>

namespace tc {

TextureUpload::TextureUpload(SDL_Renderer* renderer, int width, int height)
    : texture_(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                 width, height)),
      width_(width),
      height_(height) {}

TextureUpload::~TextureUpload() {
  if (texture_) SDL_DestroyTexture(texture_);
}

TextureUpload::TextureUpload(TextureUpload&& other) noexcept
    : texture_(std::exchange(other.texture_, nullptr)),
      width_(other.width_),
      height_(other.height_),
      rows_(other.rows_) {}

bool TextureUpload::upload(const void* pixels, int pitch, std::size_t* budget) {
  const std::size_t rowBytes = std::size_t{4} * width_;
  // Only whole rows are sent: at 100 pixels wide a row is 400 bytes, so a budget of 1000 sends two
  // and leaves 200.
  const int rows = static_cast<int>(std::min<std::size_t>(height_ - rows_, *budget / rowBytes));
  if (rows > 0) {
    const SDL_Rect band{0, rows_, width_, rows};
    SDL_UpdateTexture(texture_, &band, static_cast<const Uint8*>(pixels) + rows_ * pitch, pitch);
    rows_ += rows;
    *budget -= rows * rowBytes;
  }
  return rows_ == height_;
}

// The null left behind keeps the destructor off the caller's texture.
SDL_Texture* TextureUpload::take() { return std::exchange(texture_, nullptr); }

}  // namespace tc
