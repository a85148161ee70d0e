#include "platform/runtime.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/diagnostics.h"
#include "platform/link.h"

namespace tc {

namespace {

/// Steps an element's image frame by its animation speed, wrapping after the last frame.
/// Sums such as ten steps of 0.1 are snapped to the whole number they stand for, so that a
/// speed of 0.1 changes the frame every 10 frames exactly.
void advanceFrame(Element& e) {
  const double frames = e.image->frames();
  double next = e.frame + e.animSpeed;
  if (const double whole = std::round(next); std::abs(next - whole) < 1e-9) next = whole;
  next = std::fmod(next, frames);
  e.frame = next < 0 ? next + frames : next;
}

}  // namespace

void Element::heldMismatch() const {
  programmingError("element " + name + " holds another kind of state");
}

void Element::armTimer(int frames) {
  assert(clock_ && "arm timers only on elements that belong to a screen");
  timerDue_ = (clock_ ? *clock_ : 0) + std::max(frames, 0);
}

void programmingError(const std::string& what) {
  reportProblem("programming error: " + what);
  std::abort();
}

ScreenId findScreen(const std::vector<ScreenDef>& order, std::string_view name) {
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i].name == name) return ScreenId{i};
  programmingError("unknown screen \"" + std::string(name) + "\"");
}

bool hasText(const std::vector<DrawOp>& ops) {
  return std::any_of(ops.begin(), ops.end(),
                     [](const DrawOp& op) { return std::holds_alternative<TextOp>(op); });
}

App::App(std::vector<ScreenDef> order, Services services, const FontMetrics& metrics)
    : order_(std::move(order)), services_(services), metrics_(metrics), canvas_(metrics) {
  const Services& s = services_;
  if (!s.http || !s.images || !s.network || !s.dialog || !s.browser || !s.clock || !s.art ||
      !s.storage)
    programmingError("the app needs every service");
  if (order_.empty()) programmingError("the app needs at least one screen");
  for (size_t i = 0; i < order_.size(); ++i)
    if (findScreen(order_, order_[i].name).index != i)
      programmingError("two screens are called \"" + order_[i].name + "\"");
}

void App::start(const std::string& name) {
  enter(name.empty() ? ScreenId{0} : screenId(name));
  settle();
}

void App::goTo(ScreenId screen) {
  if (!ended_) pendingScreen_ = screen;
}

void App::goNext() {
  if (screen_.id.index + 1 < order_.size()) goTo(ScreenId{screen_.id.index + 1});
}

void App::end() {
  if (ended_) return;
  ended_ = true;
  pendingScreen_.reset();
  events_.push_back({AppEvent::Kind::exit, ""});
}

void App::openLink(const std::string& text) {
  std::optional<std::string> url = safeBrowserLink(text);
  if (!url) return;
  events_.push_back({AppEvent::Kind::openUrl, *url});
  // Every call is recorded, but the browser starts once per hold: a link icon asks again in
  // every frame of its hold.
  if (buttonDown_ && !heldLinks_.firstInHold(*url)) return;
  services_.browser->open(*url);
}

void App::showDialog(const std::string& text, std::function<void(App&)> then) {
  events_.push_back({AppEvent::Kind::dialog, text});
  DialogBox box = layoutDialog(metrics_, *services_.art, text);
  if (services_.dialog->opened(text)) {
    dialogs_.push_back({std::move(box), std::move(then)});
    return;
  }
  closedAtOnce_ = std::move(box.ops);
  if (then) then(*this);
}

void App::dialogInput(const std::vector<InputEvent>& input) {
  using K = InputEvent::Kind;
  for (const InputEvent& ev : input) {
    if (dialogs_.empty()) return;
    OpenDialog& d = dialogs_.front();
    const bool onButton = ev.hasPosition && d.box.button.contains(ev.x, ev.y);
    if (ev.kind == K::down) d.pressed = onButton;
    if (ev.kind == K::back || ev.kind == K::confirm || (ev.kind == K::up && d.pressed && onButton))
      closeDialog();
  }
}

void App::closeDialog() {
  std::function<void(App&)> then = std::move(dialogs_.front().then);
  dialogs_.pop_front();
  if (then) then(*this);
  settle();
}

const std::vector<DrawOp>& App::dialogOps() const {
  static const std::vector<DrawOp> none;
  return dialogs_.empty() ? none : dialogs_.front().box.ops;
}

void App::enter(ScreenId id) {
  const ScreenDef* d = &order_.at(id.index);
  screen_.elements.clear();  // the old screen's elements go, their timers with them
  screen_.id = id;
  screen_.name = d->name;
  screen_.viewTop = 0;
  screen_.fill = d->fill;
  events_.push_back({AppEvent::Kind::screen, d->name});
  if (!d->build) return;
  for (Element& e : d->build(*this)) {
    add(std::move(e));
    if (switched()) return;
  }
}

Element& App::add(Element e) { return place(screen_.elements.size(), std::move(e)); }

Element& App::addUnder(const Element& above, Element e) {
  auto& els = screen_.elements;
  auto it = std::find_if(els.begin(), els.end(), [&](const auto& p) { return p.get() == &above; });
  if (it == els.end()) programmingError("addUnder: " + above.name + " is not on the screen");
  return place(static_cast<size_t>(it - els.begin()), std::move(e));
}

Element& App::place(size_t at, Element e) {
  auto& els = screen_.elements;
  Element& el = **els.insert(els.begin() + static_cast<std::ptrdiff_t>(at),
                             std::make_unique<Element>(std::move(e)));
  // A walk under way goes on with the element it was at, not with it again.
  if (walkAt_ != kNoWalk && at <= walkAt_) ++walkAt_;
  el.clock_ = &frameNumber_;
  el.createdIn_ = frameNumber_;
  if (el.pin) {
    el.x = el.pin->x;
    el.y = screen_.viewTop + el.pin->dy;
  }
  call(el.onCreate, el);
  return el;
}

Element* App::find(const std::string& name) {
  for (auto& e : screen_.elements)
    if (e->name == name) return e.get();
  return nullptr;
}

void App::settle() {
  while (pendingScreen_ && !ended_) {
    const ScreenId next = *pendingScreen_;
    pendingScreen_.reset();
    enter(next);
  }
}

void App::call(const Handler& h, Element& e) {
  if (h) h(e, *this);
}

template <class Fn>
void App::eachElement(Fn&& fn, Walk walk) {
  const size_t outer = walkAt_;
  for (walkAt_ = 0; walkAt_ < screen_.elements.size(); ++walkAt_) {
    if (walk == Walk::untilSwitch && switched()) break;
    fn(*screen_.elements[walkAt_]);
  }
  walkAt_ = outer;
}

void App::runTimers() {
  eachElement([this](Element& e) {
    if (e.timerDue_ < 0 || e.timerDue_ > frameNumber_) return;
    e.timerDue_ = -1;
    call(e.onTimer, e);
  });
  settle();
}

void App::deliverReplies() {
  for (const HttpReply& reply : services_.http->poll()) {
    eachElement([this, &reply](Element& e) {
      if (e.onHttpReply) e.onHttpReply(e, *this, reply);
    });
    if (run_.onHttpReply && !ended_) run_.onHttpReply(*this, reply);
    settle();
  }
}

bool App::isOver(const Element& e) const { return isOver(e, screen_.viewTop); }

bool App::isOver(const Element& e, double viewTop) const {
  if (!e.image || pointerX_ < 0) return false;
  const double w = e.image->frameWidth() * e.xscale;
  const double h = e.image->frameHeight() * e.yscale;
  const double x0 = std::min(e.x, e.x + w), x1 = std::max(e.x, e.x + w);
  const double y0 = std::min(e.y, e.y + h), y1 = std::max(e.y, e.y + h);
  const double px = pointerX_, py = viewTop + pointerY_;
  return px >= x0 && px < x1 && py >= y0 && py < y1;
}

void App::updatePointerOver() {
  eachElement([this](Element& e) {
    const bool now = isOver(e);
    if (now == e.over_) return;
    e.over_ = now;
    if (e.hoverTint) {
      e.tint = now ? kLime : kWhite;
      e.alpha = 1;
    }
    call(now ? e.onEnter : e.onLeave, e);
  });
  settle();
}

void App::applyInput(const InputEvent& ev) {
  using K = InputEvent::Kind;
  if (ev.kind == K::confirm) return;  // for dialogs only
  if (ev.hasPosition) {
    pointerX_ = ev.x;
    pointerY_ = ev.y;
  }
  if (ev.kind == K::back) {
    eachElement([this](Element& e) { call(e.onBack, e); });
    return settle();
  }
  const bool pointer = ev.kind == K::down || ev.kind == K::up || ev.kind == K::move;
  if (pointer) updatePointerOver();
  if (ev.kind == K::down) pressOnControl_ = overControl();
  if (ended_) return;
  eachElement([this, &ev](Element& e) {
    if (e.onInput) e.onInput(e, *this, ev);
  });
  settle();
  if (pointer && ev.kind != K::move && !ended_) applyButton(ev);
}

bool App::overControl() const {
  for (const auto& e : screen_.elements)
    if ((e->onPress || e->onHold || e->onRelease) && isOver(*e)) return true;
  return false;
}

void App::applyButton(const InputEvent& ev) {
  const bool down = ev.kind == InputEvent::Kind::down;
  if (!down) {
    if (!buttonDown_) return;  // a release goes only to a button that was down
    // A tap shorter than a frame: the press frame delivers its holds before the button is up.
    if (pressFrame_) deliverHolds();
    buttonDown_ = false;
  } else {
    buttonDown_ = pressFrame_ = true;
    heldLinks_.newHold();
  }
  eachElement([this, down](Element& e) {
    if (isOver(e)) call(down ? e.onPress : e.onRelease, e);
  });
  settle();
}

void App::deliverHolds() {
  if (!buttonDown_ || heldThisFrame_) return;
  heldThisFrame_ = true;
  // Which elements lie under the pointer is decided where they stand now: a hold that
  // scrolls moves the view top at once but the pinned elements only in the update, so the
  // pointer must not be carried onto the next control by the step.
  const double top = screen_.viewTop;
  eachElement([this, top](Element& e) {
    if (e.onHold && isOver(e, top)) call(e.onHold, e);
  });
  settle();
}

void App::update() {
  eachElement([this](Element& e) {
    // An image starts to move in the frame after the one that created it, so that its first
    // image frame is shown as long as the others.
    if (e.animSpeed != 0 && e.image && e.image->frames() > 0 && e.createdIn_ != frameNumber_)
      advanceFrame(e);
    if (e.pin) {
      e.x = e.pin->x;
      e.y = screen_.viewTop + e.pin->dy;
    }
    call(e.onUpdate, e);
  });
  settle();
}

void App::draw(FrameRecord& rec) {
  rec.fill = screen_.fill;
  canvas_.takeOps();  // what was drawn outside the draw is not shown
  eachElement(
      [this](Element& e) {
        canvas_.setElement(e.name);
        if (e.onDraw)
          e.onDraw(e, *this);
        else
          canvas_.image(e.image, static_cast<int>(e.frame), e.x, e.y, e.xscale, e.yscale,
                        e.tint, e.alpha);
      },
      Walk::all);
  rec.ops = canvas_.takeOps();
  canvas_.endFrame();
}

FrameRecord App::frame(const std::vector<InputEvent>& input) {
  FrameRecord rec;
  rec.number = frameNumber_;
  pressFrame_ = heldThisFrame_ = false;
  if (!ended_) {
    if (run_.onFrameStart) run_.onFrameStart(*this);
    settle();
    runTimers();
    deliverReplies();
    updatePointerOver();
    for (const InputEvent& ev : input) {
      if (ended_) break;
      applyInput(ev);
    }
    deliverHolds();
    update();
  }
  rec.screen = screen_.name;
  rec.viewTop = screen_.viewTop;
  draw(rec);
  rec.overlay = dialogs_.empty() ? std::exchange(closedAtOnce_, {}) : dialogs_.front().box.ops;
  rec.events.swap(events_);
  ++frameNumber_;
  return rec;
}

}  // namespace tc
