#include "ui/scrolling.h"

#include "ui/art_element.h"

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

}  // namespace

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
