// Frame costs of the busiest screens with the real fonts, art and offscreen renderer, and
// the cost of parsing the demo feed. Run build/tarvik_bench; not part of the test suite.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "assets/manifest.h"
#include "feed/app_state.h"
#include "feed/feed_parse.h"
#include "platform/ini.h"
#include "platform/runtime.h"
#include "platform/sdl/art.h"
#include "platform/sdl/facilities.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/renderer.h"
#include "app/screens.h"

namespace tc {
namespace {

std::string demoFeed() {
  std::ifstream f(TC_SOURCE_DIR "/demo/tarvikclima/tarvikclimaapp3.ini", std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

class Online : public Network {
 public:
  bool available() const override { return true; }
};

/// The app on the offscreen renderer with the demo feed parsed, entered at one screen.
struct Stage {
  std::unique_ptr<SdlRenderer> renderer;
  std::unique_ptr<SdlFonts> fonts;
  std::unique_ptr<SdlArt> art;
  Online network;
  SystemClock clock{LocalDate{5, 3, 2026}};
  AppState state;
  std::unique_ptr<App> app;

  explicit Stage(const std::string& screen) {
    std::string error;
    renderer = SdlRenderer::offscreen(&error);
    fonts = SdlFonts::open(&error);
    if (!renderer || !fonts) std::abort();
    art = std::make_unique<SdlArt>(renderer->sdl(), *fonts, loadManifests(TC_ART_DIR), nullptr);
    IniReader ini;
    ini.load(demoFeed());
    state.model = parseFeed(ini);
    Services s;
    s.network = &network;
    s.clock = &clock;
    s.art = art.get();
    app = std::make_unique<App>(tarvikScreens("http://127.0.0.1:1"), s, *fonts, &state);
    app->start(screen);
  }
};

void initSdl() {
  static const bool ok = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    return SDL_Init(SDL_INIT_VIDEO) == 0 && TTF_Init() == 0;
  }();
  if (!ok) std::abort();
}

/// The runtime's frame alone: updates, the screen's drawing and text layout.
void frameOnly(benchmark::State& bench, const char* screen) {
  initSdl();
  Stage stage(screen);
  for (auto _ : bench) benchmark::DoNotOptimize(stage.app->frame({}));
}

/// The frame and its rasterisation, as the host does it every frame.
void frameAndRender(benchmark::State& bench, const char* screen) {
  initSdl();
  Stage stage(screen);
  for (auto _ : bench) stage.renderer->draw(stage.app->frame({}), *stage.fonts);
}

BENCHMARK_CAPTURE(frameOnly, magazine, "notisias_semanales2")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frameOnly, weather, "clima_hoy")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frameAndRender, magazine, "notisias_semanales2")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frameAndRender, weather, "clima_hoy")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frameAndRender, menu, "Menu")->Unit(benchmark::kMicrosecond);

void parseDemoFeed(benchmark::State& bench) {
  const std::string feed = demoFeed();
  for (auto _ : bench) {
    IniReader ini;
    ini.load(feed);
    benchmark::DoNotOptimize(parseFeed(ini));
  }
}
BENCHMARK(parseDemoFeed)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tc

BENCHMARK_MAIN();
