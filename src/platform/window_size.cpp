/*
 * Fits whole 3 by 5 steps into the given area: 1000 x 700 allows 140 steps, so the window is 420 x
 * 700.
 */
#include "platform/window_size.h"

#include <algorithm>

namespace tc {

WindowSize largestWindow(int w, int h) {
  const int steps = std::min(w / 3, h / 5);
  return {std::max(3 * steps, kMinWindow.w), std::max(5 * steps, kMinWindow.h)};
}

}  // namespace tc
