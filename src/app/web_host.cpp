// The page's host: reads the options the page passes from its query string, wires the
// browser's facilities to the screens and runs the frame step from the browser's animation
// frames at the app's 30 frames a second. Nothing here waits: the dialog is a state of the
// loop, and so is the end of the app, after which a tap starts it again.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/plan.h"
#include "app/real_facilities.h"
#include "app/screens.h"
#include "app/session.h"
#include "feed/app_state.h"
#include "platform/cli.h"
#include "platform/diagnostics.h"
#include "platform/runtime.h"
#include "platform/sdl/input.h"
#include "platform/sdl/libraries.h"
#include "platform/web/facilities.h"
#include "platform/web/fetch.h"
#include "platform/web/http_client.h"
#include "platform/web/picture_fetch.h"

namespace tc {
namespace {

constexpr double kFrameMs = 1000.0 / kFrameRate;
/// A browser frame this close before a frame is due runs it: the display's own frames do
/// not fall exactly on the app's.
constexpr double kEarlyMs = 4;
/// Where the art lies in the page's data, and the storage folder the page keeps.
constexpr const char* kArtFolder = "/art";
constexpr const char* kStorageFolder = "/storage";
constexpr const char* kRestartText = "Tocar para volver a empezar";
constexpr double kRestartTextY = 700;
/// Frames the end's page shows before a tap starts the app again: the tap that ended it
/// (and the mouse events a browser makes of a touch) must not start it at once.
constexpr long long kEndFrames = 15;
/// Pixels of pictures uploaded as textures in one frame. WebGL copies them out of the page's
/// shared memory on the page's thread, about 5 ms a MiB on a phone 4 times slower than this
/// machine: a quarter of the desktop's share leaves the frame its time.
constexpr std::size_t kPageUploadBytesPerFrame = 1u << 20;
/// A frame that took less than this leaves time for one image of the art to become a
/// texture, so that the screen that first shows it does not make them all in its frame. The
/// pictures' loads likewise: one after each frame, and more while the frame has taken less,
/// so that the frame that asks for all of them, the menu's first, does not start them all.
constexpr double kQuietFrameMs = 10;

int fail(int status, const std::string& message) {
  reportProblem(message);
  return status;
}

/// Everything the page runs, made once and kept for the page's life.
struct Page {
  Plan plan;
  std::unique_ptr<SdlLibraries> sdl;
  std::unique_ptr<RealFacilities> real;
  AppState state;
  std::unique_ptr<App> app;
  std::unique_ptr<Session> session;
  double nextDue = 0;       ///< when the next frame is due, in the page's milliseconds
  long long told = -1;      ///< the last frame told to the page
  bool ended = false;       ///< the app ended itself: the page waits for a tap
  bool artReady = false;    ///< every image of the art has its texture
  long long endFrames = 0;  ///< frames the end's page has shown
};

Page* thePage = nullptr;

/// The 480 x 800 screen as large as the page's viewport allows, its proportions kept; the
/// canvas has the screen's pixels (devicePixelRatio), so that the renderer draws it sharp.
void fitCanvas(SdlRenderer& renderer) {
  const double width = EM_ASM_DOUBLE({ return window.innerWidth; });
  const double height = EM_ASM_DOUBLE({ return window.innerHeight; });
  const double scale = std::min(width / kContentWidth, height / kDisplayHeight);
  const int w = std::max(1, static_cast<int>(std::floor(kContentWidth * scale)));
  const int h = std::max(1, static_cast<int>(std::floor(kDisplayHeight * scale)));
  SDL_Window* window = renderer.sdlWindow();
  int cw = 0, ch = 0;
  SDL_GetWindowSize(window, &cw, &ch);
  if (cw == w && ch == h) return;
  // SDL leaves the canvas's size on the page to the page once the page has styled it.
  EM_ASM({ Module.canvas.style.width = $0 + 'px'; Module.canvas.style.height = $1 + 'px'; }, w, h);
  SDL_SetWindowSize(window, w, h);
}

/// What the page shows once the app has ended itself: a page cannot close, so it shows the
/// start art and waits for a tap to start again.
void showEnd(Page& p) {
  Canvas canvas(*p.real->fonts);
  canvas.image(p.real->art->image("fondo_inicio"), 0, 0, 0);
  canvas.setFont(FontId::font1);
  canvas.setColor(kWhite);
  canvas.textCentred(kRestartTextY, kRestartText);
  FrameRecord rec;
  rec.fill = kBlack;
  rec.ops = canvas.takeOps();
  p.real->renderer->draw(std::move(rec), *p.real->fonts);
  p.real->renderer->present();
}

/// Tells the page (web/shell.js) of a frame that ran: its number and the screens entered,
/// for the browser's history, and its view top; and whether a dialog holds the frames.
void tellPage(Page& p) {
  EM_ASM({ window.tarvikDialog = $0 != 0; }, p.app->dialogOpen());
  const FrameRecord& rec = p.session->shown();
  if (rec.number == p.told) return;
  p.told = rec.number;
  for (const AppEvent& e : rec.events)
    if (e.kind == AppEvent::Kind::screen)
      EM_ASM({ tarvikShell.screen(UTF8ToString($0)); }, e.text.c_str());
  EM_ASM({ window.tarvikViewTop = $0; }, rec.viewTop);
  EM_ASM({ window.tarvikFrame = $0; }, static_cast<double>(rec.number));
}

/// The page after the app has ended: a tap starts it again.
void runEnded(Page& p) {
  std::vector<InputEvent> input;
  pollInput(input);
  const bool tapped = std::any_of(input.begin(), input.end(), [](const InputEvent& e) {
    return e.kind == InputEvent::Kind::up;
  });
  if (tapped && p.endFrames >= kEndFrames) EM_ASM({ tarvikShell.restart(); });
  ++p.endFrames;
  if (p.real->renderer->updateDensity()) p.real->fonts->setDensity(p.real->renderer->density());
  showEnd(p);
}

/// One frame of the page: the frame step, or the end's page.
void runFrame(Page& p) {
  fitCanvas(*p.real->renderer);
  if (p.ended) return runEnded(p);
  p.ended = !p.session->step();
  tellPage(p);
  if (p.ended) showEnd(p);
}

/// The browser's animation frame for the display's frame that began at `shown`: a frame of
/// the app when one is due. The frames are paced by the display's frames, not by when the
/// browser got round to calling: a call that comes late, after a long frame, is still for
/// the display's frame that has passed.
EM_BOOL tick(double shown, void* page) {
  Page& p = *static_cast<Page*>(page);
  const double now = emscripten_get_now();
  if (shown + kEarlyMs < p.nextDue) return EM_TRUE;
  // After a pause (a hidden tab) the frames go on from this one rather than catch up.
  p.nextDue = std::max(p.nextDue + kFrameMs, shown);
  runFrame(p);
  const auto quiet = [&] { return emscripten_get_now() - now < kQuietFrameMs; };
  if (!p.artReady && quiet()) p.artReady = !p.real->art->prepareNext();
  while (p.real->images->startNext() && quiet()) {
  }
  return EM_TRUE;
}

/// The desktop's fonts, renderer, art, dialog and clock, and the browser's HTTP, pictures,
/// network state, links and storage.
Result<std::unique_ptr<RealFacilities>> openFacilities(const Options& o) {
  Result<std::unique_ptr<RealFacilities>> opened = RealFacilities::openDrawing(o, {kArtFolder});
  if (!opened) return opened;
  RealFacilities& f = **opened;
  // The page's fonts are files of its own: it waits for them before its first frame.
  if (const Status& fonts = f.fonts->ready(); !fonts) return Failure{fonts.error()};
  // The pictures are decoded as sharp as the display is from the first.
  fitCanvas(*f.renderer);
  if (f.renderer->updateDensity()) f.fonts->setDensity(f.renderer->density());
  f.storage = std::make_unique<PersistedStorage>(o.storage.value_or(kStorageFolder));
  f.http = std::make_unique<WebHttpClient>(feedRequestLimits());
  f.images = std::make_unique<PictureLoader>(f.renderer->sdl(), f.renderer->density(),
                                             std::make_unique<WebPictureFetch>(),
                                             kPageUploadBytesPerFrame, LoadStart::whenAsked);
  f.network = std::make_unique<WebNetwork>(o.offline);
  f.browser = std::make_unique<WebBrowser>();
  return opened;
}

/// Pushes the Back key into SDL's events, where the next frame step takes it.
void pushBack() {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  e.key.keysym.sym = SDLK_AC_BACK;
  SDL_PushEvent(&e);
}

}  // namespace
}  // namespace tc

extern "C" {

/// The browser's Back (its button, a phone's back gesture): the app's Back key.
EMSCRIPTEN_KEEPALIVE void tc_back() {
  if (tc::thePage) tc::pushBack();
}

/// Runs a frame at once, from the page's own handler of a tap, so that a link the tap opens
/// is opened while the browser still counts it as the user's doing.
EMSCRIPTEN_KEEPALIVE void tc_frame_now() {
  if (!tc::thePage) return;
  tc::thePage->nextDue = emscripten_get_now() + tc::kFrameMs;
  tc::runFrame(*tc::thePage);
}

}

int main(int argc, char** argv) {
  using namespace tc;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const Result<CommandLine> commandLine = parseCommandLine(args, pageOrigin());
  if (!commandLine) return fail(2, commandLine.error());
  auto page = std::make_unique<Page>();
  Plan& plan = page->plan;
  plan.options = commandLine->options;
  if (std::string error = checkPlan(plan); !error.empty()) return fail(2, error);
  page->sdl = std::make_unique<SdlLibraries>(SdlVideo::window);
  if (!page->sdl->ok()) return fail(1, "cannot start SDL: " + SdlLibraries::error());
  Result<std::unique_ptr<RealFacilities>> real = openFacilities(plan.options);
  if (!real) return fail(1, real.error());
  page->real = std::move(*real);
  const Options& o = plan.options;
  page->app = std::make_unique<App>(tarvikScreens({o.server, page->state, o.start}),
                                    page->real->services(), *page->real->fonts);
  page->app->start();
  page->session = std::make_unique<Session>(*page->real, *page->app, plan);
  thePage = page.release();  // lives as long as the page
  emscripten_request_animation_frame_loop(tick, thePage);
  return 0;
}
