/*
 * Chooses a decoder by a picture's leading bytes and holds the checks and results that the
 * decoders share. decodeJpeg() shows the order: sizeRefusal() on the header's size, reducedSize(),
 * claimMemory() before the pixels are allocated, stopReason() while rows are read, then decoded()
 * or refused(). An empty string from a check means that the decode may go on.
 */
#include "platform/net/picture_decoder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/net/picture_reducer.h"

namespace tc {

std::optional<PictureFormat> sniffPictureFormat(std::string_view bytes) {
  if (bytes.starts_with("\x89PNG\r\n\x1a\n")) return PictureFormat::png;
  if (bytes.starts_with("\xFF\xD8\xFF")) return PictureFormat::jpeg;
  if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return PictureFormat::gif;
  return std::nullopt;
}

namespace {

/// What bytes that are no picture the app decodes are, when their first bytes tell: the
/// formats that a publisher's link most often leads to instead.
std::string foundFormat(std::string_view bytes) {
  // The length is tested first because substr() throws when its start lies past the end.
  if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP")
    return "WebP";
  if (bytes.starts_with("BM")) return "BMP";
  if (bytes.starts_with("II*") || bytes.starts_with("MM\0*")) return "TIFF";
  if (bytes.size() >= 12 && bytes.substr(4, 4) == "ftyp")
    return bytes.substr(8, 4) == "avif" ? "AVIF" : "HEIF";
  // The tag may follow blanks, a comment or an XML declaration, so the first 512 bytes are
  // searched, in lower case because HTML tags may be written in either. The cast to unsigned char
  // matters: tolower() is undefined for negative values.
  std::string head(bytes.substr(0, 512));
  for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (head.find("<svg") != std::string::npos) return "SVG";
  if (head.find("<html") != std::string::npos || head.find("<!doctype html") != std::string::npos)
    return "HTML";
  return "";
}

}  // namespace

DecodeResult decodePicture(std::string_view bytes, const PictureLimits& limits) {
  const std::optional<PictureFormat> format = sniffPictureFormat(bytes);
  if (!format) {
    const std::string found = foundFormat(bytes);
    if (found == "HTML") return refused("not a PNG, JPEG or GIF picture but an HTML page");
    if (!found.empty())
      return refused("not a PNG, JPEG or GIF picture but " +
                     std::string(found == "SVG" ? "an " : "a ") + found + " picture");
    return refused("not a PNG, JPEG or GIF picture");
  }
  switch (*format) {
    case PictureFormat::png: return decodePng(bytes, limits);
    case PictureFormat::jpeg: return decodeJpeg(bytes, limits);
    case PictureFormat::gif: return decodeGif(bytes, limits);
  }
  return refused("unknown format");
}

// A side of exactly maxSide passes. Refusing zero sides here also protects reducedSize(), which
// divides by both.
std::string sizeRefusal(std::uint64_t width, std::uint64_t height, const PictureLimits& limits) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width == 0 || height == 0) return "declares an empty picture of " + size + " pixels";
  if (width > limits.maxSide || height > limits.maxSide)
    return "declares " + size + " pixels, more than " + std::to_string(limits.maxSide) +
           " per side";
  return {};
}

std::string claimMemory(const PictureLimits& limits, std::size_t work, std::size_t pixels) {
  return limits.claim ? limits.claim(work, pixels) : std::string();
}

std::string stopReason(const PictureLimits& limits) {
  // Relaxed order is enough, as no other data is read on the strength of this flag. Cancellation
  // is tested first, so it is the reason given even when the deadline has passed too.
  if (limits.cancelled && limits.cancelled->load(std::memory_order_relaxed))
    return "the app ended before it was decoded";
  if (std::chrono::steady_clock::now() > limits.deadline) return "took too long to decode";
  return {};
}

// One scale serves both sides, so the proportions hold apart from rounding. With maxPixelWidth 480
// and a height limit that does not bind, 1000 x 500 gets scale 0.48 and becomes 480 x 240.
PixelSize reducedSize(std::uint32_t width, std::uint32_t height, const PictureLimits& limits) {
  const double scale = std::min({1.0, double(limits.maxPixelWidth) / width,
                                 double(limits.maxPixelHeight) / height});
  // The reducer averages boxes of at most 256 x 256 source pixels.
  auto side = [scale](std::uint32_t v) {
    const auto s = static_cast<std::uint32_t>(std::lround(v * scale));
    // The lower bound is v / 256 rounded up, so a side of 1000 keeps at least 4 pixels even when
    // the scale asks for fewer. The upper bound keeps a side from growing.
    return std::clamp(s, (v + 255) / 256, v);
  };
  PixelSize size{std::max(1u, side(width)), std::max(1u, side(height))};
  const std::uint32_t frames = std::max(1u, limits.frames);
  // With 7 frames, a reduced width of 480 becomes 476, or 68 pixels a frame. A width that was not
  // reduced stays as it is, and one no larger than the frame count is left alone, since the
  // remainder could take it to zero.
  if (size.width < width && size.width > frames) size.width -= size.width % frames;
  return size;
}

DecodeResult refused(std::string reason) { return {std::nullopt, std::move(reason)}; }

DecodeResult decoded(std::uint32_t width, std::uint32_t height, PictureReducer& reducer) {
  // Braced initialisers run from left to right, so the sizes are read before finish() moves the
  // pixels out. The reducer can give its pixels only once.
  return {DecodedPicture{width, height, reducer.pixelWidth(), reducer.pixelHeight(),
                         reducer.finish()},
          {}};
}

}  // namespace tc
