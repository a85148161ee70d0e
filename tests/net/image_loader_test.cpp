#include "platform/net/image_loader.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/sdl/textured_image.h"
#include "support/feed_server.h"

namespace tc {
namespace {

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

/// A w x h picture of two colours, saved by SDL_image as PNG or JPEG, as bytes.
std::string savedPicture(int w, int h, bool jpeg, const std::filesystem::path& scratch) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 255, 0));
  SDL_Rect half{0, 0, w / 2, h};
  SDL_FillRect(s, &half, SDL_MapRGB(s->format, 255, 255, 0));
  const std::string file = (scratch / (jpeg ? "p.jpg" : "p.png")).string();
  if (jpeg) IMG_SaveJPG(s, file.c_str(), 90);
  else IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  return readFile(file);
}

void putBigEndian32(std::string& b, size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (24 - 8 * i));
}

/// A 3 x 2 GIF with a global palette of two colours; `frameW` x `frameH` is what its one
/// frame declares.
std::string gif(int frameW = 3, int frameH = 2) {
  std::string b = "GIF89a";
  b += {3, 0, 2, 0, char(0x80), 0, 0};             // screen 3 x 2, palette of 2
  b += {0, char(255), 0, char(255), char(255), 0};  // lime, yellow
  b += {0x21, char(0xF9), 4, 0, 0, 0, 0, 0};        // graphic control extension
  b += {0x2C, 0, 0, 0, 0, char(frameW & 255), char(frameW >> 8), char(frameH & 255),
        char(frameH >> 8), 0};
  b += {2, 2, 0x44, 0x01, 0};  // LZW data: six pixels of colour 0
  b += ";";
  return b;
}

/// A software renderer on a small surface: real textures, no display needed.
struct ImageLoaderTest : ::testing::Test {
  test::TempDir root;
  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;

  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }
  static const TexturedImage& textured(const ImagePtr& img) {
    return dynamic_cast<const TexturedImage&>(*img);
  }
};

TEST_F(ImageLoaderTest, PicturesArriveWithTheirSizes) {
  root.write("a.png", savedPicture(30, 20, false, root.path()));
  root.write("b.jpg", savedPicture(16, 8, true, root.path()));
  root.write("c.gif", gif());
  test::FeedServer server(root.path(), {"*=delay:200"});
  RemoteImageLoader loader(renderer);
  struct Case {
    const char* file;
    int w, h;
  };
  const std::vector<Case> cases = {{"/a.png", 30, 20}, {"/b.jpg", 16, 8}, {"/c.gif", 3, 2}};
  std::vector<ImagePtr> handles;
  for (const Case& c : cases) {
    handles.push_back(loader.load(server.url(c.file), c.file, {}));
    EXPECT_EQ(handles.back()->frameHeight(), 0) << "pending at once";
    EXPECT_EQ(textured(handles.back()).texture(), nullptr);
  }
  loader.finishAll();
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].file);
    EXPECT_EQ(handles[i]->name(), cases[i].file);
    EXPECT_EQ(handles[i]->frames(), 1);
    EXPECT_EQ(handles[i]->frameWidth(), cases[i].w);
    EXPECT_EQ(handles[i]->frameHeight(), cases[i].h);
    SDL_Texture* texture = textured(handles[i]).texture();
    ASSERT_NE(texture, nullptr);
    SDL_ScaleMode mode{};
    SDL_GetTextureScaleMode(texture, &mode);
    EXPECT_EQ(mode, SDL_ScaleModeNearest);
  }
}

TEST_F(ImageLoaderTest, BadPicturesFailWithoutDecoding) {
  const std::string png = savedPicture(40, 40, false, root.path());
  const std::string jpeg = savedPicture(16, 16, true, root.path());
  auto pngOf = [&](std::uint32_t w, std::uint32_t h) {
    std::string b = png;  // the header's checksum no longer matches: no decoder may see it
    putBigEndian32(b, 16, w);
    putBigEndian32(b, 20, h);
    return b;
  };
  std::string hugeJpeg = jpeg;
  const size_t sof = hugeJpeg.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  hugeJpeg.replace(sof + 5, 4, "\xEA\x60\xEA\x60");  // 60000 x 60000
  struct Case {
    const char* what;
    std::string file, bytes;
  };
  const std::vector<Case> cases = {
      {"truncated PNG", "cut.png", png.substr(0, png.size() / 2)},
      {"PNG signature only", "sig.png", png.substr(0, 8)},
      {"text served as a picture", "text.png", "[SYS]\nestado=1\n"},
      {"PNG declaring 60000 x 60000", "huge.png", pngOf(60000, 60000)},
      {"PNG side above 8192", "wide.png", pngOf(8193, 1)},
      {"PNG area above 16 megapixels", "area.png", pngOf(5000, 4000)},
      {"PNG declaring 0 x 0", "zero.png", pngOf(0, 0)},
      {"JPEG declaring 60000 x 60000", "huge.jpg", hugeJpeg},
      {"GIF frame of 65535 x 65535 in a small screen", "frame.gif", gif(65535, 65535)},
      {"empty body", "empty.png", ""},
  };
  for (const Case& c : cases) root.write(c.file, c.bytes);
  test::FeedServer server(root.path(), {"/e500.png=status:500"});
  RemoteImageLoader loader(renderer);
  std::vector<ImagePtr> handles;
  for (const Case& c : cases) handles.push_back(loader.load(server.url("/" + c.file), c.file, {}));
  const std::vector<std::string> badLinks = {server.url("/missing.png"), server.url("/e500.png"),
                                             "", "file:///etc/passwd", "not a link"};
  for (const std::string& link : badLinks) handles.push_back(loader.load(link, "x", {}));
  loader.finishAll();
  for (size_t i = 0; i < handles.size(); ++i) {
    SCOPED_TRACE(i < cases.size() ? cases[i].what : badLinks[i - cases.size()].c_str());
    EXPECT_EQ(handles[i]->frameHeight(), 0);
    EXPECT_EQ(handles[i]->frameWidth(), 0);
    EXPECT_EQ(textured(handles[i]).texture(), nullptr);
  }
}

TEST_F(ImageLoaderTest, AllLoadsRunAtOnce) {
  constexpr int kLoads = 39;
  constexpr int kDelayMs = 300;
  const std::string png = savedPicture(8, 8, false, root.path());
  for (int i = 1; i <= kLoads; ++i) root.write("img/p" + std::to_string(i) + ".png", png);
  test::FeedServer server(root.path(), {"*=delay:" + std::to_string(kDelayMs)});
  RemoteImageLoader loader(renderer);
  std::vector<ImagePtr> handles;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 1; i <= kLoads; ++i)
    handles.push_back(loader.load(server.url("/img/p" + std::to_string(i) + ".png"), "p", {}));
  loader.finishAll();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  for (const ImagePtr& h : handles) EXPECT_EQ(h->frameHeight(), 8);
  // One after the other they would take 39 x 300 ms.
  EXPECT_LT(elapsed, std::chrono::milliseconds(kLoads * kDelayMs / 3));
}

TEST_F(ImageLoaderTest, OneDownloadPerLink) {
  root.write("a.png", savedPicture(10, 6, false, root.path()));
  test::FeedServer server(root.path());
  RemoteImageLoader loader(renderer);
  const ImagePtr n1 = loader.load(server.url("/a.png"), "n1", {});
  const ImagePtr again = loader.load(server.url("/a.png"), "n1", {});
  const ImagePtr s1 = loader.load(server.url("/a.png"), "s1", {});
  EXPECT_EQ(n1, again);
  EXPECT_EQ(s1->name(), "s1");
  loader.finishAll();
  EXPECT_EQ(s1->frameHeight(), 6);
  EXPECT_EQ(textured(n1).texture(), textured(s1).texture());
}

TEST_F(ImageLoaderTest, EndingWithLoadsUnderWayLeavesHandlesEmpty) {
  root.write("a.png", savedPicture(10, 6, false, root.path()));
  root.write("b.png", savedPicture(10, 6, false, root.path()));
  test::FeedServer server(root.path(), {"/a.png=stall"});
  ImagePtr stalled, arrived;
  {
    RemoteImageLoader loader(renderer);
    stalled = loader.load(server.url("/a.png"), "a", {});
    arrived = loader.load(server.url("/b.png"), "b", {});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (arrived->frameHeight() == 0 && std::chrono::steady_clock::now() < deadline)
      loader.pump();
    ASSERT_EQ(arrived->frameHeight(), 6);
  }
  EXPECT_EQ(stalled->frameHeight(), 0);
  EXPECT_EQ(arrived->frameHeight(), 0);
  EXPECT_EQ(textured(arrived).texture(), nullptr);
}

}  // namespace
}  // namespace tc
