// tarvik-clima: reads the command line, wires the real facilities and runs the frame loop.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "feed/app_state.h"
#include "platform/cli.h"
#include "platform/net/http_client.h"
#include "platform/net/image_loader.h"
#include "platform/net/network.h"
#include "platform/runtime.h"
#include "platform/sdl/art.h"
#include "platform/sdl/facilities.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/input.h"
#include "platform/sdl/pacer.h"
#include "platform/sdl/renderer.h"
#include "platform/storage.h"
#include "platform/trace.h"
#include "ui/screens.h"

namespace tc {
namespace {

constexpr int kUsageError = 2;
constexpr int kStartError = 1;

int fail(int status, const std::string& message) {
  std::cerr << "tarvik-clima: " << message << "\n";
  return status;
}

/// Whether a file can be written at `file`: its folder exists and may be written to.
bool writable(const std::string& file) {
  std::filesystem::path dir = std::filesystem::path(file).parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  return std::filesystem::is_directory(dir, ec) && access(dir.c_str(), W_OK) == 0 &&
         !std::filesystem::is_directory(file, ec);
}

/// What the command line asks for, checked before anything starts.
struct Plan {
  Options options;
  InputScript script;
  std::map<long long, std::vector<std::string>> shots;  ///< screenshot files by frame
  std::vector<ScreenDef> screens;
};

/// Checks the options against the files and screens they name; "" when all is well.
std::string checkPlan(Plan& plan) {
  const Options& o = plan.options;
  if (o.input) {
    std::ifstream in(*o.input, std::ios::binary);
    if (!in) return "cannot read the input script " + *o.input;
    std::stringstream text;
    text << in.rdbuf();
    plan.script = parseInputScript(text.str());
    if (!plan.script.error.empty()) return *o.input + ": " + plan.script.error;
  }
  for (const Screenshot& s : o.screenshots) {
    if (!writable(s.file)) return "cannot write the screenshot " + s.file;
    plan.shots[s.frame].push_back(s.file);
  }
  if (o.trace && !writable(*o.trace)) return "cannot write the trace " + *o.trace;
  plan.screens = tarvikScreens(o.server);
  if (o.start) {
    // Only a screen after inicio and precarga: entering a start screen there again would
    // start over (precarga would move on to itself without end).
    bool known = false;
    for (size_t i = 2; i < plan.screens.size(); ++i)
      known = known || plan.screens[i].name == *o.start;
    if (!known) return "unknown screen for --start: " + *o.start + " (a screen after precarga)";
  }
  return "";
}

/// SDL, SDL_ttf and SDL_image for the length of the run.
struct SdlLibraries {
  bool ok = false;
  explicit SdlLibraries(bool headless) {
    // Without the explicit dummy driver SDL may pick an offscreen driver that wants EGL.
    if (headless) setenv("SDL_VIDEODRIVER", "dummy", 1);
    ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0 && TTF_Init() == 0;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  }
  ~SdlLibraries() {
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
  }
};

/// The frame loop. Returns the exit status.
int runFrames(const Plan& plan, App& app, SdlRenderer& renderer, const SdlFonts& fonts,
              CurlHttpClient& http, RemoteImageLoader& images) {
  const Options& o = plan.options;
  std::ofstream trace;
  if (o.trace) {
    trace.open(*o.trace, std::ios::binary | std::ios::trunc);
    if (!trace) return fail(kUsageError, "cannot write the trace " + *o.trace);
  }
  int status = 0;
  FramePacer pacer(kFrameRate);
  for (long long n = 0; !o.frames || n < *o.frames; ++n) {
    images.pump();
    std::vector<InputEvent> input;
    bool quit = false;
    for (SDL_Event e; SDL_PollEvent(&e);) {
      SdlInput in = translateEvent(e);
      quit = quit || in.quit;
      if (in.event) input.push_back(*in.event);
    }
    if (quit) break;
    if (auto it = plan.script.frames.find(n); it != plan.script.frames.end())
      input.insert(input.end(), it->second.begin(), it->second.end());
    const FrameRecord rec = app.frame(input);
    renderer.draw(rec, fonts);
    if (trace.is_open()) trace << traceFrame(rec);
    if (auto it = plan.shots.find(n); it != plan.shots.end())
      for (const std::string& file : it->second) {
        std::string error;
        if (!renderer.savePng(file, &error)) status = fail(kUsageError, error);
      }
    renderer.present();
    if (app.ended()) break;
    if (o.fast) {
      http.finishAll();
      images.finishAll();
    } else {
      pacer.wait();
    }
  }
  if (trace.is_open() && !trace.flush())
    status = fail(kUsageError, "cannot write the trace " + *o.trace);
  return status;
}

/// Whether a window could be shown: a display is named, or the user chose a video driver.
bool displayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
}

int run(Plan& plan) {
  const Options& o = plan.options;
  if (!o.headless && !displayAvailable())
    return fail(kStartError, "no display to open a window on (use --headless)");
  SdlLibraries sdl(o.headless);
  if (!sdl.ok) {
    return fail(kStartError, std::string("cannot start SDL: ") + SDL_GetError() +
                                 (o.headless ? "" : " (no display? use --headless)"));
  }
  std::string error;
  std::unique_ptr<SdlFonts> fonts = SdlFonts::open(&error);
  if (!fonts) return fail(kStartError, error);
  std::unique_ptr<SdlRenderer> renderer =
      o.headless ? SdlRenderer::offscreen(&error) : SdlRenderer::window(&error);
  if (!renderer) return fail(kStartError, error);
  std::vector<std::string> artErrors;
  SdlArt art(renderer->sdl(), *fonts, TC_ART_DIR, &artErrors);
  for (const std::string& e : artErrors) fail(0, e);

  FileStorage storage(o.storage ? std::filesystem::path(*o.storage) : FileStorage::defaultDir());
  CurlHttpClient http;
  RemoteImageLoader images(renderer->sdl());
  NetworkStatus network(o.server, o.offline);
  SdlDialog dialog(renderer->sdlWindow());
  SdlBrowser browser(o.headless);
  SystemClock clock(o.date);
  Services services;
  services.http = &http;
  services.images = &images;
  services.network = &network;
  services.dialog = &dialog;
  services.browser = &browser;
  services.clock = &clock;
  services.art = &art;
  services.storage = &storage;

  AppState state;
  App app(plan.screens, services, *fonts, &state);
  if (o.start) app.setStartOverride("precarga", *o.start);
  app.start();
  return runFrames(plan, app, *renderer, *fonts, http, images);
}

}  // namespace
}  // namespace tc

int main(int argc, char** argv) {
  using namespace tc;
  CommandLine cl = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                    TC_DEFAULT_SERVER);
  if (!cl.error.empty()) return fail(kUsageError, cl.error);
  if (cl.options.help) {
    std::cout << usage();
    return 0;
  }
  if (cl.options.version) {
    std::cout << "tarvik-clima " << TC_VERSION << "\n";
    return 0;
  }
  Plan plan{cl.options, {}, {}, {}};
  if (std::string error = checkPlan(plan); !error.empty()) return fail(kUsageError, error);
  return run(plan);
}
