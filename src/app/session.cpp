#include "app/session.h"

#include <cerrno>
#include <cstring>

#include "platform/diagnostics.h"
#include "platform/sdl/input.h"
#include "platform/trace.h"

namespace tc {

namespace {

constexpr int kStartError = 1;
constexpr int kWriteError = 2;

}  // namespace

Session::Session(RealFacilities& real, App& app, const Plan& plan, std::ostream* trace)
    : real_(real), app_(app), plan_(plan), trace_(trace) {}

bool Session::framesDone() const {
  return plan_.options.frames && app_.frameNumber() >= *plan_.options.frames;
}

bool Session::step() {
  if (framesDone()) return false;
  real_.images->pump();
  input_.clear();
  if (pollInput(input_)) return false;
  // The window was resized: text and art are rasterised again for the new size.
  if (real_.renderer->updateDensity()) real_.fonts->setDensity(real_.renderer->density());
  const long long frame = app_.frameNumber();
  const bool dialog = app_.dialogOpen();
  if (dialog) {
    app_.dialogInput(input_);
    if (!fontsOpened()) return false;
    real_.renderer->drawOver(app_.dialogOps(), *real_.fonts);
  } else if (!runFrame()) {
    return false;
  }
  if (!dialog) saveScreenshots(frame);
  real_.renderer->present();
  if (!dialog && frame == 0) {
    // The first frame is out: the rest of the art may come, and the run goes on only with
    // the fonts.
    real_.art->releaseRest();
    if (!fontsOpened()) return false;
    real_.renderer->setIcon(real_.artEntries, *real_.fonts);
  }
  return dialog || (!app_.ended() && !framesDone());
}

bool Session::fontsOpened() {
  const Status& opened = real_.fonts->ready();
  if (!opened && status_ != kStartError) {
    reportProblem(opened.error());
    status_ = kStartError;
  }
  return opened.ok();
}

bool Session::runFrame() {
  if (auto it = plan_.script.frames.find(app_.frameNumber()); it != plan_.script.frames.end())
    input_.insert(input_.end(), it->second.begin(), it->second.end());
  FrameRecord rec = app_.frame(input_);
  if (!trace_ || (*trace_ << traceFrame(rec))) {
    // The fonts are opened while the first frame is made: a frame with text waits for them.
    if ((hasText(rec.ops) || hasText(rec.overlay)) && !fontsOpened()) return false;
    real_.renderer->draw(std::move(rec), *real_.fonts);
    return true;
  }
  // A full disk, or a pipe whose reader has gone: the rest of the trace would be lost too.
  reportProblem("cannot write the trace " + plan_.options.trace.value_or("") + ": " +
                std::strerror(errno));
  status_ = kWriteError;
  return false;
}

void Session::saveScreenshots(long long frame) {
  const auto it = plan_.shots.find(frame);
  if (it == plan_.shots.end()) return;
  for (const std::string& file : it->second) {
    std::string error;
    if (!real_.renderer->savePng(file, &error)) {
      reportProblem(error);
      status_ = kWriteError;
    }
  }
}

}  // namespace tc
