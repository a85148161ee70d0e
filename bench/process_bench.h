#pragma once
// The benchmark's arms that run the app as its own process: in a real window on an X display
// of its own, present() included, the end of a run, and its peak memory.
#include <string>

#include "support/feed_server.h"

namespace tc {

/// The app in a 1366 x 768 window under Xvfb at real pace, standing still on `screen`: the
/// CPU it takes a second, its own and the X server's, as "ARM<TAB>METRIC<TAB>VALUE" lines.
void windowStill(const std::string& arm, const std::string& screen, const test::FeedServer& demo);

/// Runs this benchmark again, as `tarvik_bench --in-window ARM`, on an X display of its own
/// (Xvfb, Mesa's software GL) with a screen of `width` x `height`, its lines passed on.
void inOwnDisplay(const std::string& arm, int width, int height);

/// From exec of the headless app to its first frame (the first byte of its picture, written
/// into a pipe as soon as the frame is drawn), against a program that opens the same renderer
/// and draws one frame: median and fastest of nine, in turn.
void start(const std::string& arm, const test::FeedServer& demo);

/// From the end of a headless run's last frame (its screenshot written) to the end of the
/// process, at real pace, while the art after the splash is still being rasterised.
void runEnd(const std::string& arm, const test::FeedServer& demo);

/// A headless run measured by the wait4 launcher (tests/support/peak_rss.c).
struct HeadlessPeak {
  long peakKb = 0;    ///< the most memory the app held
  int notShown = 0;   ///< the pictures it named as not shown
  bool ended = false;  ///< whether it exited with status 0
};

/// The app headless and unpaced on the feed of `server`, from the start onto the satellite
/// screen and to frame 190, every picture of the feed loaded on the way.
HeadlessPeak headlessPeak(const test::FeedServer& server);

}  // namespace tc
