// JPEG pictures through libjpeg-turbo: scaled DCT decoding to the smallest size at or above
// the wanted one, then the reducer for the rest.
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <optional>

#include "platform/net/picture_decoder.h"
#include "platform/net/picture_reducer.h"

namespace tc {
namespace {

/// Everything a decode touches, owned outside the function that calls setjmp, so that a jump
/// back from libjpeg leaves it intact.
struct JpegDecode {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr errors{};
  jpeg_progress_mgr progress{};
  std::jmp_buf jump;
  bool created = false;
  const PictureLimits* limits = nullptr;
  std::string error;
  std::uint32_t width = 0, height = 0;
  PixelSize size;
  bool cmyk = false;
  std::optional<PictureReducer> reducer;
  std::vector<std::uint8_t> row;

  ~JpegDecode() {
    if (created) jpeg_destroy_decompress(&cinfo);
  }
};

JpegDecode& decodeOf(j_common_ptr c) { return *static_cast<JpegDecode*>(c->client_data); }

[[noreturn]] void stop(JpegDecode& d) { std::longjmp(d.jump, 1); }

void onError(j_common_ptr c) {
  JpegDecode& d = decodeOf(c);
  if (c->err->msg_code == JERR_NO_BACKING_STORE) {  // the working memory ran out
    d.error = "needs more than " + std::to_string(d.limits->maxWorkBytes >> 20) +
              " MiB to decode (a progressive JPEG of " + std::to_string(d.width) + " x " +
              std::to_string(d.height) + " pixels)";
    stop(d);
  }
  char message[JMSG_LENGTH_MAX];
  c->err->format_message(c, message);
  d.error = message;
  stop(d);
}

/// libjpeg calls this while it works, also between the scans of a progressive picture, which
/// may each cost a pass over the whole picture.
void onProgress(j_common_ptr c) {
  JpegDecode& d = decodeOf(c);
  if (reinterpret_cast<j_decompress_ptr>(c)->input_scan_number > d.limits->maxScans) {
    d.error = "more than " + std::to_string(d.limits->maxScans) + " progressive scans";
    stop(d);
  }
  d.error = stopReason(*d.limits);
  if (!d.error.empty()) stop(d);
}

/// Warnings about odd bytes let the picture show, as other viewers do; a picture whose data
/// ends before its last block does not, as with the other formats.
void onMessage(j_common_ptr c, int level) {
  const int code = c->err->msg_code;
  if (level >= 0 || (code != JWRN_JPEG_EOF && code != JWRN_HIT_MARKER)) return;
  decodeOf(c).error = "the picture is cut short";
  stop(decodeOf(c));
}

void ignoreOutput(j_common_ptr) {}

/// The smallest scaled DCT size, in eighths, that is still at least the wanted size.
unsigned eighths(const JpegDecode& d) {
  unsigned n = 1;
  while (n < 8 && ((std::uint64_t{d.width} * n + 7) / 8 < d.size.width ||
                   (std::uint64_t{d.height} * n + 7) / 8 < d.size.height))
    ++n;
  return n;
}

/// Adobe's inverted CMYK, as such pictures are stored, to RGBA in place.
void cmykToRgba(std::uint8_t* p, std::uint32_t count) {
  for (std::uint32_t i = 0; i < count; ++i, p += 4) {
    const unsigned k = p[3];
    p[0] = static_cast<std::uint8_t>(p[0] * k / 255);
    p[1] = static_cast<std::uint8_t>(p[1] * k / 255);
    p[2] = static_cast<std::uint8_t>(p[2] * k / 255);
    p[3] = 255;
  }
}

void configure(JpegDecode& d) {
  d.cinfo.scale_num = eighths(d);
  d.cinfo.scale_denom = 8;
  d.cmyk = d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK;
  d.cinfo.out_color_space = d.cmyk ? JCS_CMYK : JCS_EXT_RGBA;
}

/// What libjpeg works in for the picture as configured: a progressive picture's coefficients,
/// 128 bytes a block of each component, and some rows of samples of each.
std::size_t workBytes(JpegDecode& d) {
  std::size_t bytes = (256u << 10) + std::size_t{4} * d.cinfo.output_width;  // and our row
  for (int c = 0; c < d.cinfo.num_components; ++c) {
    const jpeg_component_info& comp = d.cinfo.comp_info[c];
    bytes += std::size_t{2} * 16 * d.cinfo.output_width;
    if (jpeg_has_multiple_scans(&d.cinfo))
      bytes += std::size_t{128} * comp.width_in_blocks * comp.height_in_blocks;
  }
  return bytes;
}

/// The decode proper; false with d.error set when libjpeg gave up or the size is refused.
bool run(JpegDecode& d, std::string_view bytes) {
  if (setjmp(d.jump)) return false;
  jpeg_create_decompress(&d.cinfo);  // keeps err and client_data
  d.created = true;
  d.cinfo.mem->max_memory_to_use = static_cast<long>(d.limits->maxWorkBytes);
  d.cinfo.progress = &d.progress;
  jpeg_mem_src(&d.cinfo, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&d.cinfo, TRUE);
  d.width = d.cinfo.image_width;
  d.height = d.cinfo.image_height;
  d.error = sizeRefusal(d.width, d.height, *d.limits);
  if (!d.error.empty()) return false;
  d.size = reducedSize(d.width, d.height, *d.limits);
  configure(d);
  jpeg_calc_output_dimensions(&d.cinfo);
  const std::uint32_t w = d.cinfo.output_width, h = d.cinfo.output_height;
  const std::uint32_t pw = std::min(d.size.width, w), ph = std::min(d.size.height, h);
  d.error = claimMemory(*d.limits, workBytes(d) +
                        PictureReducer::workBytes(w, h, pw, ph, PictureReducer::Rows::inOrder),
                        PictureReducer::pixelBytes(pw, ph));
  if (!d.error.empty()) return false;
  jpeg_start_decompress(&d.cinfo);
  d.reducer.emplace(w, h, pw, ph, PictureReducer::Rows::inOrder);
  d.row.resize(std::size_t{4} * w);
  while (d.cinfo.output_scanline < h) {
    onProgress(reinterpret_cast<j_common_ptr>(&d.cinfo));
    const std::uint32_t y = d.cinfo.output_scanline;
    JSAMPROW row = d.row.data();
    if (jpeg_read_scanlines(&d.cinfo, &row, 1) != 1) break;
    if (d.cmyk) cmykToRgba(d.row.data(), w);
    d.reducer->addRow(y, d.row.data(), w);
  }
  return true;
}

}  // namespace

DecodeResult decodeJpeg(std::string_view bytes, const PictureLimits& limits) {
  JpegDecode d;
  d.limits = &limits;
  d.cinfo.client_data = &d;
  d.cinfo.err = jpeg_std_error(&d.errors);
  d.errors.error_exit = onError;
  d.errors.emit_message = onMessage;
  d.errors.output_message = ignoreOutput;
  d.progress.progress_monitor = onProgress;
  if (!run(d, bytes)) return refused(d.error);
  return decoded(d.width, d.height, *d.reducer);
}

}  // namespace tc
