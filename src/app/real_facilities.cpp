#include "app/real_facilities.h"

#include <filesystem>

#include "platform/diagnostics.h"
#include "platform/sdl/libraries.h"
#include "platform/sdl/svg_reader.h"

namespace tc {

namespace {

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
Drawing startDrawing(const Options& o, const std::vector<std::filesystem::path>& artFolders) {
  Drawing d;
  d.renderer =
      o.headless ? SdlRenderer::offscreen(&d.error, o.scale) : SdlRenderer::window(&d.error);
  if (!d.renderer) return d;
  d.renderer->updateDensity();
  d.error = findArt(artFolders, &d.artEntries);
  if (!d.error.empty()) return d;
  if (const Status reader = svgReaderFound(); !reader) {
    d.error = reader.error();
    return d;
  }
  std::vector<std::string> artErrors;
  d.rasters =
      std::make_unique<ArtRasters>(d.artEntries, d.renderer->density(), &artErrors,
                                   [](const std::string& e) { reportProblem("broken art: " + e); });
  if (!artErrors.empty()) d.error = "broken art: " + artErrors.front();
  return d;
}

}  // namespace

Result<std::unique_ptr<RealFacilities>> RealFacilities::openDrawing(
    const Options& o, const std::vector<std::filesystem::path>& artFolders) {
  // The splash picture, which the first frame waits for, is rasterised while the fonts are
  // looked up, and the rest of the art after the first frame. The fonts are still being opened
  // when the first frame is made: it draws no text but the splash's title, drawn into the
  // splash when the app was built. A failure is still told in the order fonts, renderer, art.
  auto f = std::make_unique<RealFacilities>();  // first: its fonts outlive the renderer below
  Drawing drawing = startDrawing(o, artFolders);
  f->fonts = SdlFonts::openInBackground(drawing.renderer ? drawing.renderer->density() : 1);
  if (!drawing.error.empty()) {
    if (const Status& fonts = f->fonts->ready(); !fonts) return Failure{fonts.error()};
    return Failure{drawing.error};
  }
  f->renderer = std::move(drawing.renderer);
  SdlRenderer& renderer = *f->renderer;
  // Unpaced runs show every frame whole; at real pace no frame stalls on a rotated text.
  renderer.setTurnInBackground(!o.fast);
  f->artEntries = std::move(drawing.artEntries);
  f->art = std::make_unique<SdlArt>(renderer.sdl(), *f->fonts, std::move(drawing.rasters));
  f->dialog = std::make_unique<SdlDialog>(!o.headless, f->fonts.get());
  f->clock = std::make_unique<SystemClock>(o.date);
  return f;
}

Services RealFacilities::services() {
  return {http.get(),    images.get(), network.get(), dialog.get(),
          browser.get(), clock.get(),  art.get(),     storage.get()};
}

void RealFacilities::finishAll() {
  http->finishAll();
  images->finishAll();
}

}  // namespace tc
