#include "app/host.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/picture_loader.h"
#include "app/plan.h"
#include "app/preview.h"
#include "app/screens.h"
#include "app/server_check.h"
#include "assets/manifest.h"
#include "check/check_command.h"
#include "feed/app_state.h"
#include "feed/startup.h"
#include "platform/net/http_client.h"
#include "platform/net/network.h"
#include "platform/net/transfer.h"
#include "platform/runtime.h"
#include "platform/sdl/art.h"
#include "platform/sdl/dialog.h"
#include "platform/sdl/facilities.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/input.h"
#include "platform/sdl/libraries.h"
#include "platform/sdl/pacer.h"
#include "platform/sdl/renderer.h"
#include "platform/stop_signal.h"
#include "platform/storage.h"
#include "platform/trace.h"

namespace tc {

namespace {

constexpr int kUsageError = 2;
constexpr int kStartError = 1;

int fail(int status, const std::string& message) {
  std::cerr << "tarvik-clima: " << message << "\n";
  return status;
}

/// The folders the art is looked for in, in order: next to the binary (a build folder), where
/// an installed binary finds it from its own folder (a moved installation), and the data
/// folder it was installed to.
std::vector<std::filesystem::path> artFolders() {
  const std::filesystem::path binary = executableFolder();
  return {binary / "art", binary / TC_ART_FROM_BINARY, TC_INSTALLED_ART};
}

/// The art's entries from the first of `folders` that holds any; "" or the one line that
/// says what is missing.
std::string findArt(const std::vector<std::filesystem::path>& folders,
                    std::vector<ArtEntry>* entries) {
  std::string looked;
  for (const std::filesystem::path& folder : folders) {
    std::vector<std::string> errors;
    *entries = loadManifests(folder.string(), &errors);
    if (!errors.empty()) return "broken art: " + errors.front();
    if (!entries->empty()) return "";
    looked += (looked.empty() ? "" : ", ") + folder.lexically_normal().string();
  }
  return "the app's art is missing (looked in " + looked + ")";
}

/// The renderer, and the art being rasterised at its density; `error` is the first failure.
struct Drawing {
  std::unique_ptr<SdlRenderer> renderer;
  std::vector<ArtEntry> artEntries;
  std::unique_ptr<ArtRasters> rasters;
  std::string error;
};

/// Makes the renderer, finds the art and starts rasterising it: none of it needs the fonts.
Drawing startDrawing(const Options& o) {
  Drawing d;
  d.renderer =
      o.headless ? SdlRenderer::offscreen(&d.error, o.scale) : SdlRenderer::window(&d.error);
  if (!d.renderer) return d;
  d.renderer->updateDensity();
  d.error = findArt(artFolders(), &d.artEntries);
  if (!d.error.empty()) return d;
  std::vector<std::string> artErrors;
  d.rasters =
      std::make_unique<ArtRasters>(d.artEntries, d.renderer->density(), &artErrors,
                                   [](const std::string& e) { fail(0, "broken art: " + e); });
  if (!artErrors.empty()) d.error = "broken art: " + artErrors.front();
  return d;
}

/// The frame loop. Returns the exit status.
int runFrames(const Plan& plan, App& app, SdlRenderer& renderer, SdlFonts& fonts, SdlArt& art,
              SdlDialog& dialog, FrameRecord& shown) {
  const Options& o = plan.options;
  std::ofstream trace;
  if (o.trace) {
    trace.open(*o.trace, std::ios::binary | std::ios::trunc);
    if (!trace) return fail(kUsageError, "cannot write the trace " + *o.trace);
  }
  int status = 0;
  FramePacer pacer(kFrameRate);
  const Services& services = app.services();
  std::vector<InputEvent> input;  // kept from frame to frame, so it keeps its room
  // A stop that SIGTERM or SIGINT asks for ends the run between two frames, also when it
  // ended a wait for transfers or a dialog.
  for (long long n = 0; (!o.frames || n < *o.frames) && !stopSignal(); ++n) {
    services.images->pump();
    input.clear();
    if (pollInput(input)) break;
    // The window was resized: text and art are rasterised again for the new size.
    if (renderer.updateDensity()) fonts.setDensity(renderer.density());
    if (auto it = plan.script.frames.find(n); it != plan.script.frames.end())
      input.insert(input.end(), it->second.begin(), it->second.end());
    FrameRecord rec = app.frame(input);
    if (trace.is_open() && !(trace << traceFrame(rec))) {
      // A full disk, or a pipe whose reader has gone: the rest of the trace would be lost too.
      status = fail(kUsageError, "cannot write the trace " + *o.trace + ": " + std::strerror(errno));
      break;
    }
    if (dialog.quitRequested()) break;  // the window was closed while a dialog was open
    renderer.draw(rec, fonts);
    dialog.drawOver(rec);
    if (auto it = plan.shots.find(n); it != plan.shots.end())
      for (const std::string& file : it->second) {
        std::string error;
        if (!renderer.savePng(file, &error)) status = fail(kUsageError, error);
      }
    renderer.present();
    if (n == 0) art.releaseRest();  // the first frame is out: the rest of the art may come
    shown = std::move(rec);
    if (app.ended()) break;
    if (o.fast) {
      services.http->finishAll();
      services.images->finishAll();
    } else {
      pacer.wait();
    }
  }
  if (trace.is_open() && trace.good() && !trace.flush())
    status = fail(kUsageError, "cannot write the trace " + *o.trace + ": " + std::strerror(errno));
  return stopSignal() ? stopStatus() : status;
}

/// Starts SDL, the fonts, the renderer and the art, wires the real facilities to the
/// screens and runs the frames.
int run(const Plan& plan) {
  const Options& o = plan.options;
  // A trace or a screenshot written into a pipe whose reader has gone fails as a write with
  // a message, instead of ending the app by the signal.
  std::signal(SIGPIPE, SIG_IGN);
  if (!o.headless && !displayAvailable())
    return fail(kStartError, "no display to open a window on (use --headless)");
  SdlLibraries sdl(o.headless);
  if (!sdl.ok()) {
    return fail(kStartError, "cannot start SDL: " + SdlLibraries::error() +
                                 (o.headless ? "" : " (no display? use --headless)"));
  }
  // The splash picture, which the first frame waits for, is rasterised while the fonts are
  // looked up, and the rest of the art after the first frame; a failure is still told in the
  // order fonts, renderer, art.
  std::unique_ptr<SdlFonts> fonts;  // declared first: closed after the renderer that draws with it
  Drawing drawing = startDrawing(o);
  Result<std::unique_ptr<SdlFonts>> opened = SdlFonts::open();
  if (!opened) return fail(kStartError, opened.error());
  fonts = std::move(*opened);
  if (!drawing.error.empty()) return fail(kStartError, drawing.error);
  std::unique_ptr<SdlRenderer>& renderer = drawing.renderer;
  // Unpaced runs show every frame whole; at real pace no frame stalls on a rotated text.
  renderer->setTurnInBackground(!o.fast);
  fonts->setDensity(renderer->density());
  SdlArt art(renderer->sdl(), *fonts, std::move(drawing.rasters));
  renderer->setIcon(drawing.artEntries, *fonts);

  FileStorage storage(o.storage ? std::filesystem::path(*o.storage) : FileStorage::defaultDir());
  // The feed may come as slowly as it likes while inicio lasts.
  CurlHttpClient http(feedRequestLimits());
  // Pictures as sharp as the output: the scale, or the first window's density.
  PictureLoader images(renderer->sdl(), renderer->density());
  NetworkStatus network(o.server, o.offline);
  FrameRecord shown;
  SdlDialog dialog(*renderer, *fonts, art, shown);
  SystemBrowser browser(o.headless);
  SystemClock clock(o.date);
  const Services services{&http, &images, &network, &dialog, &browser, &clock, &art, &storage};

  AppState state;
  App app(plan.screens, services, *fonts, &state);
  if (o.start) app.setStartOverride(app.screenId("precarga"), app.screenId(*o.start));
  if (o.preview) std::filesystem::remove(storage.dir() / kLocalCopy);  // an older preview's
  app.start();
  if (!o.preview) return runFrames(plan, app, *renderer, *fonts, art, dialog, shown);
  art.releaseRest();
  PreviewHost host{[&] {
                     images.pump();
                     const FrameRecord rec = app.frame({});
                     renderer->draw(rec, *fonts);
                     http.finishAll();
                     images.finishAll();
                     return rec;
                   },
                   [&](const std::string& file, std::string* e) {
                     return renderer->savePng(file, e);
                   }};
  return runPreview(app, plan.screens, host, storage);
}

}  // namespace

int runApp(const CommandLine& commandLine, const std::string& version) {
  if (commandLine.options.help) {
    std::cout << usage({commandLine.defaultServer, FileStorage::defaultDir().string(),
                        startScreenNames(tarvikScreens(commandLine.defaultServer))});
    return 0;
  }
  if (commandLine.options.version) {
    std::cout << "tarvik-clima " << version << "\n";
    return 0;
  }
  const Options& o = commandLine.options;
  if (o.caFile) {
    if (!std::ifstream(*o.caFile)) return fail(kUsageError, "cannot read the CA file " + *o.caFile);
    trustCaFile(*o.caFile);  // every request of the run, the feed's and the pictures'
  }
  if (!o.checkFiles.empty()) {
    int status = 0;  // the worst file's
    for (const std::string& file : o.checkFiles)
      status = std::max(status, checkFeedFile(file, o.werror, std::cout));
    return status;
  }
  catchStopSignals();  // every mode from here on waits on the network or the display
  if (o.checkServer) return checkServer(o.server, o.werror, std::cout);
  Plan plan{commandLine.options, {}, {}, {}};
  if (std::string error = checkPlan(plan); !error.empty()) return fail(kUsageError, error);
  return run(plan);
}

}  // namespace tc
