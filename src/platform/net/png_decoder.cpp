// PNG pictures through libpng, row by row into the reducer.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <optional>

#include "platform/budgets.h"
#include "platform/net/picture_decoder.h"
#include "platform/net/picture_reducer.h"

namespace tc {
namespace {

/// Everything a decode touches, owned outside the function that calls setjmp, so that a jump
/// back from libpng leaves it intact.
struct PngDecode {
  std::string_view bytes;
  std::size_t at = 0;
  const PictureLimits* limits = nullptr;
  std::string error;
  std::uint32_t width = 0, height = 0;
  PixelSize size;
  std::optional<PictureReducer> reducer;
  std::vector<std::uint8_t> row;
  png_structp png = nullptr;
  png_infop info = nullptr;

  ~PngDecode() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

PngDecode& decodeOf(png_structp png) { return *static_cast<PngDecode*>(png_get_io_ptr(png)); }

void onError(png_structp png, png_const_charp message) {
  static_cast<PngDecode*>(png_get_error_ptr(png))->error = message;
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void checkStop(PngDecode& d);

/// Hands libpng the next bytes; the decode's time bound holds here too, inside the reading of
/// chunks, and not only between rows.
void readBytes(png_structp png, png_bytep out, png_size_t n) {
  PngDecode& d = decodeOf(png);
  checkStop(d);
  if (n > d.bytes.size() - d.at) png_error(png, "the picture is cut short");
  std::copy_n(d.bytes.data() + d.at, n, out);
  d.at += n;
}

/// Stops the decode when it is over time or cancelled, by the jump that libpng's own errors
/// take.
void checkStop(PngDecode& d) {
  d.error = stopReason(*d.limits);
  if (!d.error.empty()) png_longjmp(d.png, 1);
}

/// The ancillary chunks that libpng knows and drawing does not use: skipped unread, with
/// every chunk it does not know, so that texts, profiles and the like cost neither memory nor
/// time. Drawing reads the header, the palette, its transparency and the image data.
constexpr png_byte kSkippedChunks[] =
    "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0"
    "sTER\0tEXt\0tIME\0zTXt";

void skipChunksDrawingNeedsNot(png_structp png) {
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks,
                              static_cast<int>(sizeof kSkippedChunks / 5));
  png_set_chunk_cache_max(png, 1);  // none of the chunks it would store is kept
  png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
}

/// Asks for 8-bit RGBA rows whatever the picture's own layout.
void requestRgba(png_structp png, png_infop info) {
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
}

/// Reads the rows of every pass: an interlaced picture comes in seven passes, each a sparse
/// grid of the picture's pixels.
void readRows(PngDecode& d, bool interlaced) {
  const int passes = interlaced ? 7 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const std::uint32_t cols = interlaced ? PNG_PASS_COLS(d.width, pass) : d.width;
    const std::uint32_t rows = interlaced ? PNG_PASS_ROWS(d.height, pass) : d.height;
    if (cols == 0 || rows == 0) continue;  // libpng skips empty passes too
    const std::uint32_t x0 = interlaced ? PNG_PASS_START_COL(pass) : 0;
    const std::uint32_t dx = interlaced ? PNG_PASS_COL_OFFSET(pass) : 1;
    const std::uint32_t y0 = interlaced ? PNG_PASS_START_ROW(pass) : 0;
    const std::uint32_t dy = interlaced ? PNG_PASS_ROW_OFFSET(pass) : 1;
    for (std::uint32_t r = 0; r < rows; ++r) {
      checkStop(d);
      png_read_row(d.png, d.row.data(), nullptr);
      d.reducer->addRow(y0 + r * dy, d.row.data(), cols, x0, dx);
    }
  }
}

/// The decode proper; false with d.error set when libpng gave up or the size is refused.
bool run(PngDecode& d) {
  if (setjmp(png_jmpbuf(d.png))) return false;
  png_set_read_fn(d.png, &d, readBytes);
  skipChunksDrawingNeedsNot(d.png);
  png_set_user_limits(d.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);  // the limits are ours, below
  png_read_info(d.png, d.info);
  d.width = png_get_image_width(d.png, d.info);
  d.height = png_get_image_height(d.png, d.info);
  d.error = sizeRefusal(d.width, d.height, *d.limits);
  if (!d.error.empty()) return false;
  const bool interlaced = png_get_interlace_type(d.png, d.info) == PNG_INTERLACE_ADAM7;
  const auto rows = interlaced ? PictureReducer::Rows::anyOrder : PictureReducer::Rows::inOrder;
  requestRgba(d.png, d.info);
  d.size = reducedSize(d.width, d.height, *d.limits);
  // libpng holds two rows of up to 8 bytes a pixel and its inflater's window; ours is RGBA.
  const std::size_t work =
      PictureReducer::workBytes(d.width, d.height, d.size.width, d.size.height, rows) +
      std::size_t{20} * d.width + (64u << 10);
  d.error = claimMemory(*d.limits, work, PictureReducer::pixelBytes(d.size.width, d.size.height));
  if (!d.error.empty()) return false;
  d.reducer.emplace(d.width, d.height, d.size.width, d.size.height, rows);
  d.row.resize(std::size_t{4} * d.width);
  readRows(d, interlaced);
  return true;
}

}  // namespace

DecodeResult decodePng(std::string_view bytes, const PictureLimits& limits) {
  PngDecode d;
  d.bytes = bytes;
  d.limits = &limits;
  d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, onError, onWarning);
  if (d.png) d.info = png_create_info_struct(d.png);
  if (!d.info) return refused("out of memory");
  if (!run(d)) return refused(d.error);
  return decoded(d.width, d.height, *d.reducer);
}

}  // namespace tc
