#pragma once
#include <functional>
#include <string>

#include "platform/runtime.h"
#include "platform/storage.h"

namespace tc {

/// What the preview asks of the host: one frame run and drawn (its downloads finished), and
/// the picture of the last drawn frame saved as PNG.
struct PreviewHost {
  std::function<FrameRecord()> step;
  std::function<bool(const std::string& file, std::string* error)> save;
};

/// tarvik-clima --preview DIR, on an app that has just started with `dir` as its storage:
/// runs the start screens, then enters every later screen in the screen order and writes
/// it, a long screen scrolled through in display-sized steps, as PNGs into `dir`, plus
/// index.html with the feed check's diagnostics beside the screens they concern. Returns
/// the exit status: 1 when the app ended at the start or no feed arrived, or a file could
/// not be written (the reason on standard error).
int runPreview(App& app, PreviewHost& host, const FileStorage& dir);

}  // namespace tc
