/*
 * Feeds decodePicture with pictures built in memory and checks both outcomes of a DecodeResult: a
 * picture with its declared size, reduced size and ARGB pixels, or a refusal text that gives the
 * reason. Further tests call reducedSize, which picks the pixel size under the PictureLimits, and
 * PictureReducer, which averages source rows into boxes, on their own. Three of the tests walk a
 * table of cases, where SCOPED_TRACE names the failing row. The tests share no state, so their
 * order does not matter.
 */
#include "platform/net/picture_decoder.h"

#include <gtest/gtest.h>

#include "fault/pictures.h"
#include "platform/net/picture_reducer.h"
#include "support/picture_bytes.h"

namespace tc {
namespace {

using test::Rgba;

/// The pixel at (x, y) of a decoded picture, as RGBA.
Rgba pixelAt(const DecodedPicture& p, std::uint32_t x, std::uint32_t y) {
  // Rows are pixelWidth apart, the reduced width and not the declared one: for 4000 x 300 shown as
  // 480 x 36, pixel (0, 1) is at index 480. Widening y first keeps the product out of 32-bit
  // arithmetic.
  const std::uint32_t v = p.argb[std::size_t{y} * p.pixelWidth + x];
  // Alpha sits in the top byte and blue in the lowest, so 0xFFFF7F7F becomes {255, 127, 127, 255}.
  return {std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v), std::uint8_t(v >> 24)};
}

void expectNear(const Rgba& got, const Rgba& want, int tolerance) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "channel " << i;
}

TEST(PictureDecoder, EachLayoutArrivesAtItsSizeReducedToTheDisplay) {
  using test::encodeJpeg;
  using test::encodePng;
  using test::halves;
  struct Case {
    const char* what;
    std::string bytes;
    std::uint32_t width, height, pixelWidth, pixelHeight;
    int tolerance;  // JPEG's own loss
  };
  // Under the default limits 4000 x 300 comes down to 480 wide and 300 * 480 / 4000 = 36 high,
  // while 480 x 9000 already fits and keeps its full height. The PNG and GIF rows have tolerance 0
  // because those formats lose nothing.
  const std::vector<Case> cases = {
      {"PNG", encodePng(30, 20, halves(30)), 30, 20, 30, 20, 0},
      {"interlaced PNG", encodePng(37, 23, halves(37), {.interlaced = true}), 37, 23, 37, 23, 0},
      {"wide PNG", encodePng(4000, 300, halves(4000)), 4000, 300, 480, 36, 0},
      {"wide interlaced PNG", encodePng(4000, 300, halves(4000), {.interlaced = true}), 4000,
       300, 480, 36, 0},
      {"tall chart", encodePng(480, 9000, halves(480)), 480, 9000, 480, 9000, 0},
      {"JPEG", encodeJpeg(16, 8, halves(16)), 16, 8, 16, 8, 40},
      {"photo-sized JPEG", encodeJpeg(1920, 1080, halves(1920)), 1920, 1080, 480, 270, 12},
      {"progressive JPEG", encodeJpeg(1920, 1080, halves(1920), {.progressive = true}), 1920,
       1080, 480, 270, 12},
      {"GIF", test::gif(), 3, 2, 3, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodeResult r = decodePicture(c.bytes, {});
    // A refusal ends the whole test here, since the lines below dereference the picture.
    ASSERT_TRUE(r.picture) << r.refusal;
    const DecodedPicture& p = *r.picture;
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    EXPECT_EQ(p.pixelWidth, c.pixelWidth);
    EXPECT_EQ(p.pixelHeight, c.pixelHeight);
    // pixelAt does no bounds check, so the buffer's size has to be proved before any pixel is
    // read.
    ASSERT_EQ(p.argb.size(), std::size_t{p.pixelWidth} * p.pixelHeight);
    // The GIF has no two halves to compare, and with its 3 columns the sum 3 / 2 - 2 below would
    // wrap round in unsigned arithmetic, so its pass must end here.
    if (c.bytes.starts_with("GIF")) {
      expectNear(pixelAt(p, 2, 1), {0, 255, 0, 255}, 0);  // colour 0 of the palette
      continue;
    }
    // Each half keeps its colour, up to the column where they meet, top to bottom.
    for (std::uint32_t y : {0u, p.pixelHeight - 1}) {
      expectNear(pixelAt(p, 0, y), {255, 255, 0, 255}, c.tolerance);
      // The columns beside the seam stay unchecked, as JPEG loss can mix the two colours there: at
      // 480 wide the checks fall on 238 and 241, at 16 wide on 6 and 9.
      expectNear(pixelAt(p, p.pixelWidth / 2 - 2, y), {255, 255, 0, 255}, c.tolerance);
      expectNear(pixelAt(p, p.pixelWidth / 2 + 1, y), {0, 255, 0, 255}, c.tolerance);
      expectNear(pixelAt(p, p.pixelWidth - 1, y), {0, 255, 0, 255}, c.tolerance);
    }
  }
}

TEST(PictureDecoder, RefusedPicturesSayWhyBeforeTakingTheirPixels) {
  const std::string png = test::encodePng(40, 40, test::halves(40));
  const std::string jpeg = test::encodeJpeg(64, 64, test::halves(64));
  std::string hugeJpeg = jpeg;
  // In a JPEG frame header the marker, length and precision take 5 bytes; then come height and
  // width as 2 big-endian bytes each, and 0xEA60 is 60000. The rest still holds the 64 x 64
  // picture, so only the declared size changes.
  hugeJpeg.replace(hugeJpeg.find("\xFF\xC0") + 5, 4, "\xEA\x60\xEA\x60");  // 60000 x 60000
  const std::atomic<bool> ended = true;
  // Each of these differs from the defaults in one field, which ties a refusal to that limit. The
  // first keeps a pointer to ended, which must therefore outlive the decodes below.
  PictureLimits cancelled, late, littleMemory;
  littleMemory.maxWorkBytes = 1u << 20;
  cancelled.cancelled = &ended;
  late.deadline = std::chrono::steady_clock::now();
  struct Case {
    const char* what;
    std::string bytes;
    std::string reason;  // a part of the reason given
    PictureLimits limits = {};
  };
  // The last two rows pass a good PNG, so only their limits can refuse it. 16385 is one past the
  // side limit. The WebP row states its length of 16 because its bytes contain zeros that would
  // end a plain C string.
  const std::vector<Case> cases = {
      {"JPEG hiding its size", test::jpegHidingItsSize(), "cut short"},
      {"GIF hiding its size", test::gifHidingItsSize(), "GIF"},
      {"PNG of 60000 x 60000", test::pngDeclaring(60000, 60000), "60000 x 60000 pixels, more than 16384 per side"},
      {"PNG one pixel too wide", test::pngDeclaring(16385, 1), "more than 16384 per side"},
      {"PNG of 0 x 0", test::pngDeclaring(0, 0), "IHDR"},
      {"JPEG of 60000 x 60000", hugeJpeg, "more than 16384 per side"},
      {"GIF frame of 65535 x 65535", test::gif(65535, 65535), "more than 16384 per side"},
      {"PNG cut short", png.substr(0, png.size() / 2), "cut short"},
      {"JPEG cut short", jpeg.substr(0, jpeg.size() / 2), "cut short"},
      {"GIF cut short", test::gif().substr(0, 30), "GIF"},
      {"progressive scans without end", test::scanBomb(256, 256, 200),
       "more than 32 progressive scans"},
      {"progressive JPEG needing more working memory",
       test::encodeJpeg(1024, 1024, test::halves(1024), {.progressive = true}),
       "needs more than 1 MiB to decode (a progressive JPEG of 1024 x 1024 pixels)",
       littleMemory},
      {"text", "[SYS]\nestado=1\n", "not a PNG, JPEG or GIF"},
      {"WebP", std::string("RIFF\x24\0\0\0WEBPVP8 ", 16), "not a PNG, JPEG or GIF picture but a WebP picture"},
      {"BMP", "BM\x36\0\0\0", "but a BMP picture"},
      {"SVG", "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>", "but an SVG picture"},
      {"a web page", "\n<!DOCTYPE HTML><html><body>Not found</body></html>", "but an HTML page"},
      {"nothing", "", "not a PNG, JPEG or GIF"},
      {"the app ends", png, "the app ended", cancelled},
      {"past its time", png, "took too long", late},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodeResult r = decodePicture(c.bytes, c.limits);
    EXPECT_FALSE(r.picture);
    EXPECT_NE(r.refusal.find(c.reason), std::string::npos) << r.refusal;
  }
}

// The chunks that drawing needs no part of are passed over unread: a picture that carries
// 200 compressed texts of 4 MiB each shows at once, however much its texts would take.
TEST(PictureDecoder, TextsAndOtherChunksThatDrawingNeedsNotAreSkipped) {
  const std::string png = test::encodePng(40, 30, test::halves(40));
  const std::string texts = test::pngWithTexts(png, 200, 4u << 20);
  // Proves the premise of the test: the texts unpack to 200 * 4 = 800 MiB, yet the file itself
  // stays under 1 MiB.
  ASSERT_LT(texts.size(), 1u << 20);
  PictureLimits limits;
  // Makes slowness visible: a decode that unpacked the texts and ran past half a second would come
  // back as a refusal.
  limits.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  const DecodeResult r = decodePicture(texts, limits);
  ASSERT_TRUE(r.picture) << r.refusal;
  EXPECT_EQ(r.picture->argb, decodePicture(png, {}).picture->argb);
}

TEST(PictureDecoder, ReducedSizeFitsTheLimitsAndKeepsTheShape) {
  struct Case {
    std::uint32_t width, height, maxWidth, maxHeight, frames, pixelWidth, pixelHeight;
  };
  // The tighter limit sets the scale: 1000 x 30000 under 8192 rows is 1000 * 8192 / 30000 = 273
  // wide. A side that would round to 0 stays at 1, as for 16384 x 1. The box limit outranks the
  // display: 16384 / 256 = 64, although 16 was asked. With 7 frames the width is 7 * 68 = 476, the
  // largest multiple of 7 within 480.
  const std::vector<Case> cases = {
      {30, 20, 480, 16384, 1, 30, 20},          // small pictures are never enlarged
      {4000, 3000, 480, 16384, 1, 480, 360},
      {1920, 1080, 960, 16384, 1, 960, 540},    // at a pixel density of 2
      {480, 9000, 480, 16384, 1, 480, 9000},
      {1000, 30000, 480, 8192, 1, 273, 8192},   // a renderer's texture limit
      {16384, 1, 480, 16384, 1, 480, 1},
      {1, 16384, 480, 100, 1, 1, 100},
      {16384, 16384, 16, 16, 1, 64, 64},         // boxes of at most 256 x 256
      {1000, 10, 480, 16384, 7, 476, 5},         // whole frames
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    PictureLimits limits;
    limits.maxPixelWidth = c.maxWidth;
    limits.maxPixelHeight = c.maxHeight;
    limits.frames = c.frames;
    const PixelSize s = reducedSize(c.width, c.height, limits);
    EXPECT_EQ(s.width, c.pixelWidth);
    EXPECT_EQ(s.height, c.pixelHeight);
  }
}

TEST(PictureReducer, AveragesBoxesByAlphaInAnyRowOrder) {
  // Two rows of: red, white, red, clear lime.
  const std::uint8_t row[16] = {255, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 0};
  using Rows = PictureReducer::Rows;
  for (Rows rows : {Rows::inOrder, Rows::anyOrder}) {
    const bool inOrder = rows == Rows::inOrder;
    SCOPED_TRACE(inOrder ? "rows in order" : "rows in any order");
    // Reduces 4 x 2 to 2 x 1, so each result averages a box of 2 x 2. In the first box, half red
    // and half white, green is 255 / 2 = 127, or 0x7F.
    PictureReducer r(4, 2, 2, 1, rows);
    // Only the anyOrder pass feeds the lower row first; both passes must give the same pixels.
    r.addRow(inOrder ? 0 : 1, row, 4);
    r.addRow(inOrder ? 1 : 0, row, 4);
    // The second box is half covered: red at half alpha, not tinted by the clear lime.
    EXPECT_EQ(r.finish(), (std::vector<std::uint32_t>{0xFFFF7F7Fu, 0x7FFF0000u}));
  }
  PictureReducer sparse(4, 1, 4, 1, Rows::anyOrder);
  sparse.addRow(0, row, 2, 1, 2);  // pixels at 1 and 3 only, as an interlace pass gives them
  // The first two pixels of row, red and white, land in columns 1 and 3. Columns 0 and 2 received
  // nothing and come out as 0, fully clear.
  EXPECT_EQ(sparse.finish(), (std::vector<std::uint32_t>{0, 0xFFFF0000u, 0, 0xFFFFFFFFu}));
}

}  // namespace
}  // namespace tc
