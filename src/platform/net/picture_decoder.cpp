/*
 * Picks a decoder by a picture's first bytes and holds the rules that the JPEG and PNG decoders
 * share. Each passes its header's size to sizeRefusal before reducedSize, which divides by both
 * sides and so needs them above zero. stopReason is then polled between rows, and refused or
 * decoded wraps the outcome.
 */
#include "platform/net/picture_decoder.h"

#include <algorithm>
#include <cmath>

#include "platform/net/picture_reducer.h"

namespace tc {

std::optional<PictureFormat> sniffPictureFormat(std::string_view bytes) {
  if (bytes.starts_with("\x89PNG\r\n\x1a\n")) return PictureFormat::png;
  if (bytes.starts_with("\xFF\xD8\xFF")) return PictureFormat::jpeg;
  if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return PictureFormat::gif;
  return std::nullopt;
}

DecodeResult decodePicture(std::string_view bytes, const PictureLimits& limits) {
  const std::optional<PictureFormat> format = sniffPictureFormat(bytes);
  if (!format) return refused("not a PNG, JPEG or GIF picture");
  switch (*format) {
    case PictureFormat::png: return decodePng(bytes, limits);
    case PictureFormat::jpeg: return decodeJpeg(bytes, limits);
    case PictureFormat::gif: return decodeGif(bytes, limits);
  }
  return refused("unknown format");
}

std::string sizeRefusal(std::uint64_t width, std::uint64_t height, const PictureLimits& limits) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width == 0 || height == 0) return "declares an empty picture of " + size + " pixels";
  if (width > limits.maxSide || height > limits.maxSide)
    return "declares " + size + " pixels, more than " + std::to_string(limits.maxSide) +
           " per side";
  return {};
}

std::string stopReason(const PictureLimits& limits) {
  // Relaxed order is enough, since no other data is read on the strength of this flag.
  if (limits.cancelled && limits.cancelled->load(std::memory_order_relaxed))
    return "the app ended before it was decoded";
  if (std::chrono::steady_clock::now() > limits.deadline) return "took too long to decode";
  return {};
}

PixelSize reducedSize(std::uint32_t width, std::uint32_t height, const PictureLimits& limits) {
  // One scale for both sides keeps the proportions, and the 1.0 prevents enlarging. With a width
  // limit of 480 and no tighter height limit, 1920 x 1080 gets 0.25 and becomes 480 x 270.
  const double scale = std::min({1.0, double(limits.maxPixelWidth) / width,
                                 double(limits.maxPixelHeight) / height});
  // The reducer averages boxes of at most 256 x 256 source pixels.
  auto side = [scale](std::uint32_t v) {
    const auto s = static_cast<std::uint32_t>(std::lround(v * scale));
    // The lower bound is v / 256 rounded up, so 1000 gives at least 4. It wins over the limits
    // when they ask for a stronger reduction.
    return std::clamp(s, (v + 255) / 256, v);
  };
  PixelSize size{std::max(1u, side(width)), std::max(1u, side(height))};
  const std::uint32_t frames = std::max(1u, limits.frames);
  // Only a reduced width is trimmed: 480 with 7 frames loses 4 and becomes 476, 68 per frame. An
  // unreduced picture keeps its own width.
  if (size.width < width && size.width > frames) size.width -= size.width % frames;
  return size;
}

DecodeResult refused(std::string reason) { return {std::nullopt, std::move(reason)}; }

DecodeResult decoded(std::uint32_t width, std::uint32_t height, PictureReducer& reducer) {
  return {DecodedPicture{width, height, reducer.pixelWidth(), reducer.pixelHeight(),
                         reducer.finish()},
          {}};
}

}  // namespace tc
