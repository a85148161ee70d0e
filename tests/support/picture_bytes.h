#pragma once
// Pictures made in the test's own code, with the formats' own encoders or byte by byte: plain
// ones of any size and layout, and the hostile ones that the picture loader must refuse.
#include <gif_lib.h>
#include <png.h>
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tc::test {

using Rgba = std::array<std::uint8_t, 4>;
using PixelAt = std::function<Rgba(std::uint32_t x, std::uint32_t y)>;

/// Yellow on the left half, lime on the right: a reduction that mixes the halves shows.
inline PixelAt halves(std::uint32_t width) {
  return [width](std::uint32_t x, std::uint32_t) {
    return x < width / 2 ? Rgba{255, 255, 0, 255} : Rgba{0, 255, 0, 255};
  };
}

/// Pixels that no compressor can shrink.
inline Rgba noise(std::uint32_t x, std::uint32_t y) {
  std::uint32_t v = x * 2654435761u ^ y * 2246822519u;
  v ^= v >> 13;
  v *= 3266489917u;
  return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), 255};
}

struct PngOptions {
  bool interlaced = false;
  int compression = 6;  ///< zlib's level; 0 stores the rows as they are
};

/// A w x h RGBA PNG made by libpng.
inline std::string encodePng(std::uint32_t w, std::uint32_t h, const PixelAt& pixel,
                             PngOptions o = {}) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
      },
      nullptr);
  png_set_compression_level(png, o.compression);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA,
               o.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const int passes = png_set_interlace_handling(png);
  std::vector<std::uint8_t> row(std::size_t{4} * w);
  for (int pass = 0; pass < passes; ++pass)
    for (std::uint32_t y = 0; y < h; ++y) {
      for (std::uint32_t x = 0; x < w; ++x) {
        const Rgba c = pixel(x, y);
        std::copy(c.begin(), c.end(), &row[4 * x]);
      }
      png_write_row(png, row.data());
    }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

struct JpegOptions {
  bool progressive = false;
  bool gray = false;
  int quality = 90;
};

/// A w x h JPEG made by libjpeg-turbo.
inline std::string encodeJpeg(std::uint32_t w, std::uint32_t h, const PixelAt& pixel,
                              JpegOptions o = {}) {
  jpeg_compress_struct c{};
  jpeg_error_mgr errors{};
  c.err = jpeg_std_error(&errors);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = w;
  c.image_height = h;
  c.input_components = o.gray ? 1 : 3;
  c.in_color_space = o.gray ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, o.quality, TRUE);
  if (o.progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<std::uint8_t> row(std::size_t{3} * w);
  while (c.next_scanline < h) {
    for (std::uint32_t x = 0; x < w; ++x) {
      const Rgba p = pixel(x, c.next_scanline);
      if (o.gray) row[x] = p[1];
      else std::copy_n(p.begin(), 3, &row[3 * x]);
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  std::string out(reinterpret_cast<char*>(buffer), size);
  jpeg_destroy_compress(&c);
  std::free(buffer);
  return out;
}

/// A progressive JPEG whose last scan comes `repeats` more times before the end: every copy
/// makes the decoder pass over the whole picture again.
inline std::string scanBomb(std::uint32_t w, std::uint32_t h, int repeats) {
  const std::string jpeg = encodeJpeg(w, h, halves(w), {.progressive = true, .gray = true});
  const size_t lastScan = jpeg.rfind("\xFF\xDA");
  const size_t end = jpeg.rfind("\xFF\xD9");
  std::string bomb = jpeg.substr(0, end);
  for (int i = 0; i < repeats; ++i) bomb += jpeg.substr(lastScan, end - lastScan);
  return bomb + "\xFF\xD9";
}

/// A 3 x 2 GIF with a global palette of two colours; `frameW` x `frameH` is what its one
/// frame declares.
inline std::string gif(int frameW = 3, int frameH = 2) {
  std::string b = "GIF89a";
  b += {3, 0, 2, 0, char(0x80), 0, 0};             // screen 3 x 2, palette of 2
  b += {0, char(255), 0, char(255), char(255), 0};  // lime, yellow
  b += {0x21, char(0xF9), 4, 0, 0, 0, 0, 0};        // graphic control extension
  b += {0x2C, 0, 0, 0, 0, char(frameW & 255), char(frameW >> 8), char(frameH & 255),
        char(frameH >> 8), 0};
  b += {2, 2, char(0x84), 0x2F, 0};  // LZW data: clear, 0, 00, 000, end: six pixels of colour 0
  b += ";";
  return b;
}

/// A w x h GIF made by giflib, its rows stored interlaced or in order, of the opaque colours
/// of `pixel`: the first 256 it meets make the palette, and any later one takes the first.
inline std::string encodeGif(std::uint32_t w, std::uint32_t h, const PixelAt& pixel,
                             bool interlaced) {
  std::vector<GifColorType> colours;
  std::vector<GifPixelType> rows(std::size_t{w} * h);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      const Rgba c = pixel(x, y);
      const GifColorType g{c[0], c[1], c[2]};
      auto same = [&](const GifColorType& o) {
        return o.Red == g.Red && o.Green == g.Green && o.Blue == g.Blue;
      };
      auto it = std::find_if(colours.begin(), colours.end(), same);
      if (it == colours.end() && colours.size() < 256) it = colours.insert(it, g);
      rows[std::size_t{y} * w + x] = GifPixelType(it == colours.end() ? 0 : it - colours.begin());
    }
  colours.resize(256, GifColorType{0, 0, 0});
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(
      &out,
      [](GifFileType* g, const GifByteType* data, int n) {
        static_cast<std::string*>(g->UserData)->append(reinterpret_cast<const char*>(data), n);
        return n;
      },
      &error);
  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, int(w), int(h), 8, 0, map);
  EGifPutImageDesc(gif, 0, 0, int(w), int(h), interlaced, nullptr);
  // Interlaced rows go in four passes: every eighth from row 0, every eighth from 4, every
  // fourth from 2, every second from 1.
  using Pass = std::pair<std::uint32_t, std::uint32_t>;  // the first row, the step
  const std::vector<Pass> passes =
      interlaced ? std::vector<Pass>{{0, 8}, {4, 8}, {2, 4}, {1, 2}} : std::vector<Pass>{{0, 1}};
  for (const auto& [first, step] : passes)
    for (std::uint32_t y = first; y < h; y += step)
      EGifPutLine(gif, &rows[std::size_t{y} * w], int(w));
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

inline std::string bigEndian16(std::uint32_t v) { return {char(v >> 8), char(v)}; }

/// A baseline frame header of a gray w x h picture, marker included.
inline std::string jpegFrame(std::uint32_t w, std::uint32_t h) {
  return std::string("\xFF\xC0\x00\x0B\x08", 5) + bigEndian16(h) + bigEndian16(w) +
         std::string("\x01\x01\x11\x00", 4);
}

/// A JPEG of under 300 bytes that tells two readers two sizes. After the start marker come
/// FF 00 and two bytes that a reader taking FF 00 for a marker with a length skips by, to
/// land in an APP1 block on a 16 x 16 frame header; a decoder passes over the padding, the
/// APP1 block with it, and reads the real frame header of 16000 x 16000 that follows, then
/// a scan of a few blocks.
inline std::string jpegHidingItsSize() {
  std::string b("\xFF\xD8\xFF\x00\x00\x06", 6);
  b += std::string("\xFF\xE1\x00\x0F", 4) + jpegFrame(16, 16);
  b += jpegFrame(16000, 16000);
  b += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');  // flat quantization
  // Huffman tables for DC and AC of one code each, one bit long: category 0 and end of block.
  for (char tableClass : {'\x00', '\x10'})
    b += std::string("\xFF\xC4\x00\x14", 4) + tableClass + '\x01' + std::string(15, '\0') + '\0';
  b += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
  b += std::string(40, '\0');  // 160 blocks of 4 million
  return b + "\xFF\xD9";
}

/// A GIF of under 300 bytes that tells two readers two sizes. Its graphic control block opens
/// with its own end marker; a reader that skips sub-blocks after it passes over a 16 x 16
/// image descriptor and finds a frame of 16000 x 16000 with a few bytes of pixels.
inline std::string gifHidingItsSize() {
  std::string b = "GIF89a";
  b += {16, 0, 16, 0, char(0x80), 0, 0};            // screen 16 x 16, palette of 2
  b += {0, 0, 0, char(255), char(255), char(255)};  // black, white
  b += {0x21, char(0xF9), 0};                       // a control block with no data
  std::string small = {0x2C, 0, 0, 0, 0, 16, 0, 16, 0, 0};  // also a sub-block of 44 bytes
  small.resize(45, '\0');
  b += small + '\0';
  b += {0x2C, 0, 0, 0, 0, char(16000 & 255), char(16000 >> 8), char(16000 & 255),
        char(16000 >> 8), 0};
  b += {2, 2, char(0x84), 0x2F, 0};  // six pixels of 256 million
  return b + ";";
}

}  // namespace tc::test
