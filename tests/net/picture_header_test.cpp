// What a picture's first bytes and its declared size decide before any pixel is decoded.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/net/picture_decoder.h"

namespace tc {
namespace {

TEST(PictureHeader, FormatByItsMagicBytes) {
  using F = std::optional<PictureFormat>;
  // The PNG header with zero bytes needs its explicit length of 16, because a string built from a
  // plain literal ends at the first NUL. For the same reason the GIF89a case holds seven bytes,
  // not eight.
  const std::pair<std::string, F> cases[] = {
      {"\x89PNG\r\n\x1a\n", PictureFormat::png},
      {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), PictureFormat::png},
      {"\x89PNG\r\n\x1a", std::nullopt},  // one byte short of the signature
      {"\x89PNG\n\x1a\n", std::nullopt},  // line ends turned by a text transfer
      {"\xFF\xD8\xFF\xE0", PictureFormat::jpeg},
      {"\xFF\xD8\xFF", PictureFormat::jpeg},
      {"\xFF\xD8", std::nullopt},
      {"\xFF\xD9\xFF", std::nullopt},
      {"GIF87a", PictureFormat::gif},
      {"GIF89a\x03\x00", PictureFormat::gif},
      {"GIF88a", std::nullopt},
      {"gif89a", std::nullopt},
      {"GIF8", std::nullopt},
      {"<html><body>404</body></html>", std::nullopt},
      {"\xEF\xBB\xBF\x89PNG\r\n\x1a\n", std::nullopt},  // nothing may stand before the magic
      {"", std::nullopt},
  };
  // PrintToString escapes unprintable bytes, so a failing case can be told apart in the output.
  for (const auto& [bytes, format] : cases)
    EXPECT_EQ(sniffPictureFormat(bytes), format) << testing::PrintToString(bytes);
}

// An empty string means that the size is accepted. Both sides are tried at the limit and one above
// it, and a zero side gets its own message.
TEST(PictureHeader, DeclaredSizesWithinTheLimits) {
  PictureLimits small;
  small.maxSide = 100;
  struct Case {
    // Held in 64 bits so that 1 << 32 arrives whole; cut to 32 bits it would be 0 and be reported
    // as an empty picture.
    std::uint64_t width, height;
    // A reference, so the limits must be named objects that outlive the table.
    const PictureLimits& limits;
    std::string refusal;
  };
  const PictureLimits standard;
  const Case cases[] = {
      {1, 1, standard, ""},
      {16384, 16384, standard, ""},
      {16385, 1, standard, "declares 16385 x 1 pixels, more than 16384 per side"},
      {1, 16385, standard, "declares 1 x 16385 pixels, more than 16384 per side"},
      {0, 10, standard, "declares an empty picture of 0 x 10 pixels"},
      {10, 0, standard, "declares an empty picture of 10 x 0 pixels"},
      {1ull << 32, 1, standard, "declares 4294967296 x 1 pixels, more than 16384 per side"},
      {100, 100, small, ""},
      {101, 100, small, "declares 101 x 100 pixels, more than 100 per side"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sizeRefusal(c.width, c.height, c.limits), c.refusal) << c.width << " x " << c.height;
}

}  // namespace
}  // namespace tc
