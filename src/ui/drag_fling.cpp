/*
 * Turns one pointer position a frame into view movement: press(), then follow() each frame, then
 * release(), whose speed can start a Fling that step() runs down.
 */
#include "ui/drag_fling.h"

#include <algorithm>
#include <cmath>

namespace tc {

void Fling::start(double speed) { speed_ = std::abs(speed) >= kFlingMinSpeed ? speed : 0; }

double Fling::step() {
  speed_ *= kFlingFriction;
  if (std::abs(speed_) < kFlingStopSpeed) speed_ = 0;
  return speed_;
}

double flingDistance(double speed) {
  Fling fling;
  fling.start(speed);
  double distance = 0;
  while (fling.moving()) distance += fling.step();
  return distance;
}

void ContentDrag::press(double y) {
  pressed_ = true;
  dragging_ = false;
  pressY_ = lastY_ = y;
  recent_.assign(1, y);
}

double ContentDrag::follow(double y) {
  recent_.push_back(y);
  if (recent_.size() > kSpeedFrames + 1) recent_.pop_front();
  // lastY_ stays at the press until the slop is passed, so the first drag step makes up for it:
  // pressed at 100, y 95 gives 0, then y 90 gives 10.
  if (!dragging_ && std::abs(y - pressY_) < kTapSlop) return 0;
  dragging_ = true;
  const double by = lastY_ - y;  // the pointer moving up moves the view towards the end
  lastY_ = y;
  return by;
}

double ContentDrag::release() {
  pressed_ = false;
  if (!dragging_ || recent_.size() < 2) return 0;
  const double frames = static_cast<double>(recent_.size() - 1);
  // Positions 100, 90, 80, 70 span three frames: (100 - 70) / 3 = 10 units a frame.
  return (recent_.front() - recent_.back()) / frames;
}

}  // namespace tc
