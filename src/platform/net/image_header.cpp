/*
 * Chooses a reader by the leading magic bytes and takes the declared size from the header without
 * decoding pixels. Each reader tests the length before it reads a field, because the byte helpers
 * do no bounds checks of their own. Bytes that end before the size give nothing.
 */
#include "platform/net/image_header.h"

#include <algorithm>

namespace tc {
namespace {

std::uint32_t bigEndian(std::string_view b, size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

std::uint32_t littleEndian16(std::string_view b, size_t at) {
  return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

std::optional<PictureHeader> readPng(std::string_view b) {
  // 24 bytes reach the end of the height: signature 8, chunk length 4, type 4, width 4, height 4.
  if (b.size() < 24 || b.substr(12, 4) != "IHDR") return std::nullopt;
  return PictureHeader{PictureFormat::png, bigEndian(b, 16, 4), bigEndian(b, 20, 4)};
}

// 0xC4, 0xC8 and 0xCC lie in the range but start no frame: Huffman tables, a reserved code and
// arithmetic coding settings.
bool isJpegFrameMarker(unsigned char m) {
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

/// Walks the marker segments up to the first frame header, which holds the size.
std::optional<PictureHeader> readJpeg(std::string_view b) {
  size_t at = 2;
  while (at + 4 <= b.size()) {
    if (static_cast<unsigned char>(b[at]) != 0xFF) return std::nullopt;
    const auto marker = static_cast<unsigned char>(b[at + 1]);
    if (marker == 0xFF) {  // fill byte
      // Moves one byte only, since the second 0xFF may itself begin the marker.
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a length
      at += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // data before any frame
    const size_t length = bigEndian(b, at + 2, 2);
    if (isJpegFrameMarker(marker)) {
      // The 7 bytes are the length field 2, precision 1, height 2 and width 2; height comes first.
      if (length < 7 || at + 9 > b.size()) return std::nullopt;
      return PictureHeader{PictureFormat::jpeg, bigEndian(b, at + 7, 2), bigEndian(b, at + 5, 2)};
    }
    if (length < 2) return std::nullopt;
    // The length counts its own two bytes but not the marker: 16 moves on by 18.
    at += 2 + length;
  }
  return std::nullopt;
}

/// The logical screen, then the blocks up to the first image descriptor.
std::optional<PictureHeader> readGif(std::string_view b) {
  if (b.size() < 13) return std::nullopt;
  PictureHeader h{PictureFormat::gif, littleEndian16(b, 6), littleEndian16(b, 8)};
  const auto packed = static_cast<unsigned char>(b[10]);
  size_t at = 13;
  // Skips the global colour table, three bytes a colour: low bits of 7 give 3 << 8 = 768 bytes.
  if (packed & 0x80) at += 3u << ((packed & 7) + 1);
  while (at < b.size()) {
    const auto block = static_cast<unsigned char>(b[at]);
    if (block == 0x2C) {
      if (at + 9 > b.size()) return std::nullopt;
      h.width = std::max(h.width, littleEndian16(b, at + 5));
      h.height = std::max(h.height, littleEndian16(b, at + 7));
      return h;
    }
    if (block != 0x21) return std::nullopt;
    at += 2;  // introducer and label, then sub-blocks up to an empty one
    while (at < b.size() && b[at] != 0) at += 1 + static_cast<unsigned char>(b[at]);
    // Steps over the empty sub-block; a cut-off block leaves `at` past the end, which stops the
    // outer loop.
    ++at;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> readPictureHeader(std::string_view bytes) {
  if (bytes.starts_with("\x89PNG\r\n\x1a\n")) return readPng(bytes);
  if (bytes.starts_with("\xFF\xD8")) return readJpeg(bytes);
  if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return readGif(bytes);
  return std::nullopt;
}

}  // namespace tc
