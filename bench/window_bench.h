#pragma once
// The benchmark's window arms: the app in a real window on its own X display, present()
// included.
#include <string>

#include "support/feed_server.h"

namespace tc {

/// The app in a 1366 x 768 window under Xvfb at real pace, standing still on `screen`: the
/// CPU it takes a second, its own and the X server's, as "ARM<TAB>METRIC<TAB>VALUE" lines.
void windowStill(const std::string& arm, const std::string& screen, const test::FeedServer& demo);

}  // namespace tc
