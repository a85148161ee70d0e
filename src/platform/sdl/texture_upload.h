#pragma once
#include <SDL.h>

#include <cstddef>

namespace tc {

/// A static ARGB8888 texture filled from pixels in memory a band of rows at a time, so that
/// a large picture goes up over a few frames instead of stalling one.
class TextureUpload {
 public:
  /// A texture of width x height pixels; failed() when the renderer cannot make it.
  TextureUpload(SDL_Renderer* renderer, int width, int height);
  /// Destroys the texture unless it was taken.
  ~TextureUpload();
  TextureUpload(TextureUpload&& other) noexcept;
  TextureUpload& operator=(TextureUpload&&) = delete;

  bool failed() const { return !texture_; }
  /// Uploads the next whole rows of `pixels`, `pitch` bytes apart, that `*budget` bytes
  /// allow, and takes their bytes off it; true once the last row is up.
  bool upload(const void* pixels, int pitch, std::size_t* budget);
  /// The filled texture, which the caller now owns.
  SDL_Texture* take();

 private:
  SDL_Texture* texture_;
  int width_, height_;
  int rows_ = 0;  ///< rows uploaded
};

}  // namespace tc
