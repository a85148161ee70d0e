#include "ui/banners.h"

#include "ui/art_element.h"

namespace tc {

namespace {

Element pinned(App& app, const char* name, double x, double dy) {
  Element e = artElement(app, name, name);
  e.pin = Pin{x, dy};
  return e;
}

/// The banner switch, read on every entry: with control 1 the element shows bank `handle`
/// from the frame in which that picture has arrived. Until then, and for good when its load
/// failed, it shows its own image, so that the banner can be seen and touched meanwhile.
Handler bankImageWhenControlIsOne(const AppState& state, const char* handle) {
  return [&state, handle](Element& self, App& app) {
    if (state.model.control != 1) return;
    self.onUpdate = [own = self.image, bank = state.bank.get(handle)](Element& e, App&) {
      e.image = bank && bank->frameWidth() > 0 && bank->frameHeight() > 0 ? bank : own;
    };
    self.onUpdate(self, app);
  };
}

}  // namespace

Element makeBaner1(App& app, const AppState& state) {
  Element e = pinned(app, "baner1", 0, 0);
  e.onCreate = bankImageWhenControlIsOne(state, "ban1");
  return e;
}

Element makeBanerReturn2(App& app, const AppState& state, ScreenId menu) {
  Element e = pinned(app, "baner_return2", 0, 0);
  e.hoverTint = true;
  e.onCreate = bankImageWhenControlIsOne(state, "ban1");
  e.onHold = goToScreen(menu);
  e.onBack = goToScreen(menu);
  return e;
}

std::vector<Element> bottomBar(App& app, const AppState& state) {
  constexpr double kBarDy = 776;
  struct Icon {
    const char* name;
    double x;
  };
  static constexpr Icon kLinks[5] = {
      {"logo2", 16}, {"play", 96}, {"face", 160}, {"youtube", 240}, {"tweet", 320}};
  std::vector<Element> out;
  out.push_back(pinned(app, "cinta", 0, 768));
  for (int i = 0; i < 5; ++i) {
    Element e = pinned(app, kLinks[i].name, kLinks[i].x, kBarDy);
    e.hoverTint = true;
    if (i == 0) e.onCreate = bankImageWhenControlIsOne(state, "ban2");
    const int social = i + 1;
    e.onHold = [&state, social](Element&, App& a) { a.openLink(state.model.social[social]); };
    out.push_back(std::move(e));
  }
  Element exit = pinned(app, "pinter", 400, kBarDy);
  exit.hoverTint = true;
  exit.onHold = [](Element&, App& a) { a.end(); };
  out.push_back(std::move(exit));
  return out;
}

}  // namespace tc
