#pragma once
#include <memory>
#include <string>
#include <vector>

#include <filesystem>

#include "app/picture_loader.h"
#include "assets/manifest.h"
#include "platform/cli.h"
#include "platform/result.h"
#include "platform/runtime.h"
#include "platform/sdl/art.h"
#include "platform/sdl/dialog.h"
#include "platform/sdl/facilities.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/renderer.h"
#include "platform/storage.h"

namespace tc {

/// The real facilities the app runs on, wired as the command line asks: the fonts, the
/// window's or the offscreen renderer, the art, the storage folder, HTTP and the pictures
/// (through curl on the desktop, through the browser in the page), the network's state, the
/// dialog, the browser and the clock. The host, the preview, the benchmark and the page all
/// run on these. SDL must have been started.
class RealFacilities {
 public:
  /// The desktop's. Fails when the renderer or the art cannot be had, and first when the
  /// fonts cannot either. The fonts are still being opened when it returns: whether they
  /// could be is told by fonts->ready(). The headless and the unpaced (fast) options, the scale, the storage, the
  /// server, offline and the date are read from `options`.
  static Result<std::unique_ptr<RealFacilities>> open(const Options& options);
  /// The part the desktop and the page share: the fonts, the renderer, the art (from the
  /// first of `artFolders` that holds any), the dialog and the clock. The caller wires the
  /// rest.
  static Result<std::unique_ptr<RealFacilities>> openDrawing(
      const Options& options, const std::vector<std::filesystem::path>& artFolders);

  Services services();
  /// Blocks until every HTTP request and picture load under way has ended: between the
  /// frames of an unpaced run.
  void finishAll();

  // Declared in the order they are made: each is closed before what it was made with.
  std::unique_ptr<SdlFonts> fonts;
  std::unique_ptr<SdlRenderer> renderer;
  std::vector<ArtEntry> artEntries;
  std::unique_ptr<SdlArt> art;
  std::unique_ptr<FileStorage> storage;
  std::unique_ptr<HttpClient> http;
  std::unique_ptr<PictureLoader> images;
  std::unique_ptr<Network> network;
  std::unique_ptr<SdlDialog> dialog;
  std::unique_ptr<Browser> browser;
  std::unique_ptr<SystemClock> clock;
};

}  // namespace tc
