#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace tc {

enum class PictureFormat { png, jpeg, gif };

/// What a picture's header declares, read before any decoder sees the bytes.
struct PictureHeader {
  PictureFormat format;
  std::uint32_t width = 0, height = 0;
};

/// The format by its magic bytes and the size that its header declares; nothing for bytes of
/// any other format or a header cut short. For a GIF the larger of the screen and the first
/// frame counts, since the decoder allocates for the frame.
std::optional<PictureHeader> readPictureHeader(std::string_view bytes);

}  // namespace tc
