// Fuzzes the picture decoders with the limits in force: each format's header, the size check
// on it and the first rows, reduced to the display's size.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/net/picture_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tc::PictureLimits limits;
  limits.maxSide = 4096;  // a side the fuzzer can reach; the check is the same at any limit
  limits.maxWorkBytes = 64u << 20;
  limits.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  const tc::DecodeResult r =
      tc::decodePicture(std::string_view(reinterpret_cast<const char*>(data), size), limits);
  if (r.picture) {
    // What a decode gives is what the loader uploads: the pixel size it states, within limits.
    const tc::DecodedPicture& p = *r.picture;
    if (p.argb.size() != std::size_t{p.pixelWidth} * p.pixelHeight || p.pixelWidth > p.width ||
        p.pixelHeight > p.height || p.width > limits.maxSide || p.height > limits.maxSide ||
        p.pixelWidth > limits.maxPixelWidth)
      __builtin_trap();
  } else if (r.refusal.empty()) {
    __builtin_trap();  // every refusal says why
  }
  return 0;
}
