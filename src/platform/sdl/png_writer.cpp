#include "platform/sdl/png_writer.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace tc {
namespace {

/// Everything the write touches, owned outside the function that calls setjmp, so that a
/// jump back from libpng leaves it intact.
struct PngWrite {
  std::FILE* out = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::string error;

  ~PngWrite() {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (out) std::fclose(out);
  }
};

void onError(png_structp png, png_const_charp message) {
  static_cast<PngWrite*>(png_get_error_ptr(png))->error = message;
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

/// The rows of `picture` into the started write; false when libpng failed.
bool writeRows(PngWrite& w, const SDL_Surface& picture) {
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_init_io(w.png, w.out);
  png_set_compression_level(w.png, 1);
  png_set_filter(w.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(picture.w),
               static_cast<png_uint_32>(picture.h), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(w.png, w.info);
  // ARGB8888 lies in memory as B, G, R, A on a little-endian machine, A, R, G, B on others.
  if (SDL_BYTEORDER == SDL_LIL_ENDIAN)
    png_set_bgr(w.png);
  else
    png_set_swap_alpha(w.png);
  const auto* pixels = static_cast<const png_byte*>(picture.pixels);
  for (int y = 0; y < picture.h; ++y)
    png_write_row(w.png, pixels + static_cast<std::ptrdiff_t>(y) * picture.pitch);
  png_write_end(w.png, w.info);
  return true;
}

}  // namespace

Status writePng(const SDL_Surface& picture, const std::string& file) {
  PngWrite w;
  if (picture.format->format != SDL_PIXELFORMAT_ARGB8888)
    return Failure{"cannot write " + file + ": not an ARGB8888 picture"};
  w.out = std::fopen(file.c_str(), "wb");
  if (!w.out) return Failure{"cannot write " + file + ": " + std::strerror(errno)};
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w, onError, onWarning);
  w.info = w.png ? png_create_info_struct(w.png) : nullptr;
  const bool written = w.info && writeRows(w, picture);
  // A full disk shows when the last bytes are flushed.
  const bool closed = std::fclose(w.out) == 0;
  w.out = nullptr;
  if (written && closed) return {};
  return Failure{"cannot write " + file + ": " +
                 (!w.error.empty() ? w.error : written ? std::strerror(errno) : "out of memory")};
}

}  // namespace tc
