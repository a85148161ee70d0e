/*
 * Shrinks a picture by averaging boxes of source pixels, weighted by alpha, while its rows arrive.
 * The constructor assigns source columns to boxes and counts each box's sides, addRow() adds to
 * the sums, flushRow() turns one row of sums into pixels, and finish() flushes what is left and
 * moves the pixels out. Rows in order need a single row of sums; otherwise there are sums for the
 * whole output, or none when the size is unchanged.
 */
#include "platform/net/picture_reducer.h"

#include <algorithm>

namespace tc {
namespace {

// The product is taken in 64 bits and rounded down, so any v below `from` lands below `to`: column
// 999 of 1000 scaled to 480 gives 479.
std::uint32_t scaled(std::uint32_t v, std::uint32_t to, std::uint32_t from) {
  return static_cast<std::uint32_t>(std::uint64_t{v} * to / from);
}

}  // namespace

PictureReducer::PictureReducer(std::uint32_t width, std::uint32_t height,
                               std::uint32_t pixelWidth, std::uint32_t pixelHeight,
                               Rows rows)
    : width_(width), height_(height), pixelWidth_(pixelWidth), pixelHeight_(pixelHeight),
      rowsInOrder_(rows == Rows::inOrder),
      direct_(!rowsInOrder_ && pixelWidth == width && pixelHeight == height),
      column_(width), columnCount_(pixelWidth), rowCount_(pixelHeight),
      sums_(direct_ ? 0 : std::size_t{4} * pixelWidth * (rowsInOrder_ ? 1 : pixelHeight)),
      argb_(std::size_t{pixelWidth} * pixelHeight) {
  // Boxes need not be equally wide: 5 columns reduced to 2 map to 0, 0, 0, 1, 1, which gives
  // counts of 3 and 2.
  for (std::uint32_t x = 0; x < width; ++x) ++columnCount_[column_[x] = scaled(x, pixelWidth, width)];
  for (std::uint32_t y = 0; y < height; ++y) ++rowCount_[scaled(y, pixelHeight, height)];
}

// Has to follow the constructor's allocations: three tables, and four 32-bit sums (16 bytes) a
// box. The output pixels are left out, as run() in the JPEG decoder claims them separately through
// pixelBytes().
std::size_t PictureReducer::workBytes(std::uint32_t width, std::uint32_t height,
                                      std::uint32_t pixelWidth, std::uint32_t pixelHeight,
                                      Rows rows) {
  const std::size_t tables = std::size_t{4} * (width + pixelWidth + pixelHeight);
  if (rows == Rows::inOrder) return tables + std::size_t{16} * pixelWidth;
  const bool direct = pixelWidth == width && pixelHeight == height;
  return tables + (direct ? 0 : std::size_t{16} * pixelWidth * pixelHeight);
}

// x0 and dx place pixels that are spread over a row, as in an interlaced pass: x0 = 4 and dx = 8
// fill columns 4, 12, 20 and so on. Rows and columns outside the picture are dropped.
void PictureReducer::addRow(std::uint32_t y, const std::uint8_t* rgba, std::uint32_t count,
                            std::uint32_t x0, std::uint32_t dx) {
  if (y >= height_) return;
  if (direct_) {
    // One source pixel a box: its colour as the sums would give it, clear when transparent.
    std::uint32_t* out = argb_.data() + std::size_t{width_} * y;
    for (std::uint32_t i = 0, x = x0; i < count && x < width_; ++i, x += dx, rgba += 4)
      out[x] = rgba[3] == 0 ? 0
                            : (std::uint32_t{rgba[3]} << 24) | (std::uint32_t{rgba[0]} << 16) |
                                  (std::uint32_t{rgba[1]} << 8) | rgba[2];
    return;
  }
  const std::uint32_t row = scaled(y, pixelHeight_, height_);
  std::uint32_t* sums = sums_.data();
  if (rowsInOrder_) {
    // A new output row means that the previous one is complete, so it is flushed and its sums are
    // used again. Going back to an earlier row would overwrite its finished pixels. A negative
    // sumsRow_ means that no row has come yet.
    if (std::int64_t{row} != sumsRow_) {
      if (sumsRow_ >= 0) flushRow(static_cast<std::uint32_t>(sumsRow_));
      sumsRow_ = row;
    }
  } else {
    sums += std::size_t{4} * pixelWidth_ * row;
  }
  for (std::uint32_t i = 0, x = x0; i < count && x < width_; ++i, x += dx, rgba += 4) {
    std::uint32_t* s = sums + 4 * std::size_t{column_[x]};
    const std::uint32_t a = rgba[3];
    // Weighting by alpha keeps the colour of transparent pixels out of the average. A full box of
    // 256 x 256 opaque white pixels sums to 65536 * 255 * 255 = 4261478400, which still fits in 32
    // bits.
    s[0] += rgba[0] * a;
    s[1] += rgba[1] * a;
    s[2] += rgba[2] * a;
    s[3] += a;
  }
}

void PictureReducer::flushRow(std::uint32_t row) {
  std::uint32_t* sums = sums_.data() + (rowsInOrder_ ? 0 : std::size_t{4} * pixelWidth_ * row);
  std::uint32_t* out = argb_.data() + std::size_t{pixelWidth_} * row;
  for (std::uint32_t x = 0; x < pixelWidth_; ++x, sums += 4) {
    const std::uint32_t alphaSum = sums[3];
    // A fully transparent box would divide by zero; its pixel keeps the zero that argb_ started
    // with.
    if (alphaSum > 0) {
      // Alpha is averaged over the whole box, colour over the alpha sum: one opaque red and one
      // clear pixel give alpha 127 and red still 255.
      const std::uint32_t a = alphaSum / (columnCount_[x] * rowCount_[row]);
      out[x] = (a << 24) | ((sums[0] / alphaSum) << 16) | ((sums[1] / alphaSum) << 8) |
               (sums[2] / alphaSum);
    }
    std::fill(sums, sums + 4, 0u);
  }
}

std::vector<std::uint32_t> PictureReducer::finish() {
  // No later row arrives to trigger the flush of the last one, so it happens here.
  if (rowsInOrder_ && sumsRow_ >= 0) flushRow(static_cast<std::uint32_t>(sumsRow_));
  if (!rowsInOrder_ && !direct_)
    for (std::uint32_t row = 0; row < pixelHeight_; ++row) flushRow(row);
  sumsRow_ = -1;
  // This leaves the reducer without its pixels, so no row may be added afterwards.
  return std::move(argb_);
}

}  // namespace tc
