// GIF pictures through giflib: the first frame on the logical screen, line by line into the
// reducer. Later frames are never read.
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>

#include "platform/net/picture_decoder.h"
#include "platform/net/picture_reducer.h"

namespace tc {
namespace {

struct GifBytes {
  std::string_view bytes;
  std::size_t at = 0;
};

int readBytes(GifFileType* gif, GifByteType* out, int n) {
  auto* in = static_cast<GifBytes*>(gif->UserData);
  const std::size_t count = std::min(static_cast<std::size_t>(std::max(n, 0)), in->bytes.size() - in->at);
  std::copy_n(in->bytes.data() + in->at, count, out);
  in->at += count;
  return static_cast<int>(count);
}

struct CloseGif {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

DecodeResult gifError(int code) {
  const char* text = GifErrorString(code);
  return refused(std::string("not a readable GIF: ") + (text ? text : "unknown fault"));
}

/// Reads one extension block; a graphic control block sets the transparent colour index.
bool readExtension(GifFileType* gif, int* transparent) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
  GraphicsControlBlock control{};
  if (code == GRAPHICS_EXT_FUNC_CODE && block &&
      DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
    *transparent = control.TransparentColor;
  while (block)
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  return true;
}

using Palette = std::array<std::uint8_t, 256 * 4>;

/// The frame's colours as RGBA, the transparent index clear; indices past the table are black.
Palette paletteOf(const ColorMapObject& map, int transparent) {
  Palette p{};
  for (int i = 0; i < 256; ++i) p[4 * i + 3] = 255;
  for (int i = 0; i < std::min(map.ColorCount, 256); ++i) {
    p[4 * i] = map.Colors[i].Red;
    p[4 * i + 1] = map.Colors[i].Green;
    p[4 * i + 2] = map.Colors[i].Blue;
  }
  if (transparent >= 0 && transparent < 256) p[4 * transparent + 3] = 0;
  return p;
}

/// The picture row of the r-th line that an interlaced frame of `height` lines delivers.
std::uint32_t interlacedRow(std::uint32_t r, std::uint32_t height) {
  constexpr std::uint32_t start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    const std::uint32_t lines =
        height > start[pass] ? (height - start[pass] + step[pass] - 1) / step[pass] : 0;
    if (r < lines) return start[pass] + r * step[pass];
    r -= lines;
  }
  return height;
}

/// Decodes the frame whose descriptor comes next, placed on the logical screen; the picture
/// is as large as the screen, or as the frame where it reaches past the screen.
DecodeResult readFrame(GifFileType* gif, int transparent, const PictureLimits& limits) {
  if (DGifGetImageDesc(gif) == GIF_ERROR) return gifError(gif->Error);
  const GifImageDesc& f = gif->Image;
  std::string refusal = sizeRefusal(std::uint32_t(f.Width), std::uint32_t(f.Height), limits);
  const std::uint64_t width = std::max<std::uint64_t>(gif->SWidth, std::uint64_t(f.Left) + f.Width);
  const std::uint64_t height = std::max<std::uint64_t>(gif->SHeight, std::uint64_t(f.Top) + f.Height);
  if (refusal.empty()) refusal = sizeRefusal(width, height, limits);
  if (!refusal.empty()) return refused(refusal);
  const ColorMapObject* map = f.ColorMap ? f.ColorMap : gif->SColorMap;
  if (!map || !map->Colors) return refused("has no colour table");
  const Palette palette = paletteOf(*map, transparent);
  const PixelSize size = reducedSize(std::uint32_t(width), std::uint32_t(height), limits);
  const auto rows = f.Interlace ? PictureReducer::Rows::anyOrder : PictureReducer::Rows::inOrder;
  // A line of indices and one of RGBA, and giflib's decoding tables.
  const std::size_t work = PictureReducer::workBytes(std::uint32_t(width), std::uint32_t(height),
                                                     size.width, size.height, rows) +
                           std::size_t{5} * f.Width + (64u << 10);
  refusal = claimMemory(limits, work, PictureReducer::pixelBytes(size.width, size.height));
  if (!refusal.empty()) return refused(refusal);
  PictureReducer reducer(std::uint32_t(width), std::uint32_t(height), size.width, size.height,
                         rows);
  std::vector<GifPixelType> line(std::size_t(f.Width));
  std::vector<std::uint8_t> rgba(std::size_t{4} * f.Width);
  for (int r = 0; r < f.Height; ++r) {
    if (std::string stop = stopReason(limits); !stop.empty()) return refused(stop);
    if (DGifGetLine(gif, line.data(), f.Width) == GIF_ERROR) return gifError(gif->Error);
    for (int x = 0; x < f.Width; ++x) std::copy_n(&palette[4 * line[x]], 4, &rgba[4 * x]);
    const std::uint32_t y = f.Interlace ? interlacedRow(r, f.Height) : std::uint32_t(r);
    reducer.addRow(std::uint32_t(f.Top) + y, rgba.data(), std::uint32_t(f.Width),
                   std::uint32_t(f.Left));
  }
  return decoded(std::uint32_t(width), std::uint32_t(height), reducer);
}

}  // namespace

DecodeResult decodeGif(std::string_view bytes, const PictureLimits& limits) {
  GifBytes in{bytes};
  int error = 0;
  std::unique_ptr<GifFileType, CloseGif> gif(DGifOpen(&in, readBytes, &error));
  if (!gif) return gifError(error);
  int transparent = -1;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) return gifError(gif->Error);
    if (type == IMAGE_DESC_RECORD_TYPE) return readFrame(gif.get(), transparent, limits);
    if (type == TERMINATE_RECORD_TYPE) return refused("holds no frame");
    if (type != EXTENSION_RECORD_TYPE || !readExtension(gif.get(), &transparent))
      return gifError(gif->Error);
  }
}

}  // namespace tc
