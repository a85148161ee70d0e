#pragma once
#include <cstdint>
#include <string>

namespace tc {

/// A 24-bit RGB colour.
struct Color {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

/// The colour as one number, 0xRRGGBB.
constexpr std::uint32_t packedRgb(Color c) {
  return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

inline constexpr Color kWhite{0xFF, 0xFF, 0xFF};
inline constexpr Color kBlack{0x00, 0x00, 0x00};
inline constexpr Color kYellow{0xFF, 0xFF, 0x00};
inline constexpr Color kLime{0x00, 0xFF, 0x00};
inline constexpr Color kGreen{0x00, 0x80, 0x00};
inline constexpr Color kRed{0xFF, 0x00, 0x00};

/// "#RRGGBB", as the draw trace writes colours.
std::string toHex(Color c);

}  // namespace tc
