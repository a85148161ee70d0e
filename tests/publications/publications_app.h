#pragma once
// One publication screen on the real runtime with the recording fakes, and a compact text
// form of draw ops so that expected frames read as tables.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/fakes.h"

namespace tc::test {

/// `screen` holds the element under test; the Back key switches to "otro" and back, so that
/// the screen can be entered again.
class PublicationApp {
 public:
  PublicationApp(std::string screen, std::function<Element()> make)
      : app_(screens(screen, std::move(make)), rig.services(), rig.metrics, &rig.state),
        screen_(std::move(screen)) {}
  PublicationApp(const PublicationApp&) = delete;
  PublicationApp& operator=(const PublicationApp&) = delete;

  void start() { app_.start(screen_); }
  FrameRecord frame(std::vector<InputEvent> input = {}) { return app_.frame(input); }
  /// Leaves the screen and enters it again, so its elements are created anew.
  void reenter() {
    frame({back()});
    frame({back()});
  }
  App& app() { return app_; }

  /// A bank picture that has arrived, with the given size.
  std::shared_ptr<FakeImage> bankImage(const std::string& name, int w, int h) {
    auto img = std::make_shared<FakeImage>(name, w, h);
    rig.state.bank.handles[name] = img;
    return img;
  }

  Rig rig;

 private:
  /// Switches between the screen under test and "otro" on the Back key.
  static Element door(const std::string& screen) {
    Element e;
    e.name = "puerta";
    e.onBack = [screen](Element&, App& app) {
      app.goTo(app.screenId(app.screenName() == "otro" ? screen : "otro"));
    };
    return e;
  }

  static std::vector<ScreenDef> screens(const std::string& screen,
                                        std::function<Element()> make) {
    return {{screen, kBlack, true,
             [screen, make](App&) { return std::vector<Element>{door(screen), make()}; }},
            {"otro", kBlack, true,
             [screen](App&) { return std::vector<Element>{door(screen)}; }}};
  }

  App app_;
  std::string screen_;
};

inline std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

/// `"text" x,y font colour`, then ` wrap W step S` for wrapped texts, ` angle A` for turned
/// ones and ` dy a,b` when the text lies on more than one line;
/// `image name x,y WxH`; `line x0..x1 @y`.
inline std::string describe(const DrawOp& op) {
  if (const auto* t = std::get_if<TextOp>(&op)) {
    std::string s = "\"" + t->text + "\" " + num(t->x) + "," + num(t->y) + " " +
                    fontName(t->font) + " " + toHex(t->color);
    if (t->wrap) s += " wrap " + num(*t->wrap) + " step " + num(*t->step);
    if (t->angle != 0) s += " angle " + num(t->angle);
    if (t->lines.size() > 1) {
      s += " dy ";
      for (size_t i = 0; i < t->lines.size(); ++i) s += (i ? "," : "") + num(t->lines[i].dy);
    }
    return s;
  }
  if (const auto* i = std::get_if<ImageOp>(&op))
    return "image " + (i->image ? i->image->name() : "?") + " " + num(i->x) + "," + num(i->y) +
           " " + num(i->w) + "x" + num(i->h);
  const auto& l = std::get<LineOp>(op);
  return "line " + num(l.x0) + ".." + num(l.x1) + " @" + num(l.y);
}

inline std::vector<std::string> describe(const std::vector<DrawOp>& ops) {
  std::vector<std::string> out;
  for (const DrawOp& op : ops) out.push_back(describe(op));
  return out;
}

}  // namespace tc::test
