#pragma once
// Drives one timed element through the real runtime: "Menu" holds the element under test,
// "otro" is a screen to leave to, and the Back key switches between the two.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/fakes.h"

namespace tc::test {

class TimedApp {
 public:
  explicit TimedApp(std::function<Element()> make)
      : app_(screens(std::move(make)), rig.services(), rig.metrics, &rig.state) {}
  TimedApp(const TimedApp&) = delete;
  TimedApp& operator=(const TimedApp&) = delete;

  void start() { app_.start("Menu"); }
  App& app() { return app_; }

  /// Runs `frames` frames; with `leave` the Back key in the first of them changes screen.
  /// Returns, frame by frame and counted from the first frame run, what `observe` saw
  /// whenever it saw something different from the frame before.
  std::vector<std::pair<int, std::string>> run(
      int frames, const std::function<std::string(const FrameRecord&)>& observe,
      bool leave = false) {
    std::vector<std::pair<int, std::string>> seen;
    for (int f = 0; f < frames; ++f) {
      std::vector<InputEvent> input;
      if (leave && f == 0) input.push_back(back());
      std::string now = observe(app_.frame(input));
      if (seen.empty() || seen.back().second != now) seen.emplace_back(f, std::move(now));
    }
    return seen;
  }

  Rig rig;

 private:
  /// Switches to the other screen on the Back key. Its draw also leaves the shared drawing
  /// state on a colour and font of its own, so that an element relying on them shows it.
  static Element door() {
    Element e;
    e.name = "puerta";
    e.onBack = [](Element&, App& app) {
      app.goTo(app.screenId(app.screenName() == "Menu" ? "otro" : "Menu"));
    };
    e.onDraw = [](Element&, App& app) {
      app.canvas().setColor(kRed);
      app.canvas().setFont(FontId::font3);
    };
    return e;
  }

  static std::vector<ScreenDef> screens(std::function<Element()> make) {
    return {{"Menu", kBlack, true,
             [make](App&) { return std::vector<Element>{door(), make()}; }},
            {"otro", kBlack, true, [](App&) { return std::vector<Element>{door()}; }}};
  }

  App app_;
};

}  // namespace tc::test
