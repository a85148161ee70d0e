// tarvik_bench: what a frame of each screen costs against its floor, with the real fonts, art,
// offscreen renderer, picture loader and loopback server; the magazine and the forecast list
// scrolled through with feeds far larger than the demo's, made here; a frame-time run at real
// pace while 39 large pictures arrive; 39 pictures from a server that answers each after
// 300 ms, over HTTP/1.1 and over HTTP/2; the peak memory with 39 large noisy pictures next to
// its floor; the frame in which a 4 MB feed reply arrives; and the
// time from exec to the first frame. Not part of the test suite.
//
//   build/tarvik_bench               every arm
//   build/tarvik_bench --list        the arm names
//   build/tarvik_bench ARM...        only those arms
//
// Each arm prints lines "ARM<TAB>METRIC<TAB>VALUE". The floor of a frame is the same frame's
// texture copies, as the renderer made them, replayed with nothing else: clearing and copying
// is what no renderer can avoid. bench/compare runs two builds arm by arm side by side.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "app/picture_loader.h"
#include "app/real_facilities.h"
#include "app/screens.h"
#include "app/session.h"
#include "assets/manifest.h"
#include "feed/app_state.h"
#include "feed/feed_parse.h"
#include "platform/budgets.h"
#include "platform/ini.h"
#include "platform/net/curl_picture_fetch.h"
#include "platform/net/http_client.h"
#include "platform/net/picture_decoder.h"
#include "platform/net/transfer.h"
#include "platform/runtime.h"
#include "platform/sdl/art.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/libraries.h"
#include "platform/sdl/pacer.h"
#include "platform/sdl/renderer.h"
#include "platform/storage.h"
#include "support/feed_server.h"
#include "support/nginx.h"
#include "support/picture_bytes.h"
#include "process_bench.h"

namespace tc {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kBudgetMs = 1000.0 / kFrameRate;

double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

/// The value below which `p` of the samples lie.
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void report(const std::string& arm, const std::string& metric, double value) {
  std::printf("%s\t%s\t%.3f\n", arm.c_str(), metric.c_str(), value);
  std::fflush(stdout);
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

const std::filesystem::path kDemoRoot = TC_SOURCE_DIR "/demo";
std::string demoFeed() { return readFile(kDemoRoot / "tarvikclima/tarvikclimaapp3.ini"); }

// ---- Stress feeds ----

/// Spanish words with blanks between them, `bytes` long; with `breaks`, every ninth blank is
/// a "#" line break.
std::string words(size_t bytes, bool breaks = false) {
  static const char* const kWords[] = {"lluvia", "índice", "sierra", "nevadas", "costa",
                                       "mañana", "tormenta", "viento", "calor", "niebla"};
  std::string s;
  s.reserve(bytes + 16);
  for (size_t i = 0; s.size() < bytes; ++i) {
    s += kWords[(i * 7 + i / 10) % std::size(kWords)];
    s += breaks && i % 9 == 8 ? '#' : ' ';
  }
  s.resize(bytes);
  return s;
}

/// The demo feed with the body of section `name` replaced by `body`.
std::string withSection(std::string feed, const std::string& name, const std::string& body) {
  const std::string head = "[" + name + "]\n";
  const size_t start = feed.find(head) + head.size();
  size_t end = feed.find("\n[", start);
  end = end == std::string::npos ? feed.size() : end + 1;
  return feed.replace(start, end - start, body);
}

/// A magazine of 110 lines of `bytes` each, the prefixes of `prefixes` in turn; with `breaks`,
/// every third line has "#" breaks.
std::string magazine(size_t bytes, const std::vector<std::string>& prefixes, bool breaks = true) {
  std::string body;
  for (int n = 1; n <= 110; ++n)
    body += "l" + std::to_string(n) + "=" + prefixes[(n - 1) % prefixes.size()] + words(bytes, breaks && n % 3 == 0) +
            "\n";
  return withSection(demoFeed(), "NOTICIA", body);
}

/// Bytes of each magazine line of the 4 MB feed: the whole feed stays under the 4 MiB that the
/// app takes of a reply.
constexpr size_t kFourMbLine = 35 << 10;

/// Body text, centred and right-aligned lines (never wrapped), colours and fonts in turn.
const std::vector<std::string> kMixed = {"", "+E", "%15", ".", ">", "+A ", "%18", "+D"};

std::string rotatedMagazine() {
  std::string feed = demoFeed();
  const std::pair<const char*, const char*> lines[] = {{"l28=", "]"}, {"l70=", "/"},
                                                       {"l90=", "["}};
  for (auto [key, prefix] : lines) {
    const size_t at = feed.find(std::string("\n") + key) + 1;
    const size_t end = feed.find('\n', at);
    feed.replace(at, end - at, key + std::string(prefix) + words(30 << 10));
  }
  return feed;
}

std::string longTownNames() {
  std::string feed = demoFeed();
  for (int n = 1; n <= 20; ++n) {
    const std::string key = "\ncd" + std::to_string(n) + "=";
    const size_t at = feed.find(key);
    if (at == std::string::npos) continue;
    const size_t from = at + key.size(), end = feed.find('\n', from);
    feed.replace(from, end - from, words(100 << 10));
  }
  return feed;
}

// ---- The app on the real facilities ----

/// Where the app draws: offscreen, or into a window (of a window arm's own process).
enum class Output { offscreen, window };

void initSdl(Output output = Output::offscreen) {
  static const SdlLibraries sdl(output == Output::window ? SdlVideo::window : SdlVideo::headless);
  if (!sdl.ok()) std::abort();
}

/// The real facilities as the host wires them for a run at real pace, with a storage folder
/// of their own; offscreen, also with no dialog window and no browser.
struct Facilities {
  explicit Facilities(const std::string& server, Output output = Output::offscreen) {
    initSdl(output);
    Options o;
    o.server = server;
    o.headless = output == Output::offscreen;
    o.storage = storageDir.path().string();
    o.date = LocalDate{5, 3, 2026};
    Result<std::unique_ptr<RealFacilities>> opened = RealFacilities::open(o);
    if (!opened) {
      std::cerr << "tarvik_bench: " << opened.error() << "\n";
      std::exit(1);
    }
    real = std::move(*opened);
    if (const Status& fonts = real->fonts->ready(); !fonts) {
      std::cerr << "tarvik_bench: " << fonts.error() << "\n";
      std::exit(1);
    }
    real->art->finish();  // no art rasterised while the frames are timed
  }
  test::TempDir storageDir;
  std::unique_ptr<RealFacilities> real;
};

/// The app on the real facilities, run a step at a time as the host runs it, without the
/// trace, from the start or from precarga with `feed` parsed.
struct Stage {
  Facilities facilities;
  SdlRenderer* renderer;
  SdlFonts* fonts;
  AppState state;
  App app;
  Plan plan;  // no script, screenshots or frame count
  Session session;

  explicit Stage(const test::FeedServer& server, Output output = Output::offscreen)
      : facilities(server.base(), output),
        renderer(facilities.real->renderer.get()),
        fonts(facilities.real->fonts.get()),
        app(tarvikScreens({server.base(), state}), facilities.real->services(), *fonts),
        session(*facilities.real, app, plan) {}
  /// Enters `screen` with `feed` parsed and its pictures loaded (all of them arrived unless
  /// `wait` is false), and runs three frames there.
  Stage(const std::string& feed, const test::FeedServer& server, const std::string& screen,
        bool wait = true, Output output = Output::offscreen)
      : Stage(server, output) {
    IniReader ini;
    ini.load(std::regex_replace(feed, std::regex("\\{\\{BASE\\}\\}"), server.base()));
    state.model = parseFeed(ini);
    app.start("precarga");
    if (wait) facilities.real->images->finishAll();
    app.goTo(app.screenId(screen));
    for (int i = 0; i < 3; ++i) frame();
  }

  /// One step, its drawing finished.
  const FrameRecord& frame() {
    session.step();
    SDL_RenderFlush(renderer->sdl());
    return session.shown();
  }
};

/// A copy of `src` with its own pixels, its blend mode and its colour and alpha mods: a
/// frame's textures may be gone by the end of the frame.
SDL_Texture* duplicate(SDL_Renderer* r, SDL_Texture* src) {
  int w = 0, h = 0;
  SDL_QueryTexture(src, nullptr, nullptr, &w, &h);
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  Uint8 cr, cg, cb, a;
  SDL_BlendMode mode;
  SDL_GetTextureColorMod(src, &cr, &cg, &cb);
  SDL_GetTextureAlphaMod(src, &a);
  SDL_GetTextureBlendMode(src, &mode);
  SDL_SetTextureColorMod(src, 255, 255, 255);
  SDL_SetTextureAlphaMod(src, 255);
  SDL_SetTextureBlendMode(src, SDL_BLENDMODE_NONE);
  SDL_Texture* target = SDL_GetRenderTarget(r);
  SDL_SetRenderTarget(r, t);
  SDL_RenderCopy(r, src, nullptr, nullptr);
  SDL_SetRenderTarget(r, target);
  SDL_SetTextureColorMod(src, cr, cg, cb);
  SDL_SetTextureAlphaMod(src, a);
  SDL_SetTextureBlendMode(src, mode);
  SDL_SetTextureColorMod(t, cr, cg, cb);
  SDL_SetTextureAlphaMod(t, a);
  SDL_SetTextureBlendMode(t, mode);
  return t;
}

/// The floor of one frame: its fill and its texture copies onto the display, the tiles of its
/// scrolled content among them, replayed.
class Floor {
 public:
  Floor(Stage& stage, const FrameRecord& rec) : r_(stage.renderer->sdl()), fill_(rec.fill) {
    // What a frame copies onto the display: tiles composed in it are not part of it.
    stage.renderer->observeCopies([this](const SdlRenderer::Copy& c) {
      if (c.intoTile) return;
      copies_.push_back(c);
      copies_.back().texture = duplicate(r_, c.texture);
    });
    stage.renderer->draw(rec, *stage.fonts);
    stage.renderer->observeCopies(nullptr);
  }
  ~Floor() {
    for (const SdlRenderer::Copy& c : copies_) SDL_DestroyTexture(c.texture);
  }
  Floor(const Floor&) = delete;
  Floor& operator=(const Floor&) = delete;

  /// The replay's time in ms.
  double run() const {
    const auto t0 = Clock::now();
    if (fill_) {
      SDL_SetRenderDrawColor(r_, fill_->r, fill_->g, fill_->b, 255);
      SDL_RenderClear(r_);
    }
    for (const SdlRenderer::Copy& c : copies_) {
      const SDL_Rect* src = c.src ? &*c.src : nullptr;
      if (c.turned)
        SDL_RenderCopyExF(r_, c.texture, src, &c.dst, c.angle, c.angle != 0 ? &c.pivot : nullptr,
                          c.flip);
      else
        SDL_RenderCopyF(r_, c.texture, src, &c.dst);
    }
    SDL_RenderFlush(r_);
    return msSince(t0);
  }
  size_t size() const { return copies_.size(); }

 private:
  SDL_Renderer* r_;
  std::optional<Color> fill_;
  std::vector<SdlRenderer::Copy> copies_;
};

/// One screen standing still: the median frame and the median floor, a frame and a replay in
/// turn, so that both see the same machine. Each frame is drawn whole, as a frame that
/// changed is: the renderer draws none of a still screen's frames but the first (the window
/// arms measure that).
void stillScreen(const std::string& arm, const std::string& feed, const std::string& screen,
                 const test::FeedServer& server) {
  Stage stage(feed, server, screen);
  std::vector<double> app, floor;
  Floor f(stage, stage.frame());
  for (int i = 0; i < 400; ++i) {
    stage.renderer->redrawNext();
    const auto t0 = Clock::now();
    stage.frame();
    app.push_back(msSince(t0));
    floor.push_back(f.run());
  }
  report(arm, "app_ms", median(app));
  report(arm, "floor_ms", median(floor));
  report(arm, "ratio", median(app) / median(floor));
  report(arm, "budget_pct", 100 * median(app) / kBudgetMs);
}

/// A screen scrolled from the top to `bottom` by `step` units a frame: every frame timed,
/// and each frame's floor (median of three replays).
void scrolledScreen(const std::string& arm, const std::string& feed, const std::string& screen,
                    double bottom, const test::FeedServer& server) {
  constexpr double kStep = 40;
  Stage stage(feed, server, screen);
  std::vector<double> app, floor;
  for (double top = 0; top <= bottom; top += kStep) {
    stage.app.setViewTop(top);
    const auto t0 = Clock::now();
    FrameRecord rec = stage.frame();
    app.push_back(msSince(t0));
    Floor f(stage, rec);
    floor.push_back(median({f.run(), f.run(), f.run()}));
  }
  report(arm, "frames", static_cast<double>(app.size()));
  report(arm, "app_max_ms", *std::max_element(app.begin(), app.end()));
  report(arm, "app_mean_ms", mean(app));
  report(arm, "floor_mean_ms", mean(floor));
  report(arm, "ratio", mean(app) / mean(floor));
  report(arm, "over_budget",
         static_cast<double>(std::count_if(app.begin(), app.end(),
                                           [](double ms) { return ms > kBudgetMs; })));
}

/// The window's size for the window sweep: 1.5 pixels a unit, a density between whole ones.
constexpr int kSweptWindowW = 720, kSweptWindowH = 1200;

/// The magazine scrolled from the top to 3100 by 40 units a frame in a window of
/// kSweptWindowW x kSweptWindowH, each frame presented: with the demo feed, then with 1 MB
/// of news lines, the mean and the slowest frame of each. Run in a process of its own on the
/// X display of a window arm.
void windowSweep(const std::string& arm, const test::FeedServer& server) {
  constexpr double kStep = 40, kBottom = 3100;
  std::map<std::string, double> means;
  for (const auto& [name, feed] : {std::pair<std::string, std::string>("demo", demoFeed()),
                                   {"1mb", magazine(9500, kMixed)}}) {
    Stage stage(feed, server, "notisias_semanales2", true, Output::window);
    SDL_SetWindowSize(stage.renderer->sdlWindow(), kSweptWindowW, kSweptWindowH);
    int w = 0, h = 0;
    for (int i = 0; i < 200 && (w != kSweptWindowW || h != kSweptWindowH); ++i, SDL_Delay(10)) {
      stage.frame();  // takes the window's events and follows its density
      SDL_GetRendererOutputSize(stage.renderer->sdl(), &w, &h);
    }
    stage.frame();
    std::vector<double> frames;
    for (double top = 0; top <= kBottom; top += kStep) {
      stage.app.setViewTop(top);
      const auto t0 = Clock::now();
      stage.frame();
      frames.push_back(msSince(t0));
    }
    means[name] = mean(frames);
    report(arm, name + "_density", stage.renderer->density());
    report(arm, name + "_mean_ms", means[name]);
    report(arm, name + "_max_ms", *std::max_element(frames.begin(), frames.end()));
    report(arm, name + "_over_10ms",
           static_cast<double>(std::count_if(frames.begin(), frames.end(),
                                             [](double ms) { return ms > 10; })));
  }
  report(arm, "mean_over_demo_ms", means["1mb"] - means["demo"]);
}

/// Whether rotated text `op`, its view top taken off, reaches the display: as the renderer
/// decides whether to draw it.
bool rotatedOnDisplay(const TextOp& op, double viewTop, const SdlFonts& fonts) {
  const RotatedBounds b = displayedBounds(op, viewTop, TTF_FontHeight(fonts.face(op.font)));
  return b.dx < kContentWidth && b.dy < kDisplayHeight && b.dx + b.w > 0 && b.dy + b.h > 0;
}

/// The same sweep at 30 frames a second, one draw a frame as the host makes it: for each
/// rotated text, the frames from the first in which it reaches the display to the first in
/// which it shows: drawn onto the display, or into a tile of the content in this frame or an
/// earlier one (a tile is kept and copied while its ops stay the same). A text that never
/// shows counts the frames it was on the display.
void rotatedWaits(const std::string& arm, const std::string& feed, const std::string& screen,
                  double bottom, const test::FeedServer& server) {
  constexpr double kStep = 40;
  Stage stage(feed, server, screen);
  struct Wait {
    int from = -1, shown = -1, last = -1;
  };
  // A text by its layout, angle and place in the content, which stay while it scrolls.
  using Key = std::tuple<const void*, double, double, double>;
  auto keyOf = [](const TextOp& t) { return Key{t.lines.identity(), t.angle, t.x, t.y}; };
  std::map<Key, Wait> waits;
  std::set<Key> drawn, inTiles;
  stage.renderer->observeCopies([&](const SdlRenderer::Copy& c) {
    if (c.text) (c.intoTile ? inTiles : drawn).insert(keyOf(*c.text));
  });
  std::vector<double> frames;
  FramePacer pacer(kFrameRate);
  int n = 0;
  for (double top = 0; top <= bottom; top += kStep, ++n) {
    stage.app.setViewTop(top);
    drawn.clear();
    const auto t0 = Clock::now();
    const FrameRecord& rec = stage.frame();
    frames.push_back(msSince(t0));
    for (const DrawOp& op : rec.ops) {
      const auto* text = std::get_if<TextOp>(&op);
      if (!text || text->angle == 0 || text->lines.empty() ||
          !rotatedOnDisplay(*text, rec.viewTop, *stage.fonts))
        continue;
      const Key key = keyOf(*text);
      Wait& w = waits[key];
      if (w.from < 0) w.from = n;
      w.last = n;
      if (w.shown < 0 && (drawn.count(key) || inTiles.count(key))) w.shown = n;
    }
    pacer.wait();
  }
  stage.renderer->observeCopies(nullptr);
  int longest = 0, unshown = 0;
  for (const auto& [text, w] : waits) {
    longest = std::max(longest, w.shown >= 0 ? w.shown - w.from : w.last - w.from + 1);
    unshown += w.shown < 0;
  }
  report(arm, "rotated_texts", static_cast<double>(waits.size()));
  report(arm, "frames_to_show_max", longest);
  report(arm, "never_shown", unshown);
  report(arm, "paced_max_ms", *std::max_element(frames.begin(), frames.end()));
}

// ---- Large pictures arriving at real pace ----

/// Writes the demo feed into the publisher folder `root` with each of its picture links
/// pointing to a copy of the JPEG `picture` instead; gives the names of the demo's pictures
/// that the links named, one for each link.
std::vector<std::string> writeFeedWithPictures(const test::TempDir& root,
                                               const std::string& picture) {
  std::string feed = demoFeed();
  const std::regex link("\\{\\{BASE\\}\\}/tarvikclima/img/(\\w+)\\.png");
  std::vector<std::string> names;
  for (std::sregex_iterator it(feed.begin(), feed.end(), link), end; it != end; ++it) {
    names.push_back((*it)[1].str());
    root.write("big/" + names.back() + ".jpg", picture);
  }
  root.write("tarvikclima/tarvikclimaapp3.ini",
             std::regex_replace(feed, link, "{{BASE}}/big/$1.jpg"));
  return names;
}

/// A publisher folder with the demo feed whose 39 links point to JPEG pictures of 4000 x 3000.
void writeLargePictures(const test::TempDir& root) {
  initSdl();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4000, 3000, 24, SDL_PIXELFORMAT_RGB24);
  for (int y = 0; y < s->h; ++y) {
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w * 3; ++x) row[x] = static_cast<Uint8>((x * 7 + y * 3 + x * y) >> 3);
  }
  const std::filesystem::path file = root.path() / "picture.jpg";
  IMG_SaveJPG(s, file.c_str(), 85);
  SDL_FreeSurface(s);
  writeFeedWithPictures(root, readFile(file));
}

/// The satellite gallery at 30 frames a second while its pictures arrive: every frame timed
/// from the loader's pump to the end of drawing, for 20 seconds.
void picturesArriving(const std::string& arm) {
  test::TempDir root;
  writeLargePictures(root);
  test::FeedServer server(root.path());
  Stage stage(readFile(root.path() / "tarvikclima/tarvikclimaapp3.ini"), server, "satelite",
              false);
  std::vector<double> frames;
  FramePacer pacer(kFrameRate);
  for (int i = 0; i < 20 * kFrameRate; ++i) {
    const auto t0 = Clock::now();
    stage.frame();
    frames.push_back(msSince(t0));
    pacer.wait();
  }
  int arrived = 0;
  for (const auto& [name, handle] : stage.state.bank.handles)
    arrived += handle && handle->frameWidth() > 0;
  report(arm, "max_ms", *std::max_element(frames.begin(), frames.end()));
  report(arm, "p99_ms", percentile(frames, 0.99));
  report(arm, "over_budget",
         static_cast<double>(std::count_if(frames.begin(), frames.end(),
                                           [](double ms) { return ms > kBudgetMs; })));
  report(arm, "pictures_shown", arrived);
}

// ---- The memory of large pictures ----

/// The MiB of pixels that the app keeps of `picture` at a pixel density of 1, reduced to the
/// content's width, as its picture loader decodes it.
double keptMib(const std::string& picture) {
  PictureLimits kept;
  kept.maxPixelWidth = static_cast<std::uint32_t>(kContentWidth);
  const DecodeResult decoded = decodePicture(picture, kept);
  return decoded.picture ? static_cast<double>(decoded.picture->argb.size() * 4) / (1 << 20) : 0;
}

/// The app's peak memory, headless, with the demo feed's links pointing to noisy JPEGs of
/// 4000 x 3000 (5.2 MB each at quality 54), next to its floor: the demo's own peak plus the
/// pictures' pixels at the size that the app keeps them. Three runs of each, in turn, so that
/// both see the same machine. The demo's peak already holds the demo's own pictures, which
/// the noisy ones replace: the floor less those is reported too.
void noisyPicturesMemory(const std::string& arm, const test::FeedServer& demo) {
  test::TempDir root;
  const std::string picture = test::encodeJpeg(4000, 3000, test::noise, {.quality = 54});
  const std::vector<std::string> names = writeFeedWithPictures(root, picture);
  test::FeedServer server(root.path());
  std::vector<double> demoPeaks, peaks;
  int notShown = 0;
  bool ended = true;
  for (int i = 0; i < 3; ++i) {
    const HeadlessPeak d = headlessPeak(demo), n = headlessPeak(server);
    demoPeaks.push_back(static_cast<double>(d.peakKb) / 1024);
    peaks.push_back(static_cast<double>(n.peakKb) / 1024);
    notShown = std::max(notShown, n.notShown);
    ended = ended && d.ended && n.ended;
  }
  double demoPicturesMib = 0;
  for (const std::string& name : names)
    demoPicturesMib += keptMib(readFile(kDemoRoot / "tarvikclima/img" / (name + ".png")));
  const double reducedMib = static_cast<double>(names.size()) * keptMib(picture);
  const double floorMib = median(demoPeaks) + reducedMib;
  report(arm, "picture_mb", static_cast<double>(picture.size()) / 1e6);
  report(arm, "peak_mib", median(peaks));
  report(arm, "peak_max_mib", *std::max_element(peaks.begin(), peaks.end()));
  report(arm, "demo_peak_mib", median(demoPeaks));
  report(arm, "reduced_pixels_mib", reducedMib);
  report(arm, "floor_mib", floorMib);
  report(arm, "ratio", median(peaks) / floorMib);
  report(arm, "demo_pictures_mib", demoPicturesMib);
  report(arm, "ratio_to_floor_less_demo_pictures", median(peaks) / (floorMib - demoPicturesMib));
  report(arm, "not_shown", notShown);
  report(arm, "ran_whole", ended ? 1 : 0);
}

// ---- Many pictures from a slow server ----

/// Adds the client ends of the connections to `port` that the system lists as open now.
void addConnections(int port, std::set<std::string>* clients) {
  std::ifstream tcp("/proc/net/tcp");
  std::string line;
  std::getline(tcp, line);  // the column names
  char local[64], remote[64];
  unsigned state = 0;
  while (std::getline(tcp, line))
    if (std::sscanf(line.c_str(), "%*d: %63s %63s %x", local, remote, &state) == 3 &&
        state == 1 && std::strtol(std::strchr(local, ':') + 1, nullptr, 16) == port)
      clients->insert(remote);
}

/// How long the server waits before it answers each picture.
constexpr int kPictureDelayMs = 300;

/// The folder of 39 small pictures p0.png to p38.png, and their delayed server.
struct DelayedPictures {
  DelayedPictures() {
    const std::string picture = readFile(kDemoRoot / "tarvikclima/img/s1.png");
    for (int i = 0; i < 39; ++i) root.write("p" + std::to_string(i) + ".png", picture);
  }
  test::TempDir root;
  test::FeedServer server{root.path(), {"*=delay:" + std::to_string(kPictureDelayMs)}};
};

/// The 39 pictures loaded from `base`: the time from the first request until all of them are
/// in, next to `boundMs`, and the connections to `port` that carried them.
void load39(const std::string& arm, const std::string& base, int port, double boundMs) {
  initSdl();
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 480, 800, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  {
    PictureLoader loader(renderer, 1, std::make_unique<CurlPictureFetch>());
    std::vector<ImagePtr> handles;
    const auto t0 = Clock::now();
    for (int i = 0; i < 39; ++i)
      handles.push_back(loader.load(base + "/p" + std::to_string(i) + ".png", "s1", {}));
    auto allIn = [&] {
      return std::all_of(handles.begin(), handles.end(),
                         [](const ImagePtr& h) { return h->frameWidth() > 0; });
    };
    std::set<std::string> clients;
    while (!allIn() && msSince(t0) < 30000) {
      loader.pump();
      addConnections(port, &clients);
    }
    report(arm, "all_in_ms", msSince(t0));
    report(arm, "bound_ms", boundMs);
    report(arm, "connections", static_cast<double>(clients.size()));
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

/// Over HTTP/1.1, 6 connections to the host take 7 rounds of the delay, and half a second
/// for the rest.
void picturesDelayed(const std::string& arm) {
  const DelayedPictures pictures;
  load39(arm, pictures.server.base(), pictures.server.port(), 7 * kPictureDelayMs + 500);
}

/// Over HTTPS with HTTP/2, nginx in front of the delayed server: the 39 requests go side by
/// side on one connection, so that all are in within two rounds of the delay. Also how many
/// of them nginx logged as HTTP/2.
void picturesDelayedHttp2(const std::string& arm) {
  if (!test::nginxInstalled()) {
    std::fprintf(stderr, "%s: nginx is not installed\n", arm.c_str());
    return;
  }
  const DelayedPictures pictures;
  const test::TestCertificates certificates;
  const test::TempDir work;
  const int port = test::unusedPort();
  const test::Nginx nginx(work.path(),
                          {.root = pictures.root.path(), .tls = certificates.server(),
                           .upstream = pictures.server.port()},
                          port);
  if (!nginx.serving()) {
    std::fprintf(stderr, "%s: nginx did not start: %s\n", arm.c_str(), nginx.errorLog().c_str());
    return;
  }
  trustCaFile(certificates.ca().string());
  load39(arm, "https://localhost:" + std::to_string(port), port, 2 * kPictureDelayMs);
  trustCaFile("");
  const std::vector<std::string> requests = nginx.requests();
  report(arm, "http2_requests",
         static_cast<double>(std::count_if(requests.begin(), requests.end(), [](auto& r) {
           return r.find(" 200 HTTP/2.0 ") != std::string::npos;
         })));
}

// ---- The start ----

/// The frame in which a 4 MB feed reply is handled, at real pace from the start screen.
void largeReply(const std::string& arm) {
  test::TempDir root;
  root.write("tarvikclima/tarvikclimaapp3.ini", magazine(kFourMbLine, kMixed));
  test::FeedServer server(root.path());
  Stage stage(server);
  stage.app.start();
  std::vector<double> frames;
  FramePacer pacer(kFrameRate);
  for (int i = 0; i < 3 * kFrameRate; ++i) {
    const auto t0 = Clock::now();
    stage.frame();
    frames.push_back(msSince(t0));
    pacer.wait();
  }
  report(arm, "max_ms", *std::max_element(frames.begin(), frames.end()));
  report(arm, "parsed", stage.state.model.arraynoticia[1].size() > 1000);
}

/// The app binary beside this one.
// ---- The arms ----

using Arm = std::function<void(const std::string& name, const test::FeedServer& demo)>;

std::vector<std::pair<std::string, Arm>> arms() {
  std::vector<std::pair<std::string, Arm>> out;
  for (const char* screen : {"Menu", "clima_hoy", "satelite", "tormenta", "notisias_semanales2",
                             "datos", "info", "ayuda", "Solmaforo"})
    out.emplace_back(std::string("demo_") + screen, [screen](const std::string& n,
                                                            const test::FeedServer& demo) {
      stillScreen(n, demoFeed(), screen, demo);
    });
  constexpr double kMagazineBottom = 3100, kListBottom = 3100;
  auto swept = [&](const char* name, std::function<std::string()> feed, const char* screen,
                   double bottom) {
    out.emplace_back(name, [feed, screen, bottom](const std::string& n,
                                                  const test::FeedServer& demo) {
      scrolledScreen(n, feed(), screen, bottom, demo);
    });
  };
  swept("magazine_1mb", [] { return magazine(9500, kMixed); }, "notisias_semanales2",
        kMagazineBottom);
  swept("magazine_4mb", [] { return magazine(kFourMbLine, kMixed); }, "notisias_semanales2",
        kMagazineBottom);
  swept("magazine_110x30kb", [] { return magazine(30 << 10, {""}, false); }, "notisias_semanales2",
        kMagazineBottom);
  out.emplace_back("magazine_rotated_30kb", [=](const std::string& n,
                                                const test::FeedServer& demo) {
    scrolledScreen(n, rotatedMagazine(), "notisias_semanales2", kMagazineBottom, demo);
    rotatedWaits(n, rotatedMagazine(), "notisias_semanales2", kMagazineBottom, demo);
  });
  swept("forecast_towns_100kb", longTownNames, "clima_hoy", kListBottom);
  out.emplace_back("menu_towns_100kb", [](const std::string& n, const test::FeedServer& demo) {
    stillScreen(n, longTownNames(), "Menu", demo);
  });
  out.emplace_back("reply_4mb", [](const std::string& n, const test::FeedServer&) {
    largeReply(n);
  });
  out.emplace_back("pictures_39_large", [](const std::string& n, const test::FeedServer&) {
    picturesArriving(n);
  });
  out.emplace_back("pictures_39_delayed", [](const std::string& n, const test::FeedServer&) {
    picturesDelayed(n);
  });
  out.emplace_back("pictures_39_delayed_http2", [](const std::string& n, const test::FeedServer&) {
    picturesDelayedHttp2(n);
  });
  out.emplace_back("pictures_39_noisy_memory", noisyPicturesMemory);
  out.emplace_back("start", start);
  out.emplace_back("run_end", runEnd);
  out.emplace_back("window_magazine_1mb", [](const std::string& n, const test::FeedServer&) {
    inOwnDisplay(n, kSweptWindowW + 200, kSweptWindowH + 100);
  });
  for (const char* screen : {"clima_hoy", "Menu"})
    out.emplace_back(std::string("window_") + screen,
                     [screen](const std::string& n, const test::FeedServer& demo) {
                       windowStill(n, screen, demo);
                     });
  return out;
}

}  // namespace
}  // namespace tc

int main(int argc, char** argv) {
  using namespace tc;
  std::vector<std::string> wanted(argv + 1, argv + argc);
  const auto all = arms();
  if (wanted.size() == 1 && wanted[0] == "--list") {
    for (const auto& [name, arm] : all) std::cout << name << "\n";
    return 0;
  }
  signal(SIGPIPE, SIG_IGN);
  test::FeedServer demo(kDemoRoot);
  if (wanted.size() == 2 && wanted[0] == "--in-window") {
    windowSweep(wanted[1], demo);
    return 0;
  }
  for (const auto& [name, arm] : all)
    if (wanted.empty() || std::find(wanted.begin(), wanted.end(), name) != wanted.end())
      arm(name, demo);
  return 0;
}
