#pragma once
#include <SDL.h>

#include <cstdint>

namespace tc {

/// Keeps the window's frames at a fixed rate: frame n is due at start + n periods, so a late
/// frame does not push back the ones after it. When the loop falls far behind (a dialog was
/// open), the schedule starts again from now instead of rushing frames to catch up.
class FramePacer {
 public:
  explicit FramePacer(int framesPerSecond);
  /// Waits until the next frame is due: SDL_Delay for the bulk, then a short spin.
  void wait();

 private:
  std::uint64_t frequency_, period_, next_;
};

}  // namespace tc
