#pragma once
#include <ostream>

#include "app/plan.h"
#include "app/real_facilities.h"
#include "platform/runtime.h"

namespace tc {

/// The app on the real facilities, run one frame a step: what a host calls once per frame,
/// whether the desktop under its pacer or unpaced, the preview or the benchmark. Nothing in
/// a step blocks, so that a host driven by someone else's frame callback can call it too.
class Session {
 public:
  /// `plan` adds the scripted input and the screenshots of each frame and how many frames
  /// run; `trace`, when not null, gets the trace of every frame. Both outlive the session.
  Session(RealFacilities& real, App& app, const Plan& plan, std::ostream* trace = nullptr);

  /// One step: the pictures that arrived are pumped and the window's input taken; then one
  /// frame of the app runs with that input and the script's and is traced, or, while a
  /// dialog is open, the input goes to the dialog and the last frame is shown again. The
  /// frame is drawn with the dialog over it, its screenshots are written and the picture is
  /// presented. False when the loop is to end: the user closed the window, the app ended,
  /// the frames asked for have run, or the trace could not be written.
  bool step();

  /// The last frame of the app, as drawn (the renderer keeps it).
  const FrameRecord& shown() const { return real_.renderer->frame(); }
  /// 0; 1 when the fonts could not be opened, 2 once a screenshot or the trace could not be
  /// written (said on standard error).
  int status() const { return status_; }

 private:
  bool framesDone() const;
  /// Waits for the fonts; false, told once, when they could not be opened.
  bool fontsOpened();
  /// Runs the app's next frame on `input_`, writes its trace and draws it; false when the
  /// trace failed or the frame has text and the fonts could not be opened.
  bool runFrame();
  void saveScreenshots(long long frame);

  RealFacilities& real_;
  App& app_;
  const Plan& plan_;
  std::ostream* trace_;
  std::vector<InputEvent> input_;  // kept from step to step, so that it keeps its room
  int status_ = 0;
};

}  // namespace tc
