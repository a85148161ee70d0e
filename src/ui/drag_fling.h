#pragma once
#include <deque>

namespace tc {

/// A press that moves less than this many units is a tap; from this far on it drags.
inline constexpr double kTapSlop = 8;
/// The pointer's speed at a release is its movement over the last this many frames.
inline constexpr int kSpeedFrames = 3;
/// A release slower than this, in units a frame, leaves the content where the drag left it.
inline constexpr double kFlingMinSpeed = 2;
/// The share of its speed that a fling keeps from one frame to the next.
inline constexpr double kFlingFriction = 0.95;
/// A fling ends once its speed falls below this, in units a frame.
inline constexpr double kFlingStopSpeed = 0.5;

/// The content carrying on after a drag and slowing down smoothly: in every frame its speed
/// loses a share and the content moves by what is left, until that falls below
/// kFlingStopSpeed.
class Fling {
 public:
  /// Starts at `speed` units a frame, or not at all when that is below kFlingMinSpeed.
  void start(double speed);
  void stop() { speed_ = 0; }
  bool moving() const { return speed_ != 0; }
  /// The distance to move in this frame; 0 once the fling is over.
  double step();

 private:
  double speed_ = 0;
};

/// How far a fling started at `speed` units a frame carries the content, end to end.
double flingDistance(double speed);

/// A press on the content and the drag that may follow it, in display y (units from the
/// top of the display), seen once a frame. The content follows the pointer one to one as
/// soon as it is kTapSlop units or more from where it went down; until then it is a tap.
class ContentDrag {
 public:
  void press(double y);
  bool active() const { return pressed_; }
  /// The pointer's y as a frame ends while the press lasts, the frame of the release
  /// included: how far the view top moves in this frame.
  double follow(double y);
  /// Ends the press, after the follow() of its last frame: the speed at which the view top
  /// was moving then, in units a frame (0 for a tap).
  double release();

 private:
  bool pressed_ = false, dragging_ = false;
  double pressY_ = 0, lastY_ = 0;
  std::deque<double> recent_;  ///< the pointer's y at the press and as the last frames ended
};

}  // namespace tc
