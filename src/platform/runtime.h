#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/link.h"
#include "platform/services.h"

namespace tc {

class App;
struct AppState;  // the app-wide content, bank and counters (feed/app_state.h)

/// Frames per second. Every duration the app gives in seconds is this many frames a second.
inline constexpr int kFrameRate = 30;
constexpr int seconds(double s) { return static_cast<int>(s * kFrameRate); }

/// Input that reaches the frame loop, in display units of the 480 x 800 logical screen.
struct InputEvent {
  enum class Kind { move, down, up, back } kind = Kind::move;
  double x = 0, y = 0;
  bool hasPosition = true;  ///< false for "up" without a position and for "back"
};

struct Element;
using Handler = std::function<void(Element& self, App& app)>;
using ReplyHandler = std::function<void(Element& self, App& app, const HttpReply& reply)>;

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

  /// Arms the element's one countdown timer: it runs out `frames` frames from now.
  void armTimer(int frames);
  void cancelTimer() { timerDue_ = -1; }
  bool timerArmed() const { return timerDue_ >= 0; }

 private:
  friend class App;
  const long long* clock_ = nullptr;  ///< the app's frame counter, set when added
  long long timerDue_ = -1;            ///< frame in which the timer runs out; -1: not armed
  long long createdIn_ = -1;           ///< frame in which the element was added
  bool over_ = false;
};

/// A screen as the app defines it: its name, its background fill and how to build its
/// elements. Elements are built anew on every entry.
struct ScreenDef {
  std::string name;
  Color fill = kBlack;
  bool fillOn = true;
  std::function<std::vector<Element>(App&)> build;
};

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
  std::vector<AppEvent> events;
};

/// The facilities the app reaches through the runtime. Any may be null in a test that does
/// not use it.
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

/// The 2D runtime: screens in a fixed order, one shown at a time, and the frame function.
class App {
 public:
  App(std::vector<ScreenDef> order, Services services, const FontMetrics& metrics,
      AppState* state = nullptr);

  /// Enters the first screen of the order (or `name`). Frame 0 then runs in it.
  void start(const std::string& name = "");
  /// Runs one frame: due timers, HTTP replies, input, updates, then draw.
  FrameRecord frame(const std::vector<InputEvent>& input);

  // Screen operations.
  void goTo(const std::string& screen);
  void goNext();
  void end();
  bool ended() const { return ended_; }
  /// Opens a link in the browser after checking it; unsafe links are ignored. Every call is
  /// recorded; while the button is down, a link is passed to the browser only the first time.
  void openLink(const std::string& text);
  /// Shows the modal message dialog.
  void showDialog(const std::string& text);
  /// Whether the device is online now; false when the app has no network facility.
  bool networkAvailable() const { return services_.network && services_.network->available(); }

  /// Adds an element to the current screen and runs its create handler at once.
  Element& add(Element e);
  Element* find(const std::string& name);

  const std::string& screenName() const { return screen_.name; }
  double viewTop() const { return screen_.viewTop; }
  void setViewTop(double v) { screen_.viewTop = v; }
  void setFill(Color c, bool on);
  /// Pointer position in content units (view top added) and whether the button is down.
  double pointerX() const { return pointerX_; }
  double pointerContentY() const { return screen_.viewTop + pointerY_; }
  bool buttonDown() const { return buttonDown_; }

  long long frameNumber() const { return frameNumber_; }
  Canvas& canvas() { return canvas_; }
  const Services& services() const { return services_; }
  AppState& state() { return *state_; }
  /// After the start screens: the screen to enter instead of the one after precarga.
  void setStartOverride(std::string from, std::string to);

 private:
  struct CurrentScreen {
    std::string name;
    double viewTop = 0;
    Color fill = kBlack;
    bool fillOn = true;
    std::deque<std::unique_ptr<Element>> elements;
  };

  void enter(const std::string& name);
  void settle();
  bool switched() const { return pendingScreen_.has_value() || ended_; }
  void runTimers();
  void deliverReplies();
  void applyInput(const InputEvent& ev);
  void updatePointerOver();
  void deliverHolds();
  void update();
  void draw(FrameRecord& rec);
  bool isOver(const Element& e) const;
  /// Whether the pointer lies over `e` with the content seen from `viewTop`.
  bool isOver(const Element& e, double viewTop) const;
  void call(const Handler& h, Element& e);
  const ScreenDef* def(const std::string& name) const;

  std::vector<ScreenDef> order_;
  Services services_;
  Canvas canvas_;
  AppState* state_;
  CurrentScreen screen_;
  std::optional<std::string> pendingScreen_;
  std::string overrideFrom_, overrideTo_;
  bool ended_ = false;
  long long frameNumber_ = 0;
  double pointerX_ = -1, pointerY_ = -1;
  bool buttonDown_ = false;
  bool pressFrame_ = false;     ///< the button went down in this frame
  bool heldThisFrame_ = false;  ///< this frame's holds have been delivered
  HeldLinks heldLinks_;
  std::vector<AppEvent> events_;
};

}  // namespace tc
