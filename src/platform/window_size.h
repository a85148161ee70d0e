#pragma once

namespace tc {

struct WindowSize {
  int w = 0, h = 0;
};

/// The smallest window: half the 480 x 800 screen.
inline constexpr WindowSize kMinWindow{240, 400};

/// The largest window of the screen's 3:5 shape that fits `w` x `h` pixels, in whole steps of
/// 3 x 5, and never smaller than kMinWindow.
WindowSize largestWindow(int w, int h);

}  // namespace tc
