#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tc {

/// Shrinks a picture while its rows arrive, by averaging each box of source pixels that falls
/// on one output pixel, so that the full-size picture is never held. Rows that come in order
/// need one output row of sums; rows that come in any order (interlaced pictures) need sums
/// for the whole output, unless the picture keeps its size and its pixels go straight out.
/// Colours are averaged weighted by their alpha, so transparent pixels
/// do not darken their neighbours.
class PictureReducer {
 public:
  /// How the decoder hands the rows over: top to bottom, or in any order (interlaced).
  enum class Rows { inOrder, anyOrder };

  /// From width x height source pixels to pixelWidth x pixelHeight, each at most 256 times
  /// smaller, never larger.
  PictureReducer(std::uint32_t width, std::uint32_t height, std::uint32_t pixelWidth,
                 std::uint32_t pixelHeight, Rows rows);
  /// The bytes that a reducer of these sizes works in, its output not counted.
  static std::size_t workBytes(std::uint32_t width, std::uint32_t height,
                               std::uint32_t pixelWidth, std::uint32_t pixelHeight, Rows rows);
  /// The bytes of its output.
  static std::size_t pixelBytes(std::uint32_t pixelWidth, std::uint32_t pixelHeight) {
    return std::size_t{4} * pixelWidth * pixelHeight;
  }
  /// Adds `count` RGBA pixels of source row y, standing at x0, x0 + dx, x0 + 2 dx and so on.
  void addRow(std::uint32_t y, const std::uint8_t* rgba, std::uint32_t count,
              std::uint32_t x0 = 0, std::uint32_t dx = 1);
  /// The output, ARGB8888 row after row; pixels that no source pixel reached are transparent.
  std::vector<std::uint32_t> finish();
  std::uint32_t pixelWidth() const { return pixelWidth_; }
  std::uint32_t pixelHeight() const { return pixelHeight_; }

 private:
  void flushRow(std::uint32_t row);

  std::uint32_t width_, height_, pixelWidth_, pixelHeight_;
  bool rowsInOrder_;
  bool direct_;  ///< rows in any order at the picture's own size: no sums
  std::vector<std::uint32_t> column_;       ///< output column of each source column
  std::vector<std::uint32_t> columnCount_;  ///< source columns of each output column
  std::vector<std::uint32_t> rowCount_;     ///< source rows of each output row
  std::vector<std::uint32_t> sums_;         ///< alpha-weighted R, G, B and alpha per pixel
  std::int64_t sumsRow_ = -1;               ///< the output row that sums_ holds, in order
  std::vector<std::uint32_t> argb_;
};

}  // namespace tc
