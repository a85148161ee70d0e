#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"

namespace tc {

/// A decoded picture: the size its header declares, which is what layout and drawing use,
/// and its pixels at the reduced size, ARGB8888 row after row, not premultiplied.
struct DecodedPicture {
  std::uint32_t width = 0, height = 0;
  std::uint32_t pixelWidth = 0, pixelHeight = 0;
  std::vector<std::uint32_t> argb;
};

/// A picture load that has settled: its pixels, or nothing when it is not shown (the reason
/// has been told already). A picture whose pixels found no room among the kept ones arrives
/// with its sizes and no pixels (`argb` empty), to be decoded again when a screen draws it.
struct PictureArrival {
  std::size_t id = 0;
  std::optional<DecodedPicture> picture;
  bool opaque = false;  ///< every pixel opaque: found where it was decoded, off the frame loop
  /// The pictures' memory budget's share for these pixels, kept as a texture: given back
  /// when the last holder lets it go.
  std::shared_ptr<const void> kept;
  /// What it takes to decode the picture again was kept: its texture may give its room to
  /// other pictures and be made again through decodeAgain().
  bool again = false;
};

/// Fetches and decodes pictures off the frame loop's thread and hands on their decoded,
/// reduced pixels, which the renderer's loader makes textures of.
class PictureSource {
 public:
  virtual ~PictureSource() = default;
  /// Starts load `id` of `link`, cleaned as `settings` say once decoded.
  virtual void start(std::size_t id, const std::string& link,
                     const ImageLoadSettings& settings) = 0;
  /// The loads that settled since the last call.
  virtual std::vector<PictureArrival> take() = 0;
  /// Decodes load `id`, which arrived with `again`, once more; it settles as the first time.
  /// False, with nothing started, while the kept pixels have no room for it.
  virtual bool decodeAgain(std::size_t id) = 0;
  /// Blocks until every load started has settled.
  virtual void waitAll() = 0;
};

}  // namespace tc
