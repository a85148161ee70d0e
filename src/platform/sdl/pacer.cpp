#include "platform/sdl/pacer.h"

#include <thread>

namespace tc {

namespace {

/// Frames behind schedule after which the schedule starts again from now.
constexpr int kMaxLag = 5;

}  // namespace

FramePacer::FramePacer(int framesPerSecond)
    : period_(std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) /
              framesPerSecond),
      next_(Clock::now() + period_) {}

void FramePacer::wait() {
  const Clock::time_point now = Clock::now();
  if (now > next_ + kMaxLag * period_) {
    next_ = now + period_;
    return;
  }
  // A sleep to an absolute deadline on the monotonic clock wakes within a fraction of a
  // millisecond of it, so nothing is left to spin.
  std::this_thread::sleep_until(next_);
  next_ += period_;
}

}  // namespace tc
