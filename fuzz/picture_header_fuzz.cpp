// Fuzzes the check that every downloaded picture passes before a decoder sees it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/net/image_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto header =
      tc::readPictureHeader(std::string_view(reinterpret_cast<const char*>(data), size));
  if (header) {
    // The declared size is read from at most the header's bytes: it must not depend on
    // anything past the input.
    volatile std::uint64_t area = std::uint64_t{header->width} * header->height;
    (void)area;
  }
  return 0;
}
