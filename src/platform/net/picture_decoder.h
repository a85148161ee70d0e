#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/budgets.h"
#include "platform/picture_source.h"

namespace tc {

enum class PictureFormat { png, jpeg, gif };

/// The format by its magic bytes; nothing for bytes of any other format.
std::optional<PictureFormat> sniffPictureFormat(std::string_view bytes);

/// What a decode may cost, and the largest pixel size worth producing.
struct PictureLimits {
  /// The most a picture may declare per side; checked on the header that the decoder itself
  /// has just read, before any pixel memory is taken.
  std::uint32_t maxSide = kMaxPictureSide;
  /// The largest pixel size worth holding: pictures are reduced to fit, never enlarged.
  std::uint32_t maxPixelWidth = 480, maxPixelHeight = kMaxTextureSide;
  /// The decoded width is a whole number of frames, so that frames stay equal.
  std::uint32_t frames = 1;
  /// Progressive JPEG scans decoded before the picture is given up.
  int maxScans = 32;
  /// The most working memory libjpeg may take for one picture (a progressive JPEG's
  /// coefficients), in bytes.
  std::size_t maxWorkBytes = kPictureDecodeBytes;
  /// Asked once the picture's size is known, before the decode takes its memory: `work`
  /// bytes of working memory and `pixels` bytes of decoded pixels. Gives why they cannot be
  /// had (the picture is then refused), after waiting for them as long as it must; empty
  /// once they are the decode's. Unset: the decode asks no one.
  std::function<std::string(std::size_t work, std::size_t pixels)> claim;
  /// The decode gives up once this passes, or once `cancelled` turns true.
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
  const std::atomic<bool>* cancelled = nullptr;
};

/// A picture, or the reason that it is not shown.
struct DecodeResult {
  std::optional<DecodedPicture> picture;
  std::string refusal;
};

/// Decodes PNG, JPEG or GIF (picked by the magic bytes) with the format's own library, row by
/// row, reducing on the way to the size that `limits` allows. For a GIF the first frame is
/// shown on the logical screen.
DecodeResult decodePicture(std::string_view bytes, const PictureLimits& limits);

// ---- Shared by the decoders of the three formats. ----

DecodeResult decodePng(std::string_view bytes, const PictureLimits& limits);
DecodeResult decodeJpeg(std::string_view bytes, const PictureLimits& limits);
DecodeResult decodeGif(std::string_view bytes, const PictureLimits& limits);

/// Why a declared width x height is refused; empty when it is within the limits.
std::string sizeRefusal(std::uint64_t width, std::uint64_t height, const PictureLimits& limits);

/// What claim() says for `work` and `pixels` bytes; empty without a claim.
std::string claimMemory(const PictureLimits& limits, std::size_t work, std::size_t pixels);

/// Why a decode must stop now (over time, cancelled); empty while it may go on.
std::string stopReason(const PictureLimits& limits);

struct PixelSize {
  std::uint32_t width = 0, height = 0;
};

/// The pixel size that a width x height picture is decoded to.
PixelSize reducedSize(std::uint32_t width, std::uint32_t height, const PictureLimits& limits);

DecodeResult refused(std::string reason);

class PictureReducer;

/// The picture whose header declares width x height, its pixels what `reducer` made of the
/// rows it was given.
DecodeResult decoded(std::uint32_t width, std::uint32_t height, PictureReducer& reducer);

}  // namespace tc
