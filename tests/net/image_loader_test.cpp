#include "platform/net/remote_pictures.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/net/curl_picture_fetch.h"
#include "platform/net/http_client.h"
#include "platform/net/transfer.h"
#include "platform/sdl/remote_images.h"
#include "platform/sdl/textured_image.h"
#include "fault/pictures.h"
#include "support/feed_server.h"
#include "support/picture_bytes.h"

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
  // Filled with green first, then the left half with yellow over it.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 255, 0));
  SDL_Rect half{0, 0, w / 2, h};
  SDL_FillRect(s, &half, SDL_MapRGB(s->format, 255, 255, 0));
  // The file stays in the scratch folder and the next call with the same format overwrites it.
  // Callers therefore take the returned bytes and write them under a name of their own.
  const std::string file = (scratch / (jpeg ? "p.jpg" : "p.png")).string();
  if (jpeg) IMG_SaveJPG(s, file.c_str(), 90);
  else IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  return readFile(file);
}

/// The app's picture loader on `renderer`: fetched with libcurl within `transferLimit`,
/// decoded as `options` say, uploaded `uploadBytes` a frame.
struct Loader {
  explicit Loader(SDL_Renderer* renderer, RemotePictureOptions options = {},
                  std::chrono::seconds transferLimit = std::chrono::seconds(20),
                  std::size_t uploadBytes = kUploadBytesPerFrame)
      : budget(std::max(1, options.pixelDensity)),
        pictures(std::move(options), budget, std::make_unique<CurlPictureFetch>(transferLimit)),
        images(renderer, pictures, uploadBytes) {}
  ImagePtr load(const std::string& url, const std::string& name, const ImageLoadSettings& s) {
    return images.load(url, name, s);
  }
  void pump() { images.pump(); }
  void finishAll() { images.finishAll(); }

  PictureBudget budget;
  RemotePictures pictures;
  RemoteImageLoader images;
};

/// A software renderer on a small surface: real textures, no display needed.
struct ImageLoaderTest : ::testing::Test {
  // Serves as the scratch folder of savedPicture() and, in most tests, as the folder the feed
  // server serves.
  test::TempDir root;
  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;

  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The target's size does not bound the pictures: nothing is drawn on it here, and textures far
    // taller than 64 are made with its renderer.
    target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    // The renderer draws into the target surface, so it has to go first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }
  // Gives access to the texture, which the plain image interface is not asked for here. A handle
  // of another type makes the cast throw, which fails the test.
  static const TexturedImage& textured(const ImagePtr& img) {
    return dynamic_cast<const TexturedImage&>(*img);
  }
};

TEST_F(ImageLoaderTest, PicturesArriveWithTheirSizes) {
  root.write("a.png", savedPicture(30, 20, false, root.path()));
  root.write("b.jpg", savedPicture(16, 8, true, root.path()));
  root.write("c.gif", test::gif());
  test::FeedServer server(root.path(), {"*=delay:200"});
  Loader loader(renderer);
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

TEST_F(ImageLoaderTest, RefusedPicturesStayEmptyWithOneLineEach) {
  const std::string png = savedPicture(40, 40, false, root.path());
  struct Case {
    const char* file;
    std::string bytes;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"cut.png", png.substr(0, png.size() / 2), "cut short"},
      {"text.png", "[SYS]\nestado=1\n", "not a PNG, JPEG or GIF"},
      {"huge.png", test::pngDeclaring(60000, 60000), "more than 16384 per side"},
      {"hiding.jpg", test::jpegHidingItsSize(), "cut short"},
      {"hiding.gif", test::gifHidingItsSize(), "GIF"},
      {"empty.png", "", "not a PNG, JPEG or GIF"},
      {"big.png", std::string((24 << 20) + 1, 'x'), "more than 24 MiB of body"},
  };
  for (const Case& c : cases) root.write(c.file, c.bytes);
  root.write("stalled.png", png);
  test::FeedServer server(root.path(), {"/e500.png=status:500", "/stalled.png=stall"});
  std::mutex mutex;
  std::vector<std::string> lines;
  RemotePictureOptions options;
  options.refused = [&](const std::string& link, const std::string& reason) {
    std::lock_guard lock(mutex);
    lines.push_back(refusalLine(link, reason));
  };
  Loader loader(renderer, options);
  std::vector<std::pair<std::string, std::string>> expected;  // link, reason
  for (const Case& c : cases) expected.emplace_back(server.url(std::string("/") + c.file), c.reason);
  expected.emplace_back(server.url("/missing.png"), "the server answered 404");
  expected.emplace_back(server.url("/e500.png"), "the server answered 500");
  expected.emplace_back(server.url("/stalled.png"),
                        "less than 1 KiB a second arrived for 5 seconds");
  expected.emplace_back("file:///etc/passwd", "not an http or https link");
  expected.emplace_back("not a\x1b[2Jlink", "not an http or https link");
  std::vector<ImagePtr> handles;
  for (const auto& [link, reason] : expected) handles.push_back(loader.load(link, "x", {}));
  handles.push_back(loader.load("", "x", {}));  // names nothing, says nothing
  loader.finishAll();
  for (const ImagePtr& h : handles) {
    EXPECT_EQ(h->frameHeight(), 0);
    EXPECT_EQ(h->frameWidth(), 0);
    EXPECT_EQ(textured(h).texture(), nullptr);
  }
  ASSERT_EQ(lines.size(), expected.size());
  std::sort(lines.begin(), lines.end());
  for (auto [link, reason] : expected) {
    SCOPED_TRACE(link);
    for (char& c : link) c = static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    const std::string start = "picture " + link + " not shown: ";
    const auto line = std::lower_bound(lines.begin(), lines.end(), start);
    ASSERT_NE(line, lines.end());
    EXPECT_TRUE(line->starts_with(start)) << *line;
    EXPECT_NE(line->find(reason), std::string::npos) << *line;
  }
}

/// A picture asked for over https follows redirects that stay on https, and none down to
/// plain http, where it could be read and changed on the way.
TEST_F(ImageLoaderTest, AnHttpsPictureIsNeverRedirectedToPlainHttp) {
  root.write("p.png", savedPicture(30, 20, false, root.path()));
  const test::TestCertificates certificates;
  test::FeedServer plain(root.path());
  test::FeedServer tls(root.path(),
                       {"/to-http=redirect:" + plain.url("/p.png"), "/to-https=redirect:/p.png"},
                       certificates.server());
  trustCaFile(certificates.ca().string());
  std::vector<std::string> reasons;
  std::mutex mutex;
  RemotePictureOptions options;
  options.refused = [&](const std::string&, const std::string& reason) {
    std::lock_guard lock(mutex);
    reasons.push_back(reason);
  };
  Loader loader(renderer, options);
  const ImagePtr kept = loader.load(tls.url("/to-https"), "kept", {});
  const ImagePtr refused = loader.load(tls.url("/to-http"), "refused", {});
  loader.finishAll();
  trustCaFile("");
  EXPECT_EQ(kept->frameWidth(), 30);
  EXPECT_EQ(refused->frameWidth(), 0);
  ASSERT_EQ(reasons.size(), 1u);
  EXPECT_NE(reasons[0].find("(redirected to " + plain.url("/p.png") + ")"), std::string::npos)
      << reasons[0];
}

TEST_F(ImageLoaderTest, LargePicturesShowAtTheirSizeFromTexturesOfTheDisplaysSize) {
  struct Case {
    const char* file;
    std::string bytes;
    int density, width, height, textureWidth, textureHeight;
  };
  const std::string photo = test::encodeJpeg(4000, 3000, test::halves(4000));
  const std::vector<Case> cases = {
      {"chart.png", test::encodePng(480, 9000, test::halves(480)), 1, 480, 9000, 480, 9000},
      {"noise.png", test::encodePng(2600, 2050, test::noise, {.compression = 0}), 1, 2600, 2050,
       480, 378},
      {"photo.jpg", photo, 1, 4000, 3000, 480, 360},
      {"photo.jpg", photo, 2, 4000, 3000, 960, 720},
  };
  ASSERT_GT(cases[1].bytes.size(), 20u << 20);
  for (const Case& c : cases) root.write(c.file, c.bytes);
  test::FeedServer server(root.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " at a density of " + std::to_string(c.density));
    RemotePictureOptions options;
    options.pixelDensity = c.density;
    Loader loader(renderer, options);
    const ImagePtr h = loader.load(server.url(std::string("/") + c.file), "s1", {});
    loader.finishAll();
    EXPECT_EQ(h->frameWidth(), c.width);
    EXPECT_EQ(h->frameHeight(), c.height);
    int w = 0, hh = 0;
    ASSERT_NE(textured(h).texture(), nullptr);
    SDL_QueryTexture(textured(h).texture(), nullptr, nullptr, &w, &hh);
    EXPECT_EQ(w, c.textureWidth);
    EXPECT_EQ(hh, c.textureHeight);
  }
}

TEST_F(ImageLoaderTest, AllLoadsRunAtOnce) {
  constexpr int kLoads = 39;
  constexpr int kDelayMs = 300;
  const std::string png = savedPicture(8, 8, false, root.path());
  for (int i = 1; i <= kLoads; ++i) root.write("img/p" + std::to_string(i) + ".png", png);
  test::FeedServer server(root.path(),
                         {"*=delay:" + std::to_string(kDelayMs), "/busiest=busiest"});
  Loader loader(renderer);
  std::vector<ImagePtr> handles;
  for (int i = 1; i <= kLoads; ++i)
    handles.push_back(loader.load(server.url("/img/p" + std::to_string(i) + ".png"), "p", {}));
  loader.finishAll();
  for (const ImagePtr& h : handles) EXPECT_EQ(h->frameHeight(), 8);
  // One after the other, the server would never hold two of them at once: they go side by
  // side on all 6 connections that one host is given.
  CurlHttpClient client;
  const RequestId busiest = client.get(server.url("/busiest"));
  client.finishAll();
  const std::vector<HttpReply> replies = client.poll();
  ASSERT_EQ(replies.size(), 1u);
  ASSERT_EQ(replies[0].id, busiest);
  EXPECT_EQ(replies[0].body, "6");
}

TEST_F(ImageLoaderTest, OneDownloadPerLink) {
  root.write("a.png", savedPicture(10, 6, false, root.path()));
  test::FeedServer server(root.path());
  Loader loader(renderer);
  const ImagePtr n1 = loader.load(server.url("/a.png"), "n1", {});
  const ImagePtr again = loader.load(server.url("/a.png"), "n1", {});
  const ImagePtr s1 = loader.load(server.url("/a.png"), "s1", {});
  EXPECT_EQ(n1, again);
  EXPECT_EQ(s1->name(), "s1");
  loader.finishAll();
  EXPECT_EQ(s1->frameHeight(), 6);
  EXPECT_EQ(textured(n1).texture(), textured(s1).texture());
}

/// A picture source that only notes the loads started, in their order.
class StartsNoted : public PictureSource {
 public:
  std::vector<std::string> started;
  void start(std::size_t, const std::string& link, const ImageLoadSettings&) override {
    started.push_back(link);
  }
  std::vector<PictureArrival> take() override { return {}; }
  bool decodeAgain(std::size_t) override { return false; }
  void waitAll() override {}
};

// Loads told to wait reach the source only when the host asks, one at a time, first asked
// for first, each link once; a wait for all of them starts those still waiting.
TEST_F(ImageLoaderTest, WaitingLoadsStartOneByOneInTheirOrder) {
  StartsNoted source;
  RemoteImageLoader images(renderer, source, kUploadBytesPerFrame, LoadStart::whenAsked);
  const ImagePtr b = images.load("http://pictures.test/b.png", "ban1", {});
  images.load("http://pictures.test/a.png", "n1", {});
  images.load("http://pictures.test/b.png", "s1", {});
  images.load("http://pictures.test/c.png", "c1", {});
  images.pump();
  EXPECT_TRUE(source.started.empty());
  EXPECT_TRUE(textured(b).pending()) << "a waiting load shows as one on its way";
  EXPECT_TRUE(images.startNext());
  EXPECT_EQ(source.started, (std::vector<std::string>{"http://pictures.test/b.png"}));
  EXPECT_TRUE(images.startNext());
  EXPECT_FALSE(images.startNext()) << "none waits after the last";
  EXPECT_FALSE(images.startNext());
  images.load("http://pictures.test/d.png", "d1", {});
  images.load("http://pictures.test/e.png", "d2", {});
  images.finishAll();
  EXPECT_EQ(source.started,
            (std::vector<std::string>{"http://pictures.test/b.png", "http://pictures.test/a.png",
                                      "http://pictures.test/c.png", "http://pictures.test/d.png",
                                      "http://pictures.test/e.png"}));
}

TEST_F(ImageLoaderTest, EndingWithLoadsUnderWayLeavesHandlesEmpty) {
  root.write("a.png", savedPicture(10, 6, false, root.path()));
  root.write("b.png", savedPicture(10, 6, false, root.path()));
  test::FeedServer server(root.path(), {"/a.png=stall"});
  ImagePtr stalled, arrived;
  {
    Loader loader(renderer);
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


// A large picture goes up as a texture a frame's share at a time; --fast's finishAll() takes
// it whole.
TEST_F(ImageLoaderTest, LargePicturesGoUpAFramesShareAtATime) {
  root.write("chart.png", test::encodePng(480, 2000, test::halves(480)));
  test::FeedServer server(root.path());
  constexpr std::size_t kHundredRows = 480 * 4 * 100;  // 20 frames for the chart
  Loader paced(renderer, {}, std::chrono::seconds(20), kHundredRows);
  Loader fast(renderer, {}, std::chrono::seconds(20), kHundredRows);
  const ImagePtr chart = paced.load(server.url("/chart.png"), "d1", {});
  const ImagePtr whole = fast.load(server.url("/chart.png"), "d1", {});
  fast.finishAll();
  EXPECT_EQ(whole->frameHeight(), 2000);
  paced.pictures.waitAll();  // decoded, not uploaded yet
  int frames = 0;
  const auto start = std::chrono::steady_clock::now();
  while (chart->frameHeight() == 0 &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
    paced.pump();
    ++frames;
  }
  EXPECT_EQ(chart->frameHeight(), 2000);
  EXPECT_GE(frames, 20);
}

/// Collects the loader's report lines from its threads.
struct Reports {
  std::mutex mutex;
  std::vector<std::string> lines;
  RemotePictureOptions options() {
    RemotePictureOptions o;
    o.refused = [this](const std::string& link, const std::string& reason) {
      std::lock_guard lock(mutex);
      lines.push_back(refusalLine(link, reason));
    };
    return o;
  }
  /// The lines that name `link`.
  std::vector<std::string> about(const std::string& link) {
    std::lock_guard lock(mutex);
    std::vector<std::string> found;
    for (const std::string& l : lines)
      if (l.find(" " + link + " ") != std::string::npos) found.push_back(l);
    return found;
  }
};

// One slow picture, in its transfer or in its decode, holds up none of the others, and the
// end of the loader stops what is still under way at once. No time bound of the loader ends
// a slow one here, however busy the machine: a trickle takes longer than the test may run, so
// a loader whose end waited for it would never end.
TEST_F(ImageLoaderTest, SlowPicturesHoldUpNoOther) {
  constexpr int kTrickleBytesPerSecond = 1500;
  const std::string trickled = test::encodePng(64, 4000, test::noise, {.compression = 0});
  const auto trickleTime = std::chrono::seconds(trickled.size() / kTrickleBytesPerSecond);
  ASSERT_GE(trickleTime, std::chrono::minutes(10));
  constexpr auto kNoLimit = std::chrono::hours(1);
  struct Case {
    const char* what;
    int slow;
    std::string bytes;
    std::vector<std::string> faults;
    const char* reason;  ///< what the slow ones end with while the others show; "" still going
  };
  const std::vector<Case> cases = {
      // Fewer than the connections to one host: a sixth carries the others meanwhile.
      {"5 links trickling at 1.5 KB/s", 5, trickled,
       {"/slow*=trickle:" + std::to_string(kTrickleBytesPerSecond)}, ""},
      {"a progressive JPEG of 5000 scans", 1, test::scanBomb(2048, 2048, 5000), {},
       "more than 32 progressive scans"},
      // Within every limit, but its rows take long to read and reduce: the others are decoded
      // beside it.
      {"a picture of 16384 x 8192", 1, test::encodePng(16384, 8192, test::halves(16384)), {},
       ""},
  };
  const std::string png = savedPicture(8, 8, false, root.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir site;
    // The others come a moment later, so that the slow ones are first in every queue.
    std::vector<std::string> faults = {"*=delay:200"};
    for (int i = 0; i < c.slow; ++i) {
      site.write("slow" + std::to_string(i), c.bytes);
      faults.push_back("/slow" + std::to_string(i) + "=delay:0");
      for (const std::string& f : c.faults) {
        std::string fault = f;
        faults.push_back(fault.replace(fault.find('*'), 1, std::to_string(i)));
      }
    }
    for (int i = c.slow; i < 39; ++i) site.write("p" + std::to_string(i), png);
    test::FeedServer server(site.path(), faults);
    Reports reports;
    RemotePictureOptions options = reports.options();
    options.decodeTimeLimit = kNoLimit;
    auto loader = std::make_unique<Loader>(renderer, options, kNoLimit);
    std::vector<ImagePtr> handles;
    for (int i = 0; i < 39; ++i)
      handles.push_back(loader->load(
          server.url((i < c.slow ? "/slow" : "/p") + std::to_string(i)), "x", {}));
    const auto start = std::chrono::steady_clock::now();
    auto othersIn = [&] {
      return std::all_of(handles.begin() + c.slow, handles.end(),
                         [](const ImagePtr& h) { return h->frameHeight() == 8; });
    };
    auto slowSaid = [&](int i) { return reports.about(server.url("/slow" + std::to_string(i))); };
    auto settled = [&] { return othersIn() && (!*c.reason || !slowSaid(0).empty()); };
    while (!settled() && std::chrono::steady_clock::now() - start < trickleTime) loader->pump();
    ASSERT_TRUE(othersIn());
    for (int i = 0; i < c.slow; ++i) {
      EXPECT_EQ(handles[i]->frameHeight(), 0);
      const std::vector<std::string> said = slowSaid(i);
      if (*c.reason) {  // ended by the bound on its work, long before its time limit
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(c.reason), std::string::npos) << said[0];
      } else {
        EXPECT_TRUE(said.empty()) << said[0];
      }
    }
    loader.reset();  // the trickling transfers end with it, long before they would
  }
}

TEST_F(ImageLoaderTest, ATransferEndsAtItsTimeLimitHoweverSteadilyItTrickles) {
  root.write("slow.png", test::encodePng(64, 120, test::noise, {.compression = 0}));
  test::FeedServer server(root.path(), {"/slow.png=trickle:1500"});
  Reports reports;
  Loader loader(renderer, reports.options(), std::chrono::seconds(1));
  const ImagePtr slow = loader.load(server.url("/slow.png"), "s1", {});
  loader.finishAll();
  EXPECT_EQ(slow->frameHeight(), 0);
  const std::vector<std::string> said = reports.about(server.url("/slow.png"));
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("timed out"), std::string::npos) << said[0];
}

// Python's own http.server, with its default listen queue of 5 and one connection a request,
// answering each picture after 250 ms: every one of 39 pictures comes, and the server never
// answers more than 6 at once.
TEST_F(ImageLoaderTest, AModestServerGetsEveryPictureAtMostSixRequestsAtOnce) {
  const std::string png = savedPicture(8, 8, false, root.path());
  for (int i = 0; i < 39; ++i) root.write("p" + std::to_string(i) + ".png", png);
  const test::ServerProcess server({"python3", TC_SOURCE_DIR "/tests/net/modest_server.py",
                                    root.path().string(), "250"});
  const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
  Reports reports;
  Loader loader(renderer, reports.options());
  std::vector<ImagePtr> handles;
  for (int i = 0; i < 39; ++i)
    handles.push_back(loader.load(base + "/p" + std::to_string(i) + ".png", "p", {}));
  loader.finishAll();
  for (const ImagePtr& h : handles) EXPECT_EQ(h->frameHeight(), 8);
  EXPECT_TRUE(reports.lines.empty()) << reports.lines[0];
  CurlHttpClient client;
  const RequestId busiest = client.get(base + "/busiest");
  client.finishAll();
  const std::vector<HttpReply> replies = client.poll();
  ASSERT_EQ(replies.size(), 1u);
  ASSERT_EQ(replies[0].id, busiest);
  EXPECT_LE(std::stoi(replies[0].body), 6);
  EXPECT_GE(std::stoi(replies[0].body), 2) << "the pictures come side by side";
}

// A picture whose server refuses the connection is asked for once more a second later: a
// server that has just come up serves it then. One that is still down is told once.
TEST_F(ImageLoaderTest, ARefusedPictureIsAskedForOnceMoreASecondLater) {
  root.write("p.png", savedPicture(8, 6, false, root.path()));
  const std::string port = std::to_string(test::unusedPort());
  const std::string down = "http://127.0.0.1:" + std::to_string(test::unusedPort()) + "/p.png";
  Reports reports;
  Loader loader(renderer, reports.options());
  const ImagePtr late = loader.load("http://127.0.0.1:" + port + "/p.png", "late", {});
  const ImagePtr never = loader.load(down, "never", {});
  const test::ServerProcess server(
      {"python3", TC_FEED_SERVER, "--root", root.path().string(), "--port", port});
  loader.finishAll();
  EXPECT_EQ(late->frameHeight(), 6);
  EXPECT_EQ(never->frameHeight(), 0);
  const std::vector<std::string> said = reports.about(down);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("Connection refused"), std::string::npos) << said[0];
}

// Bodies that do not fit in the bodies' part together wait for their share, their transfers
// paused, their stall clocks stopped: each of six bodies of 1 MiB comes in its turn.
TEST_F(ImageLoaderTest, BodiesWaitForTheirShareOfTheBudget) {
  const std::string png = test::encodePng(512, 512, test::noise, {.compression = 0});
  ASSERT_GT(png.size(), 1u << 20);
  for (int i = 0; i < 6; ++i) root.write("p" + std::to_string(i) + ".png", png);
  test::FeedServer server(root.path(), {"*=delay:100"});
  PictureBudget budget(png.size() * 3 / 2, 32u << 20, 32u << 20);
  Reports reports;
  RemotePictures pictures(reports.options(), budget, std::make_unique<CurlPictureFetch>());
  RemoteImageLoader images(renderer, pictures);
  std::vector<ImagePtr> handles;
  for (int i = 0; i < 6; ++i)
    handles.push_back(images.load(server.url("/p" + std::to_string(i) + ".png"), "p", {}));
  images.finishAll();
  for (const ImagePtr& h : handles) EXPECT_EQ(h->frameWidth(), 512);
  EXPECT_TRUE(reports.lines.empty()) << reports.lines[0];
  EXPECT_GE(budget.peak(), png.size()) << "the bodies took their shares";
  EXPECT_EQ(budget.inUse(PictureBudget::Pool::bodies), 0u);
}

/// Hands each picture the same body as soon as it is asked for, from the caller's thread.
class BodyAtOnce : public PictureFetch {
 public:
  explicit BodyAtOnce(std::string body) : body_(std::move(body)) {}
  void fetch(std::size_t id, const WebLink&, Done done) override { done({.id = id, .body = body_, .status = 200, .failure = {}, .share = {}}); }

 private:
  std::string body_;
};

// Ending the pictures stops a decode under way between two of its rows, rather than waiting
// until the picture is done.
TEST(RemotePictures, EndingStopsTheDecodesUnderWay) {
  const std::string big = test::encodePng(16384, 6000, test::halves(16384));
  PictureBudget budget;
  RemotePictureOptions options;
  options.decodeTimeLimit = std::chrono::minutes(10);
  auto timeOf = [](auto&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::steady_clock::now() - start;
  };
  const auto whole = timeOf([&] {
    RemotePictures pictures(options, budget, std::make_unique<BodyAtOnce>(big));
    pictures.start(0, "http://pictures.test/big.png", {});
    pictures.waitAll();
    ASSERT_EQ(pictures.take().at(0).picture->height, 6000u);
  });
  auto pictures =
      std::make_unique<RemotePictures>(options, budget, std::make_unique<BodyAtOnce>(big));
  pictures->start(0, "http://pictures.test/big.png", {});
  std::this_thread::sleep_for(whole / 4);  // a decode thread is well into its rows
  const auto ending = timeOf([&] { pictures.reset(); });
  EXPECT_LT(ending, whole / 4) << "the decode of " << whole.count() << " ns went on";
}

// Every picture takes its memory from one budget: one whose decode alone needs more than the
// decoders' part is refused, one that the kept pixels have no room for is refused unless its
// body is kept to decode it again, and pictures that fit one at a time wait for each other
// and all show.
TEST(RemotePictures, PicturesShareOneBudget) {
  const std::string png = test::encodePng(200, 200, test::halves(200));  // 160 000 bytes of pixels
  struct Case {
    const char* what;
    std::size_t decoding, kept, keptBodies;
    int shown, withPixels;
    const char* reason;  ///< of the others
  };
  const std::vector<Case> cases = {
      {"decodes one at a time", 300'000, 1'000'000, 0, 3, 3, ""},
      {"no decode fits", 100'000, 1'000'000, 0, 0, 0,
       "more than the 1 MiB that pictures may take while"},
      {"one picture kept", 300'000, 200'000, 0, 1, 1,
       "the pictures of this run would take more than 1 MiB"},
      {"one picture kept, the others' bodies", 300'000, 200'000, 1u << 20, 3, 1, ""},
      {"one picture kept, two bodies", 300'000, 200'000, png.size() * 5 / 2, 2, 1,
       "the pictures of this run would take more than 1 MiB"},
      {"no picture fits the kept", 300'000, 100'000, 1u << 20, 0, 0,
       "needs 1 MiB as a texture, more than the 1 MiB that the shown pictures may take"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PictureBudget budget(1u << 20, c.decoding, c.kept, c.keptBodies);
    Reports reports;
    std::vector<PictureArrival> arrivals;
    {
      RemotePictures pictures(reports.options(), budget, std::make_unique<BodyAtOnce>(png));
      for (std::size_t i = 0; i < 3; ++i)
        pictures.start(i, "http://pictures.test/p" + std::to_string(i) + ".png", {});
      pictures.waitAll();
      arrivals = pictures.take();
    }
    ASSERT_EQ(arrivals.size(), 3u);
    const int shown = int(std::count_if(arrivals.begin(), arrivals.end(),
                                        [](const PictureArrival& a) { return a.picture; }));
    EXPECT_EQ(shown, c.shown);
    const int withPixels = int(std::count_if(arrivals.begin(), arrivals.end(), [](auto& a) {
      return a.picture && a.picture->argb.size() == 200u * 200u;
    }));
    EXPECT_EQ(withPixels, c.withPixels);
    ASSERT_EQ(reports.lines.size(), std::size_t(3 - c.shown));
    for (const std::string& line : reports.lines)
      EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_LE(budget.peak(), c.decoding + c.kept + c.keptBodies);
    EXPECT_EQ(budget.inUse(PictureBudget::Pool::kept), std::size_t(c.withPixels) * 160'000);
    arrivals.clear();  // the textures' shares go with them
    EXPECT_EQ(budget.inUse(PictureBudget::Pool::kept), 0u);
  }
}

// The textures are a cache by when they were last drawn: with room for one, a picture that a
// frame shows takes the room of one not shown in the last two frames, which gives its texture
// back, keeps its size and is decoded again once shown again; one shown lately keeps it.
TEST_F(ImageLoaderTest, TexturesNotDrawnLatelyMakeRoomAndAreDecodedAgain) {
  const std::string png = test::encodePng(200, 100, test::halves(200));  // 80 000 bytes of pixels
  PictureBudget budget(1u << 20, 1u << 20, 100'000, 1u << 20);
  Reports reports;
  RemotePictures pictures(reports.options(), budget, std::make_unique<BodyAtOnce>(png));
  RemoteImageLoader images(renderer, pictures);
  const std::vector<ImagePtr> handles = {images.load("http://pictures.test/a.png", "a", {}),
                                         images.load("http://pictures.test/b.png", "b", {})};
  images.finishAll();
  auto withTexture = [&] {
    std::string which;
    for (const ImagePtr& h : handles) {
      EXPECT_EQ(h->frameWidth(), 200) << "the size stays once decoded";
      EXPECT_EQ(h->frameHeight(), 100);
      EXPECT_EQ(textured(h).pending(), textured(h).texture() == nullptr);
      if (textured(h).texture()) which += h->name();
    }
    return which;
  };
  const std::string first = withTexture();
  ASSERT_EQ(first.size(), 1u);
  const ImagePtr& waiting = handles[first == "a" ? 1 : 0];
  const ImagePtr& holding = handles[first == "a" ? 0 : 1];
  // A frame shows both: neither gives way, as the one with the texture was shown lately.
  for (int frame = 0; frame < 3; ++frame) {
    textured(waiting).markShown();
    textured(holding).markShown();
    images.pump();
    images.finishAll();
    EXPECT_EQ(withTexture(), first);
  }
  // The frames show only the other one now: two frames later the room is its.
  for (int frame = 0; frame < 3; ++frame) {
    textured(waiting).markShown();
    images.pump();
    images.finishAll();
  }
  EXPECT_EQ(withTexture(), waiting->name());
  EXPECT_EQ(budget.inUse(PictureBudget::Pool::kept), 80'000u);
  // And back, decoded again from the kept body.
  for (int frame = 0; frame < 4; ++frame) {
    textured(holding).markShown();
    images.pump();
    images.finishAll();
  }
  EXPECT_EQ(withTexture(), holding->name());
  EXPECT_TRUE(reports.lines.empty()) << reports.lines[0];
}

}  // namespace
}  // namespace tc
