#include "platform/sdl/pacer.h"

namespace tc {

namespace {

/// Frames behind schedule after which the schedule starts again from now.
constexpr std::uint64_t kMaxLag = 5;

}  // namespace

FramePacer::FramePacer(int framesPerSecond)
    : frequency_(SDL_GetPerformanceFrequency()),
      period_(frequency_ / static_cast<std::uint64_t>(framesPerSecond)),
      next_(SDL_GetPerformanceCounter() + period_) {}

void FramePacer::wait() {
  const std::uint64_t spin = frequency_ / 500;  // the last 2 ms are spun: SDL_Delay is coarse
  std::uint64_t now = SDL_GetPerformanceCounter();
  if (now > next_ + kMaxLag * period_) {
    next_ = now + period_;
    return;
  }
  if (next_ > now + spin) SDL_Delay(static_cast<Uint32>((next_ - now - spin) * 1000 / frequency_));
  while (SDL_GetPerformanceCounter() < next_) {
  }
  next_ += period_;
}

}  // namespace tc
