#pragma once
// Hostile pictures made byte by byte: a PNG header that declares any size, and a GIF of many
// frames.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <string>

namespace tc::test {

inline std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline std::string bigEndian(std::uint32_t v) {
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

/// A PNG chunk: length, type, data, CRC of type and data.
inline std::string pngChunk(const std::string& type, const std::string& data) {
  return bigEndian(std::uint32_t(data.size())) + type + data + bigEndian(crc32(type + data));
}

/// A PNG whose header declares `width` x `height` RGBA pixels, followed by a few bytes of
/// image data: enough for a decoder that trusts the header to try to allocate it all.
inline std::string pngDeclaring(std::uint32_t width, std::uint32_t height) {
  const std::string ihdr = bigEndian(width) + bigEndian(height) + std::string{8, 6, 0, 0, 0};
  // A zlib stream of one empty stored block: the rows are missing.
  const std::string idat{0x78, 0x01, 0x01, 0x00, 0x00, char(0xFF), char(0xFF), 0, 0, 0, 1};
  return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", idat) +
         pngChunk("IEND", "");
}

/// `png` with `count` zTXt chunks after its header, each a text of `inflated` bytes that
/// compresses to a few kilobytes: a small picture whose texts would take gigabytes.
inline std::string pngWithTexts(const std::string& png, int count, std::size_t inflated) {
  const std::string text(inflated, ' ');
  std::string packed(compressBound(uLong(text.size())), '\0');
  uLongf size = uLongf(packed.size());
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
            reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()), 9);
  packed.resize(size);
  const std::string chunk = pngChunk("zTXt", std::string("Comment\0\0", 9) + packed);
  std::string out = png.substr(0, 33);  // the signature and the header chunk
  for (int i = 0; i < count; ++i) out += chunk;
  return out + png.substr(33);
}

/// A GIF of `frames` frames of one pixel each, on a screen of one pixel.
inline std::string gifOfFrames(int frames) {
  std::string gif = "GIF89a";
  gif += std::string{1, 0, 1, 0, char(0x80), 0, 0};               // 1 x 1, 2-colour table
  gif += std::string{0, 0, 0, char(0xFF), char(0xFF), char(0xFF)};  // black, white
  gif += std::string{0x21, char(0xFF), 0x0B} + "NETSCAPE2.0" + std::string{3, 1, 0, 0, 0};
  for (int i = 0; i < frames; ++i) {
    gif += std::string{0x21, char(0xF9), 4, 0, 1, 0, 0, 0};  // 1/100 s a frame
    gif += std::string{0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0};     // the frame: 1 x 1 at 0, 0
    gif += std::string{2, 2, 0x44, 0x01, 0};                 // LZW: clear, pixel 0, end
  }
  return gif + ";";
}

}  // namespace tc::test
