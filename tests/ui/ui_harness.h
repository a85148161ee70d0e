#pragma once
// Steps the real runtime over a set of screens with the recording fakes, and finds elements'
// real bounds so that tests can point at them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/fakes.h"

namespace tc::test {

struct Harness {
  Rig rig;
  std::unique_ptr<App> app;

  void start(std::vector<ScreenDef> screens, const std::string& first = "") {
    app = std::make_unique<App>(std::move(screens), rig.services(), rig.metrics, &rig.state);
    app->start(first);
  }
  FrameRecord step(std::vector<InputEvent> input = {}) { return app->frame(input); }
  /// Runs `n` frames without input; returns the last.
  FrameRecord idle(int n) {
    FrameRecord last;
    for (int i = 0; i < n; ++i) last = step();
    return last;
  }

  Element& element(const std::string& name) {
    Element* e = app->find(name);
    EXPECT_NE(e, nullptr) << "no element " << name << " on " << app->screenName();
    static Element none;
    return e ? *e : none;
  }
  /// The display point at the middle of an element's current image.
  struct Point {
    double x, y;
  };
  Point centre(const std::string& name) {
    const Element& e = element(name);
    const double w = e.image ? e.image->frameWidth() * e.xscale : 0;
    const double h = e.image ? e.image->frameHeight() * e.yscale : 0;
    return {e.x + w / 2, e.y - app->viewTop() + h / 2};
  }
  InputEvent downOn(const std::string& name) {
    Point p = centre(name);
    return down(p.x, p.y);
  }
  InputEvent moveOn(const std::string& name) {
    Point p = centre(name);
    return move(p.x, p.y);
  }
  InputEvent upOn(const std::string& name) {
    Point p = centre(name);
    return up(p.x, p.y);
  }
};

/// The screens entered in a frame, in order.
inline std::vector<std::string> entered(const FrameRecord& rec) {
  std::vector<std::string> out;
  for (const AppEvent& ev : rec.events)
    if (ev.kind == AppEvent::Kind::screen) out.push_back(ev.text);
  return out;
}

inline bool hasEvent(const FrameRecord& rec, AppEvent::Kind kind) {
  for (const AppEvent& ev : rec.events)
    if (ev.kind == kind) return true;
  return false;
}

/// A screen whose elements `build` makes.
inline ScreenDef screenOf(const std::string& name,
                          std::function<std::vector<Element>(App&)> build) {
  return ScreenDef{name, kBlack, true, std::move(build)};
}

}  // namespace tc::test
