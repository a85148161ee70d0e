#pragma once
#include <functional>
#include <string>

#include "feed/app_state.h"
#include "platform/runtime.h"
#include "platform/storage.h"

namespace tc {

/// What the preview asks of the host: one frame run and drawn (its downloads finished), and
/// the picture of the last drawn frame saved as PNG.
struct PreviewHost {
  std::function<FrameRecord()> step;
  std::function<bool(const std::string& file, std::string* error)> save;
  const FontMetrics* fonts = nullptr;  ///< the app's fonts, for the check of the news text
};

/// tarvik-clima --preview DIR, on an app that has just started with `dir` as its storage and
/// `state` as its app-wide state:
/// runs the start screens, then enters every later screen in the screen order and writes
/// it, a long screen scrolled through in steps of the display's uncovered part that overlap,
/// as PNGs into `dir`; besides, the notice, each town of the menu's ticker, each advert of a
/// rotation and the other mode of today's weather; then index.html with the feed check's
/// diagnostics and the pictures that will not show beside the screens they concern. Every
/// file is written beside its target and renamed over it. Returns
/// the exit status: 1 when the app ended at the start or no feed arrived, or a file could
/// not be written (the reason on standard error).
int runPreview(App& app, AppState& state, PreviewHost& host, FileStorage& dir);

}  // namespace tc
