#include "ui/scrolling.h"

#include <algorithm>
#include <limits>

#include "ui/art_element.h"
#include "ui/drag_fling.h"

namespace tc {

namespace {

constexpr double kBarDy = 92;
constexpr double kDragStep = 15;

/// What a drag bar holds: its pointer tracker, made by the bar's create handler.
struct DragBar {
  Element* tracker = nullptr;
};

/// The pointer tracker point, at the middle of the drag bar `bar`.
Element makePoint(const Element& bar) {
  Element point;
  point.name = "point";
  const double barHeight = bar.image ? bar.image->frameHeight() : 0;
  point.y = bar.y + barHeight / 2;
  return point;
}

Element pinnedControl(App& app, const char* name, double dy, Handler hold) {
  Element e = artElement(app, name, name);
  e.pin = Pin{1, dy};
  e.onHold = std::move(hold);
  return e;
}

/// What the scroller keeps from frame to frame.
struct Scroller {
  ContentDrag drag;
  Fling fling;
  double pending = 0;  ///< the wheel's and the keys' scrolling, applied in the update
};

/// What a key does to the scrolling still to be applied: Home and End go to the ends,
/// whatever came before them.
double afterKey(double pending, ScrollKey key) {
  constexpr double far = std::numeric_limits<double>::infinity();
  switch (key) {
    case ScrollKey::up: return pending - kNotch;
    case ScrollKey::down: return pending + kNotch;
    case ScrollKey::pageUp: return pending - kPage;
    case ScrollKey::pageDown:
    case ScrollKey::space: return pending + kPage;
    case ScrollKey::home: return -far;
    case ScrollKey::end: return far;
  }
  return pending;
}

void scrollerInput(Element& self, App& app, const InputEvent& ev) {
  Scroller& s = self.held<Scroller>();
  switch (ev.kind) {
    case InputEvent::Kind::down:
      // A touch stops a fling; a press on a control is the control's.
      s.fling.stop();
      if (!app.pressOnControl()) s.drag.press(ev.y);
      break;
    case InputEvent::Kind::wheel:
      s.fling.stop();
      s.pending += ev.notches * kNotch;
      break;
    case InputEvent::Kind::key:
      s.fling.stop();
      s.pending = afterKey(s.pending, ev.key);
      break;
    default:
      break;
  }
}

/// Moves the view by this frame's wheel, keys, drag or fling.
void scrollerUpdate(Element& self, App& app) {
  Scroller& s = self.held<Scroller>();
  double by = s.pending;
  s.pending = 0;
  if (s.drag.active()) {
    by += s.drag.follow(app.pointerContentY() - app.viewTop());
    if (!app.buttonDown()) s.fling.start(s.drag.release());
  } else if (s.fling.moving()) {
    by += s.fling.step();
  }
  const double wanted = app.viewTop() + by;
  scrollViewBy(app, by);
  if (app.viewTop() != wanted) s.fling.stop();  // it reached an end
}

}  // namespace

void scrollViewBy(App& app, double by) {
  const double top = app.viewTop();
  if (by > 0) app.setViewTop(std::max(top, std::min(top + by, kDownArrowLimit)));
  if (by < 0) app.setViewTop(std::min(top, std::max(top + by, 0.0)));
}

Element makeScroller() {
  Element e;
  e.name = "desplaza";
  e.hold(Scroller{});
  e.onInput = scrollerInput;
  e.onUpdate = scrollerUpdate;
  return e;
}

void dragStep(App& app, Element& tracker, double limit) {
  // The tracker's y is changed by nothing but this step, which runs at most once a frame, so
  // the y it holds here is the one it had at the end of the previous frame.
  const double previous = tracker.y;
  tracker.y = app.pointerContentY();
  const double top = app.viewTop();
  if (tracker.y < previous && top + 160 > 100)
    app.setViewTop(top - kDragStep);
  else if (tracker.y > previous && top + 160 < limit)
    app.setViewTop(top + kDragStep);
}

std::vector<Element> scrollControls(App& app, const char* dragBar, double limit) {
  std::vector<Element> out;
  out.push_back(pinnedControl(app, "barra_up_no", 160, [](Element&, App& a) {
    if (a.viewTop() > 10) a.setViewTop(a.viewTop() - kArrowStep);
  }));
  out.push_back(pinnedControl(app, "barra_down_no", 479, [](Element&, App& a) {
    if (a.viewTop() < kDownArrowLimit) a.setViewTop(a.viewTop() + kArrowStep);
  }));
  Element bar = pinnedControl(app, dragBar, kBarDy, [limit](Element& self, App& a) {
    dragStep(a, *self.held<DragBar>().tracker, limit);
  });
  bar.hold(DragBar{});
  // The tracker is added right after the bar, as the next element of the screen.
  bar.onCreate = [](Element& self, App& a) {
    self.held<DragBar>().tracker = &a.add(makePoint(self));
  };
  out.push_back(std::move(bar));
  return out;
}

}  // namespace tc
