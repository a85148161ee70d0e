#pragma once
#include <chrono>

namespace tc {

/// Keeps the window's frames at a fixed rate: frame n is due at start + n periods, so a late
/// frame does not push back the ones after it. When the loop falls far behind (the machine
/// was suspended, a frame took seconds), the schedule starts again from now instead of
/// rushing frames to catch up.
class FramePacer {
 public:
  explicit FramePacer(int framesPerSecond);
  /// Sleeps until the next frame is due; the thread uses no processor meanwhile.
  void wait();

 private:
  using Clock = std::chrono::steady_clock;
  Clock::duration period_;
  Clock::time_point next_;
};

}  // namespace tc
