#pragma once
#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog_box.h"
#include "platform/draw.h"
#include "platform/link.h"
#include "platform/services.h"

namespace tc {

class App;

/// Frames per second. Every duration the app gives in seconds is this many frames a second.
inline constexpr int kFrameRate = 30;
constexpr int seconds(double s) { return static_cast<int>(s * kFrameRate); }

/// The keys that scroll a long screen.
enum class ScrollKey { up, down, pageUp, pageDown, home, end, space };

/// Input that reaches the frame loop, in display units of the 480 x 800 logical screen.
struct InputEvent {
  /// Pointer moves, presses and releases; the Back key; Return (closes an open dialog; the
  /// screens take no notice of it); the wheel and the keys that scroll.
  enum class Kind { move, down, up, back, confirm, wheel, key } kind = Kind::move;
  double x = 0, y = 0;
  bool hasPosition = true;  ///< false for "up" without a position, for keys and the wheel
  double notches = 0;       ///< wheel: notches turned at the pointer, positive towards the end
  ScrollKey key = ScrollKey::down;  ///< key: which one
};

struct Element;
using Handler = std::function<void(Element& self, App& app)>;
using ReplyHandler = std::function<void(Element& self, App& app, const HttpReply& reply)>;
using InputHandler = std::function<void(Element& self, App& app, const InputEvent& ev)>;

/// Where a pinned element stands: at x, and dy below the view top.
struct Pin {
  double x = 0, dy = 0;
};

/// One element of a screen: state plus the handlers its kind has. Every handler is optional.
/// A newly created element shows its own image at frame 0, tint white, alpha 1.
struct Element {
  std::string name;
  double x = 0, y = 0;
  ImagePtr image;
  double frame = 0;      ///< current image frame; advanced by animSpeed every frame
  double animSpeed = 0;  ///< image frames per frame
  Color tint = kWhite;
  double alpha = 1;
  double xscale = 1, yscale = 1;
  bool hoverTint = false;   ///< lime on enter, white on leave
  std::optional<Pin> pin;   ///< re-placed in the per-frame update

  Handler onCreate, onUpdate, onDraw, onTimer;
  Handler onEnter, onLeave, onPress, onHold, onRelease, onBack;
  ReplyHandler onHttpReply;
  /// Every input event as it comes, wherever the pointer is, after the event's own delivery:
  /// scrolling by wheel, keys and drags of the content reads them.
  InputHandler onInput;

  /// Gives the element the state of its kind: each element has its own, copied with it.
  template <class T>
  void hold(T state) {
    held_ = std::move(state);
  }
  /// The state given by hold(); asking for another kind is a programming error.
  template <class T>
  T& held() {
    T* state = std::any_cast<T>(&held_);
    if (!state) heldMismatch();
    return *state;
  }

  /// Arms the element's one countdown timer: it runs out `frames` frames from now.
  void armTimer(int frames);

 private:
  friend class App;
  [[noreturn]] void heldMismatch() const;
  std::any held_;
  const long long* clock_ = nullptr;  ///< the app's frame counter, set when added
  long long timerDue_ = -1;            ///< frame in which the timer runs out; -1: not armed
  long long createdIn_ = -1;           ///< frame in which the element was added
  bool over_ = false;
};

/// A screen as the app defines it: its name, its background fill and how to build its
/// elements. Elements are built anew on every entry.
struct ScreenDef {
  std::string name;
  std::optional<Color> fill = kBlack;  ///< none: the screen is not cleared
  std::function<std::vector<Element>(App&)> build;
};

/// A screen by its place in the screen order. Screens are named once, in the order given to
/// the App; whatever leads to a screen holds its id, resolved from the name when the app
/// starts, so that a misspelt name stops the app at once rather than leaving a dead button.
struct ScreenId {
  size_t index = 0;
  friend bool operator==(ScreenId, ScreenId) = default;
};

/// The screen called `name` in `order`. A name that is not there stops the app.
ScreenId findScreen(const std::vector<ScreenDef>& order, std::string_view name);

/// Stops the app at once, in every build, over a mistake in its own code or tables (an
/// unknown screen, a missing facility): `what` goes to standard error.
[[noreturn]] void programmingError(const std::string& what);

/// Something the trace reports besides drawing.
struct AppEvent {
  enum class Kind { screen, dialog, openUrl, exit } kind;
  std::string text;  ///< screen name, dialog text or URL
};

/// Everything one frame produced: what was drawn and what happened.
struct FrameRecord {
  long long number = 0;
  std::string screen;
  double viewTop = 0;
  std::optional<Color> fill;
  std::vector<DrawOp> ops;
  /// Drawn over the ops at their place on the display, whatever the view top: the message
  /// dialog. Not part of the trace, which is what the screens drew.
  std::vector<DrawOp> overlay;
  std::vector<AppEvent> events;
};

/// Whether any of `ops` draws text: a frame without, such as the start's first, is drawn
/// while the fonts are still being opened.
bool hasText(const std::vector<DrawOp>& ops);

/// The facilities the app reaches through the runtime. None may be null: tests pass their
/// fakes.
struct Services {
  HttpClient* http = nullptr;
  ImageLoader* images = nullptr;
  Network* network = nullptr;
  Dialog* dialog = nullptr;
  Browser* browser = nullptr;
  Clock* clock = nullptr;
  const Art* art = nullptr;
  class Storage* storage = nullptr;
};

/// What the app does outside every screen, for the whole run: the handling of a request that
/// outlives the screen that sent it. Both handlers are optional.
struct RunHandler {
  /// At the start of every frame, before its timers.
  std::function<void(App&)> onFrameStart;
  /// Every HTTP reply, after the current screen's elements have had it.
  std::function<void(App&, const HttpReply&)> onHttpReply;
};

/// The 2D runtime: screens in a fixed order, one shown at a time, and the frame function.
class App {
 public:
  /// Stops the app (programmingError) when a service is null or two screens share a name.
  App(std::vector<ScreenDef> order, Services services, const FontMetrics& metrics);

  /// Enters the first screen of the order (or `name`). Frame 0 then runs in it.
  void start(const std::string& name = "");
  /// The screen called `name`; an unknown name stops the app.
  ScreenId screenId(std::string_view name) const { return findScreen(order_, name); }
  /// Runs one frame: due timers, HTTP replies, input, updates, then draw.
  FrameRecord frame(const std::vector<InputEvent>& input);

  // Screen operations.
  void goTo(ScreenId screen);
  void goNext();
  void end();
  bool ended() const { return ended_; }
  /// Opens a link in the browser after checking it; unsafe links are ignored. Every call is
  /// recorded; while the button is down, a link is passed to the browser only the first time.
  void openLink(const std::string& text);
  /// Opens the message dialog over the screen ("#" starts a new line); `then` runs once it
  /// is closed. When the dialog facility says that no one is there to close it, it closes
  /// at once (`then` runs before this returns) and still shows in this frame's picture.
  void showDialog(const std::string& text, std::function<void(App&)> then = {});
  /// Whether a dialog waits for the user. Meanwhile no frame of the app runs: the host
  /// hands its input to dialogInput() and shows dialogOps() over the last frame.
  bool dialogOpen() const { return !dialogs_.empty(); }
  /// Input while a dialog is open: a press and release on its button, Return or Back close
  /// it, and then the next one waiting, if any, is shown.
  void dialogInput(const std::vector<InputEvent>& input);
  /// The ops of the dialog shown now; none when no dialog is open.
  const std::vector<DrawOp>& dialogOps() const;
  /// Whether the device is online now.
  bool networkAvailable() const { return services_.network->available(); }

  /// Adds an element to the current screen, over every element before it, and runs its
  /// create handler at once.
  Element& add(Element e);
  /// Adds an element just under `above` in the drawing order (and before it in every walk),
  /// and runs its create handler at once: a picture that an element labels lies under the
  /// labels, however late it is made.
  Element& addUnder(const Element& above, Element e);
  Element* find(const std::string& name);

  const std::string& screenName() const { return screen_.name; }
  double viewTop() const { return screen_.viewTop; }
  void setViewTop(double v) { screen_.viewTop = v; }
  /// The screen's background fill from now on; none: the screen is not cleared.
  void setFill(std::optional<Color> fill) { screen_.fill = fill; }
  /// The pointer's y in content units (view top added).
  double pointerContentY() const { return screen_.viewTop + pointerY_; }
  bool buttonDown() const { return buttonDown_; }
  /// Whether the last press came down over an element that takes a press, hold or release:
  /// a drag that starts there is that element's.
  bool pressOnControl() const { return pressOnControl_; }

  long long frameNumber() const { return frameNumber_; }
  Canvas& canvas() { return canvas_; }
  const Services& services() const { return services_; }
  /// Keeps `handler` for the rest of the run, in place of any before it.
  void setRunHandler(RunHandler handler) { run_ = std::move(handler); }

 private:
  struct CurrentScreen {
    ScreenId id;
    std::string name;
    double viewTop = 0;
    std::optional<Color> fill;
    std::deque<std::unique_ptr<Element>> elements;
  };

  void enter(ScreenId id);
  void settle();
  bool switched() const { return pendingScreen_.has_value() || ended_; }
  /// Whether a walk over the elements stops once a handler has asked for another screen.
  enum class Walk { untilSwitch, all };
  /// Runs `fn` on the current screen's elements in order. The walk goes by index, since a
  /// handler may add elements; an untilSwitch walk stops as soon as a handler has asked for
  /// another screen or ended the app, for the rest of the screen is discarded. A template,
  /// so that the walks of every frame call their handlers directly.
  template <class Fn>
  void eachElement(Fn&& fn, Walk walk = Walk::untilSwitch);
  /// Puts `e` into the screen at `at` and runs its create handler.
  Element& place(size_t at, Element e);
  void runTimers();
  void deliverReplies();
  void applyInput(const InputEvent& ev);
  /// Delivers a press or a release to the elements under the pointer.
  void applyButton(const InputEvent& ev);
  /// Whether the pointer lies over an element that takes a press, hold or release.
  bool overControl() const;
  void updatePointerOver();
  void deliverHolds();
  void update();
  void draw(FrameRecord& rec);
  bool isOver(const Element& e) const;
  /// Whether the pointer lies over `e` with the content seen from `viewTop`.
  bool isOver(const Element& e, double viewTop) const;
  void call(const Handler& h, Element& e);
  /// Closes the dialog shown now and runs what follows it.
  void closeDialog();

  /// A message dialog waiting for the user: its box, where a press began and what follows.
  struct OpenDialog {
    DialogBox box;
    std::function<void(App&)> then;
    bool pressed = false;  ///< the button was pressed and not yet released
  };

  std::vector<ScreenDef> order_;
  Services services_;
  const FontMetrics& metrics_;
  Canvas canvas_;
  CurrentScreen screen_;
  std::optional<ScreenId> pendingScreen_;
  RunHandler run_;
  bool ended_ = false;
  long long frameNumber_ = 0;
  double pointerX_ = -1, pointerY_ = -1;
  bool buttonDown_ = false;
  bool pressOnControl_ = false;
  bool pressFrame_ = false;     ///< the button went down in this frame
  bool heldThisFrame_ = false;  ///< this frame's holds have been delivered
  HeldLinks heldLinks_;
  std::vector<AppEvent> events_;
  std::deque<OpenDialog> dialogs_;     ///< the one shown first, then those waiting their turn
  std::vector<DrawOp> closedAtOnce_;  ///< the last dialog that closed at once, for the picture
  static constexpr size_t kNoWalk = SIZE_MAX;
  size_t walkAt_ = kNoWalk;  ///< the element a walk has reached, moved on by addUnder
};

}  // namespace tc
