#pragma once
// The test support of every suite that drives the real runtime: a harness that steps it
// frame by frame with the recording fakes and points at elements by name, a rig for one
// screen under test with a screen to leave to, and a one-line text form of draw ops so that
// expected frames read as tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "feed/app_state.h"
#include "support/fakes.h"

namespace tc::test {

/// The recording fakes with the app state that the screens' elements capture.
struct AppRig : Rig {
  AppState state;
};

/// The real runtime over a set of screens, with the recording fakes of `rig`.
struct Harness {
  AppRig rig;
  const Art* art = nullptr;  ///< the art the app sees; the rig's manifest art when null
  std::unique_ptr<App> app;

  void start(std::vector<ScreenDef> screens, const std::string& first = "") {
    Services services = rig.services();
    if (art) services.art = art;
    app = std::make_unique<App>(std::move(screens), services, rig.metrics);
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
  return ScreenDef{name, kBlack, std::move(build)};
}

/// One screen under test, `screen`, holding the element that `make` gives, and a screen
/// "otro" to leave to: the Back key switches between the two, so that the screen can be
/// left and entered again.
class ScreenRig {
 public:
  /// `make` builds the element under test from the rig's app state.
  ScreenRig(std::string screen, std::function<Element(AppState&)> make)
      : screen_(std::move(screen)), make_(std::move(make)) {}
  ScreenRig(const ScreenRig&) = delete;
  ScreenRig& operator=(const ScreenRig&) = delete;

  void start() { h_.start(screens(), screen_); }
  App& app() { return *h_.app; }
  FrameRecord frame(std::vector<InputEvent> input = {}) { return h_.step(std::move(input)); }
  /// Leaves the screen and enters it again, so its elements are created anew.
  void reenter() {
    frame({back()});
    frame({back()});
  }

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
      std::string now = observe(frame(input));
      if (seen.empty() || seen.back().second != now) seen.emplace_back(f, std::move(now));
    }
    return seen;
  }

  /// A bank picture that has arrived, with the given size.
  std::shared_ptr<FakeImage> bankImage(const std::string& name, int w, int h) {
    auto img = std::make_shared<FakeImage>(name, w, h);
    rig.state.bank.handles[name] = img;
    return img;
  }

 private:
  Harness h_;

 public:
  AppRig& rig = h_.rig;

 private:
  /// Switches between the two screens on the Back key. Its draw also leaves the shared
  /// drawing state on a colour and font of its own, so that an element relying on them
  /// shows it.
  Element door() const {
    Element e;
    e.name = "puerta";
    e.onBack = [screen = screen_](Element&, App& app) {
      app.goTo(app.screenId(app.screenName() == "otro" ? screen : "otro"));
    };
    e.onDraw = [](Element&, App& app) {
      app.canvas().setColor(kRed);
      app.canvas().setFont(FontId::font3);
    };
    return e;
  }

  std::vector<ScreenDef> screens() const {
    return {screenOf(screen_,
                     [this](App&) {
                       return std::vector<Element>{door(), make_(rig.state)};
                     }),
            screenOf("otro", [this](App&) { return std::vector<Element>{door()}; })};
  }

  std::string screen_;
  std::function<Element(AppState&)> make_;
};

inline std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

/// One op as a line of text, what it draws with its place:
/// `"text" x,y font colour`, then ` wrap W step S` for wrapped texts, ` angle A` for turned
/// ones and ` dy a,b` when the text lies on more than one line;
/// `image name x,y WxH`, then ` frame F` past frame 0;
/// `line x0..x1 @y`, then ` from #RRGGBB to #RRGGBB` unless it is the separator's lime to
/// green.
inline std::string describe(const DrawOp& op) {
  if (const auto* t = std::get_if<TextOp>(&op)) {
    std::string s = "\"" + t->text.str() + "\" " + num(t->x) + "," + num(t->y) + " " +
                    fontName(t->font) + " " + toHex(t->color);
    if (t->wrap) s += " wrap " + num(*t->wrap) + " step " + num(t->step.value_or(0));
    if (t->angle != 0) s += " angle " + num(t->angle);
    if (t->lines.size() > 1) {
      s += " dy ";
      for (size_t i = 0; i < t->lines.size(); ++i) s += (i ? "," : "") + num(t->lines[i].dy);
    }
    return s;
  }
  if (const auto* i = std::get_if<ImageOp>(&op)) {
    std::string s = "image " + (i->image ? i->image->name() : "?") + " " + num(i->x) + "," +
                    num(i->y) + " " + num(i->w) + "x" + num(i->h);
    if (i->frame != 0) s += " frame " + std::to_string(i->frame);
    return s;
  }
  const auto& l = std::get<LineOp>(op);
  std::string s = "line " + num(l.x0) + ".." + num(l.x1) + " @" + num(l.y);
  if (l.from != kLime || l.to != kGreen) s += " from " + toHex(l.from) + " to " + toHex(l.to);
  return s;
}

inline std::vector<std::string> describe(const std::vector<DrawOp>& ops) {
  std::vector<std::string> out;
  for (const DrawOp& op : ops) out.push_back(describe(op));
  return out;
}

}  // namespace tc::test
