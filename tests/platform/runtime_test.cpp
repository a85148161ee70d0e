/*
 * Drives a whole App without a display: each test builds screens from elements whose handlers
 * record what they receive, calls start, then feeds input one frame at a time. The results are
 * read from those records, from the draw operations and events in the returned FrameRecord, and
 * from the app's own state. Frame numbers count from 0 at the first frame call, which is what the
 * "@" in the logs refers to. Input for an open dialog goes through dialogInput instead of frame.
 * Most handlers write to locals or a rig by reference, so these must outlive the App.
 */
#include "platform/runtime.h"

#include <gtest/gtest.h>

#include "support/fakes.h"

namespace tc {
namespace {

using test::back;
using test::down;
using test::move;
using test::up;

// Gives the texts in drawing order, which is enough to tell which dialog is being shown.
std::vector<std::string> texts(const std::vector<DrawOp>& ops) {
  std::vector<std::string> out;
  for (const TextOp& t : test::ofKind<TextOp>(ops)) out.push_back(t.text.str());
  return out;
}

bool hasExitEvent(const FrameRecord& rec) {
  for (const AppEvent& ev : rec.events)
    if (ev.kind == AppEvent::Kind::exit) return true;
  return false;
}

/// A screen of two overlapping 100 x 100 elements "a" at (0, 0) and "b" at (50, 0), each
/// recording the events it receives as "<name>:<event>@<frame>".
struct EventRig {
  // The handlers and the screen builder hold a pointer to this object, so it must outlive the App
  // and must not be copied or moved once they are made.
  test::Rig rig;
  std::vector<std::string> log;
  std::shared_ptr<test::FakeImage> box = std::make_shared<test::FakeImage>("box", 100, 100);

  Element recorder(const std::string& name, double x) {
    Element e;
    e.name = name;
    e.x = x;
    e.image = box;
    auto rec = [this, name](const char* what) {
      // name is copied into the handler because the handler outlives the call that made it; what
      // points to a string literal and can be kept as it is.
      return [this, name, what](Element&, App& app) {
        log.push_back(name + ":" + what + "@" + std::to_string(app.frameNumber()));
      };
    };
    e.onEnter = rec("enter");
    e.onLeave = rec("leave");
    e.onPress = rec("press");
    e.onHold = rec("hold");
    e.onRelease = rec("release");
    e.onBack = rec("back");
    e.onTimer = rec("timer");
    return e;
  }

  App makeApp() {
    // The elements are made by a function rather than listed, so each entry to the screen gets new
    // ones.
    std::vector<ScreenDef> screens{{"s", kBlack, [this](App&) {
                                      return std::vector<Element>{recorder("a", 0),
                                                                  recorder("b", 50)};
                                    }}};
    return App(screens, rig.services(), rig.metrics);
  }
};

TEST(RuntimeInput, EventRules) {
  struct Case {
    const char* what;
    // One inner list for each frame, its events in order; {} is a frame without input.
    std::vector<std::vector<InputEvent>> frames;
    std::vector<std::string> expected;
  };
  // The expectations fix the order within a frame: enter, press, hold, release, and at each step
  // "a" before "b". An element spans x to x + 100 with the far edge left out, so 149 is over "b"
  // and 150 is not. In the tap behind a move, the button went up at x 300, over neither element,
  // so no hold is expected although the pointer ends the frame back over "a".
  const std::vector<Case> cases = {
      {"slide onto an element: no press, hold from the first frame over it",
       {{down(200, 50)}, {move(20, 50)}, {}},
       {"a:enter@1", "a:hold@1", "a:hold@2"}},
      {"press and release over the element",
       {{down(20, 50)}, {up(20, 50)}},
       {"a:enter@0", "a:press@0", "a:hold@0", "a:release@1"}},
      {"release off the element",
       {{down(20, 50)}, {up(300, 50)}},
       {"a:enter@0", "a:press@0", "a:hold@0", "a:leave@1"}},
      {"overlapping elements both receive the event",
       {{down(70, 50)}},
       {"a:enter@0", "b:enter@0", "a:press@0", "b:press@0", "a:hold@0", "b:hold@0"}},
      {"back key wherever the pointer is",
       {{move(400, 700), back()}},
       {"a:back@0", "b:back@0"}},
      {"down and up in one frame: press, one hold, release",
       {{down(20, 50), up(20, 50)}, {}},
       {"a:enter@0", "a:press@0", "a:hold@0", "a:release@0"}},
      {"a tap queued behind a move: the hold is where the button was down",
       {{down(20, 50), up(300, 50), move(20, 50)}, {}},
       {"a:enter@0", "a:press@0", "a:leave@0", "a:enter@0"}},
      {"down, up and down again in one frame: one hold in the frame",
       {{down(20, 50), up(20, 50), down(20, 50)}},
       {"a:enter@0", "a:press@0", "a:hold@0", "a:release@0", "a:press@0"}},
      {"an up without a down releases nothing",
       {{move(20, 50)}, {up(20, 50)}, {up(20, 50)}},
       {"a:enter@0"}},
      {"a second up after a release releases nothing",
       {{down(20, 50)}, {up(20, 50), up(20, 50)}},
       {"a:enter@0", "a:press@0", "a:hold@0", "a:release@1"}},
      {"enter and leave once each",
       {{move(10, 10)}, {move(20, 20)}, {move(300, 300)}, {move(310, 310)}},
       {"a:enter@0", "a:leave@2"}},
      {"the right and bottom edges lie outside, the left and top edges inside",
       {{move(149, 99)}, {move(150, 99)}, {move(149, 100)}, {move(50, 0)}},
       {"b:enter@0", "b:leave@1", "a:enter@3", "b:enter@3"}},
  };
  for (const Case& c : cases) {
    // A new rig for each case starts with an empty log and frame 0.
    EventRig r;
    App app = r.makeApp();
    app.start();
    for (const auto& input : c.frames) app.frame(input);
    // The whole log is compared, so an extra event fails as surely as a missing one.
    EXPECT_EQ(r.log, c.expected) << c.what;
  }
}

TEST(RuntimeTimers, RunOutAfterTheirFramesAndGoWithTheScreen) {
  test::Rig rig;
  std::vector<std::string> fired;
  auto timed = [&fired](const std::string& name, int frames) {
    Element e;
    e.name = name;
    e.image = std::make_shared<test::FakeImage>("box", 100, 100);
    // Armed on creation, so the count starts again at each entry to the screen: 5 frames from
    // frame 0 is frame 5, and from frame 12 it is frame 17.
    e.onCreate = [frames](Element& self, App&) { self.armTimer(frames); };
    e.onTimer = [&fired, name](Element&, App& app) {
      fired.push_back(name + "@" + std::to_string(app.frameNumber()));
    };
    e.onPress = [](Element&, App& app) {
      // The same press handler serves both screens and switches to whichever is not showing.
      app.goTo(app.screenId(app.screenName() == "one" ? "two" : "one"));
    };
    return e;
  };
  std::vector<ScreenDef> screens{
      {"one", kBlack, [&](App&) { return std::vector<Element>{timed("one", 5)}; }},
      {"two", kBlack, [&](App&) { return std::vector<Element>{timed("two", 10)}; }}};
  App app(screens, rig.services(), rig.metrics);
  app.start();
  for (int f = 0; f < 7; ++f) app.frame({});  // frames 0 to 6: "one" runs out in frame 5
  app.frame({test::down(10, 10)});             // frame 7: to "two", armed for frame 17
  app.frame({test::up(10, 10)});
  for (int f = 9; f < 12; ++f) app.frame({});
  app.frame({test::down(10, 10)});  // frame 12: back to "one" before "two" ran out
  // These frames run to 19, past frame 17, when "two" would have run out had its timer outlived
  // the screen. "one" is due in that same frame, so a leftover timer would show as an extra entry.
  for (int f = 13; f < 20; ++f) app.frame({});
  EXPECT_EQ(fired, (std::vector<std::string>{"one@5", "one@17"}));
}

TEST(RuntimePinning, PinnedElementFollowsAScrollStepInTheSameFrame) {
  test::Rig rig;
  auto img = std::make_shared<test::FakeImage>("bar", 40, 40);
  Element arrow;
  arrow.name = "arrow";
  arrow.image = img;
  // The pin is a place on the display: with a 40 x 40 image the arrow covers y 479 to 519 there,
  // so a press at 490 hits it at any view top.
  arrow.pin = Pin{1, 479};
  arrow.onHold = [](Element&, App& app) { app.setViewTop(app.viewTop() + 20); };
  std::vector<ScreenDef> screens{
      {"s", kBlack, [&](App&) { return std::vector<Element>{arrow}; }}};
  App app(screens, rig.services(), rig.metrics);
  app.start();
  FrameRecord rec = app.frame({down(10, 490)});
  ASSERT_EQ(rec.viewTop, 20);
  auto images = test::ofKind<ImageOp>(rec.ops);
  ASSERT_EQ(images.size(), 1u);
  // Drawing uses content coordinates, so a pinned element's y is the view top plus its pin. A y of
  // 479 would mean it was placed before the hold moved the view, and it would lag one step behind.
  EXPECT_EQ(images[0].y, 20 + 479);
  // The pointer still lies over the arrow on the display, so the hold goes on.
  rec = app.frame({});
  EXPECT_EQ(rec.viewTop, 40);
}

TEST(RuntimeScreens, GoNextFollowsTheOrderAndRecordsEachEntry) {
  test::Rig rig;
  Element hop;
  hop.name = "hop";
  // "b" moves on while it is still being created, so one goNext from "a" passes through it and
  // ends on "c".
  hop.onCreate = [](Element&, App& app) { app.goNext(); };
  std::vector<ScreenDef> screens{{"a", kBlack, nullptr},
                                 {"b", kBlack, [&](App&) { return std::vector<Element>{hop}; }},
                                 {"c", kBlack, nullptr}};
  App app(screens, rig.services(), rig.metrics);
  app.start();
  app.goNext();
  // Both moves happen before the first frame, whose record must still carry every entry, including
  // that of "a" by start and that of "b", which is never drawn.
  FrameRecord rec = app.frame({});
  EXPECT_EQ(rec.screen, "c");
  std::vector<std::string> entered;
  for (const AppEvent& ev : rec.events)
    if (ev.kind == AppEvent::Kind::screen) entered.push_back(ev.text);
  EXPECT_EQ(entered, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(RuntimeScreens, AnElementThatLeavesTheScreenIsTheLastToHearTheEvent) {
  // On "uno", "salida" and then "resto" lie one on the other, both recording what they
  // receive. One handler of "salida" leaves for "dos" (or ends the app) instead.
  struct Case {
    const char* what;
    // The handler member of "salida" that the case replaces.
    Handler Element::*leaves;
    bool ends;
    std::vector<std::vector<InputEvent>> frames;
    std::vector<std::string> expected;
  };
  // The replaced handler logs nothing, so the event that leaves is missing for "salida" itself.
  // Had the walk gone on, "resto" would have logged it: for "press", a "resto:press@0" after the
  // two enters. Later steps of the frame must be missing too, such as the hold after that press.
  const std::vector<Case> cases = {
      {"timer", &Element::onTimer, false, {{}, {}, {}}, {}},
      {"enter", &Element::onEnter, false, {{move(10, 10)}}, {}},
      {"press", &Element::onPress, false, {{down(10, 10)}}, {"salida:enter@0", "resto:enter@0"}},
      {"hold", &Element::onHold, false, {{down(10, 10)}},
       {"salida:enter@0", "resto:enter@0", "salida:press@0", "resto:press@0"}},
      {"release", &Element::onRelease, false, {{down(10, 10)}, {up(10, 10)}},
       {"salida:enter@0", "resto:enter@0", "salida:press@0", "resto:press@0", "salida:hold@0",
        "resto:hold@0"}},
      {"back", &Element::onBack, false, {{back()}}, {}},
      {"press that ends the app", &Element::onPress, true, {{down(10, 10)}},
       {"salida:enter@0", "resto:enter@0"}},
  };
  for (const Case& c : cases) {
    EventRig r;
    Element salida = r.recorder("salida", 0);
    // Two frames from the start means frame 2, the third of the timer case's empty frames. The
    // other cases end earlier, so no timer shows in their logs.
    salida.onCreate = [](Element& self, App&) { self.armTimer(2); };
    salida.*c.leaves = [ends = c.ends](Element&, App& app) {
      ends ? app.end() : app.goTo(app.screenId("dos"));
    };
    Element resto = r.recorder("resto", 0);
    // Armed for the same frame as "salida", so in the timer case "resto" would be next in line to
    // fire.
    resto.onCreate = salida.onCreate;
    std::vector<ScreenDef> screens{
        {"uno", kBlack, [&](App&) { return std::vector<Element>{salida, resto}; }},
        {"dos", kBlack, nullptr}};
    App app(screens, r.rig.services(), r.rig.metrics);
    app.start();
    for (const auto& input : c.frames) app.frame(input);
    EXPECT_EQ(r.log, c.expected) << c.what;
  }
}

}  // namespace
}  // namespace tc

namespace tc {
namespace {

TEST(RuntimeAnimation, ASpeedOfOneTenthChangesTheFrameEveryTenFrames) {
  test::Rig rig;
  Element sun;
  sun.name = "sun";
  sun.image = std::make_shared<test::FakeImage>("strip", 10, 10, 3);
  // 0.1 has no exact binary form: added up ten times it gives 0.9999999999999999. Cutting such a
  // sum to a whole number would leave image 0 up for an eleventh frame, which this test would
  // catch.
  sun.animSpeed = 0.1;
  std::vector<ScreenDef> screens{
      {"s", kBlack, [&](App&) { return std::vector<Element>{sun}; }}};
  App app(screens, rig.services(), rig.metrics);
  app.start();
  // Entered in frame 0 by the start, then again in frame 31 by a screen change: in both
  // visits every image frame shows for 10 frames, the first included, and the strip starts
  // again after its last frame.
  for (const char* visit : {"start", "return"}) {
    // Entered in the next frame, before its input.
    if (app.frameNumber() > 0) app.goTo(app.screenId("s"));
    std::vector<int> frames;
    // Three images of 10 frames each make 30; the 31st frame shows the wrap, since (30 / 10) % 3
    // is 0.
    for (int f = 0; f < 31; ++f)
      frames.push_back(test::ofKind<ImageOp>(app.frame({}).ops).at(0).frame);
    for (int f = 0; f < 31; ++f) EXPECT_EQ(frames[f], (f / 10) % 3) << visit << ", frame " << f;
  }
}

}  // namespace
}  // namespace tc

namespace tc {
namespace {

TEST(RuntimeHoverTint, LimeOnEnterWhiteOnLeaveBothOpaque) {
  test::Rig rig;
  auto box = std::make_shared<test::FakeImage>("box", 100, 100);
  auto make = [&box](const char* name, bool hover) {
    Element e;
    e.name = name;
    e.image = box;
    e.hoverTint = hover;
    e.tint = kYellow;
    e.alpha = 0.5;
    e.pin = Pin{0, 300};  // on the display from y 300 to 400, whatever the view top
    return e;
  };
  Element scroller = make("plain", false);  // no hover tint; a hold scrolls the content
  // It is pinned to the same place as "tinted", so both meet the same pointer and only the hover
  // flag differs.
  scroller.onHold = [](Element&, App& app) { app.setViewTop(app.viewTop() + 20); };
  std::vector<ScreenDef> screens{{"s", kBlack, [&](App&) {
                                    return std::vector<Element>{make("tinted", true), scroller};
                                  }}};
  App app(screens, rig.services(), rig.metrics);
  app.start();
  struct Step {
    const char* what;
    std::vector<InputEvent> input;
    Color tint;
    double alpha;
  };
  // The steps run in order on one app, each starting from the state the last one left. The yellow
  // and the 0.5 last only until the first enter: leaving sets white and opaque and does not bring
  // the old values back.
  const Step steps[] = {
      {"not yet over it", {move(50, 200)}, kYellow, 0.5},
      {"enter", {move(50, 350)}, kLime, 1},
      {"moving over it", {move(60, 360)}, kLime, 1},
      {"leave", {move(50, 450)}, kWhite, 1},
      {"enter again", {move(50, 350)}, kLime, 1},
      {"a hold that scrolls the content", {down(50, 350)}, kLime, 1},
      {"pinned: still under the still pointer after the scroll", {}, kLime, 1},
      {"leave with the button down", {move(50, 450)}, kWhite, 1},
  };
  for (const Step& s : steps) {
    app.frame(s.input);
    EXPECT_EQ(app.find("tinted")->tint, s.tint) << s.what;
    EXPECT_EQ(app.find("tinted")->alpha, s.alpha) << s.what;
    EXPECT_EQ(app.find("plain")->tint, kYellow) << s.what << ": no hover tint, no change";
    EXPECT_EQ(app.find("plain")->alpha, 0.5) << s.what;
  }
  // Two steps hold the button over the scroller, the press and the still frame after it, at 20
  // each. In the last step the pointer is at y 450, off the element, so nothing more is added.
  EXPECT_EQ(app.viewTop(), 40) << "the hold scrolled in two frames";
}

TEST(RuntimeChildren, StandWhereTheyArePlacedInTheDrawingAndInEveryWalk) {
  // A parent "p" between "a" and "z" makes a child "c" in its create handler or on a press.
  // All four lie under the pointer and log the presses they get; the draw order is read
  // from the ops.
  struct Case {
    const char* what;
    bool under;    ///< addUnder(parent) rather than add
    bool onPress;  ///< made by the press handler, in the middle of the press walk
    std::vector<std::string> pressed, drawn;
  };
  // On creation "z" does not stand yet, so add puts "c" right after "p"; during a press the list
  // is complete and "c" goes to the end. In the last case "c" lands before "p", which the walk has
  // already passed, so it is drawn but not pressed.
  const Case cases[] = {
      {"add on create: over everything before it", false, false, {"a", "p", "c", "z"},
       {"a", "p", "c", "z"}},
      {"addUnder on create: just under its parent", true, false, {"a", "c", "p", "z"},
       {"a", "c", "p", "z"}},
      {"add on a press: at the end, reached by the walk", false, true, {"a", "p", "z", "c"},
       {"a", "p", "z", "c"}},
      {"addUnder on a press: under its parent, behind the walk", true, true, {"a", "p", "z"},
       {"a", "c", "p", "z"}},
  };
  auto box = std::make_shared<test::FakeImage>("box", 100, 100);
  for (const Case& c : cases) {
    test::Rig rig;
    std::vector<std::string> pressed;
    auto element = [&](const char* name) {
      Element e;
      e.name = name;
      e.image = box;
      e.onPress = [&pressed](Element& self, App&) { pressed.push_back(self.name); };
      return e;
    };
    auto makeChild = [&, under = c.under](Element& self, App& app) {
      // Keeps the screen to one "c" however often the handler runs.
      if (app.find("c")) return;
      under ? app.addUnder(self, element("c")) : app.add(element("c"));
    };
    Element parent = element("p");
    if (c.onPress)
      parent.onPress = [&pressed, makeChild](Element& self, App& app) {
        // The parent logs itself before it makes the child, so the log shows the walk's own order.
        pressed.push_back(self.name);
        makeChild(self, app);
      };
    else
      parent.onCreate = makeChild;
    std::vector<ScreenDef> screens{{"s", kBlack, [&](App&) {
                                      return std::vector<Element>{element("a"), parent,
                                                                  element("z")};
                                    }}};
    App app(screens, rig.services(), rig.metrics);
    app.start();
    // One frame is enough: the draw operations come after the input, so they already hold a child
    // made by the press.
    FrameRecord rec = app.frame({down(10, 10)});
    std::vector<std::string> drawn;
    for (const ImageOp& op : test::ofKind<ImageOp>(rec.ops)) drawn.push_back(op.element);
    EXPECT_EQ(pressed, c.pressed) << c.what;
    EXPECT_EQ(drawn, c.drawn) << c.what;
  }
}

TEST(RuntimeChildren, EachElementHoldsItsOwnState) {
  test::Rig rig;
  Element counter;
  counter.name = "counter";
  counter.image = std::make_shared<test::FakeImage>("box", 100, 100);
  // The type given here, int, is the one that held must ask for later; another type stops the app,
  // as the last check shows.
  counter.hold(0);
  counter.onPress = [](Element& self, App&) { ++self.held<int>(); };
  // Copied after hold, so the copy starts with a state of its own, also 0.
  Element other = counter;
  other.name = "other";
  other.x = 200;  // two copies of one element, side by side
  std::vector<ScreenDef> screens{
      {"s", kBlack, [&](App&) { return std::vector<Element>{counter, other}; }}};
  App app(screens, rig.services(), rig.metrics);
  app.start();
  app.frame({down(10, 10)});
  // The button must come up in between for the second down to count as a new press. x 10 is over
  // "counter" alone, since "other" starts at 200.
  app.frame({up(10, 10)});
  app.frame({down(10, 10)});
  EXPECT_EQ(app.find("counter")->held<int>(), 2);
  EXPECT_EQ(app.find("other")->held<int>(), 0);
  EXPECT_EQ(counter.held<int>(), 0) << "the screen's elements are copies";
  // In this style the death test starts the program anew for the child instead of only forking,
  // which is sound even if other threads are running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(app.find("counter")->held<double>(), "holds another kind of state");
}

/// A screen whose element "a" opens a dialog when pressed and ends the app once it is
/// closed; `log` has the element's presses and releases and what followed the dialog.
struct DialogRig : EventRig {
  // Hides the base's makeApp, which is not virtual, so it takes effect only when called on a
  // DialogRig itself.
  App makeApp() {
    std::vector<ScreenDef> screens{{"s", kBlack, [this](App&) {
                                      Element e;
                                      e.name = "a";
                                      e.image = box;
                                      e.onRelease = [this](Element&, App&) {
                                        log.push_back("release");
                                      };
                                      e.onPress = [this](Element&, App& app) {
                                        log.push_back("press");
                                        app.showDialog("Aviso#Lluvias", [this](App& a) {
                                          log.push_back("closed");
                                          // Ending the app here makes the moment of closing
                                          // visible from outside, through ended and the exit
                                          // event.
                                          a.end();
                                        });
                                      };
                                      return std::vector<Element>{e};
                                    }}};
    return App(screens, rig.services(), rig.metrics);
  }
};

TEST(RuntimeDialog, WaitsForTheUserAndWhatFollowsItRunsOnceClosed) {
  // The button's place is worked out from the same text rather than written down, so the test
  // follows a change of the layout.
  const Box button =
      layoutDialog(test::FixedMetrics{}, test::ManifestArt{}, "Aviso#Lluvias").button;
  // One unit inside the top left corner, so that the point is on the button and not on its edge.
  const double bx = button.x + 1, by = button.y + 1;
  struct Case {
    const char* what;
    std::vector<InputEvent> input;
    bool closes;
  };
  // A click needs both halves on the button; either half alone leaves the dialog open.
  const Case cases[] = {
      {"press and release on the button", {down(bx, by), up(bx, by)}, true},
      {"a release on the button after the frames between",
       {down(bx, by), move(bx, by), up(bx, by)},
       true},
      {"Back", {back()}, true},
      {"Return", {{InputEvent::Kind::confirm, 0, 0, false}}, true},
      {"a press off the button, released on it", {down(10, 10), up(bx, by)}, false},
      {"a press on the button, released off it", {down(bx, by), up(10, 10)}, false},
      {"the pointer over the button", {move(bx, by)}, false},
  };
  for (const Case& c : cases) {
    DialogRig r;
    // Must be set before the press that opens the dialog; without it the dialog closes at once, as
    // the next test shows.
    r.rig.dialog.staysOpen = true;
    App app = r.makeApp();
    app.start();
    const FrameRecord opened = app.frame({down(10, 10)});
    EXPECT_EQ(r.rig.dialog.shown, std::vector<std::string>{"Aviso#Lluvias"});
    EXPECT_FALSE(opened.overlay.empty()) << "the frame in which it opened shows it";
    EXPECT_TRUE(app.dialogOpen());
    EXPECT_EQ(app.dialogOps().size(), opened.overlay.size());
    // One call for each event, so a press must be remembered from one call to the release in a
    // later one.
    for (const InputEvent& ev : c.input) app.dialogInput({ev});
    EXPECT_EQ(app.dialogOpen(), !c.closes) << c.what;
    EXPECT_EQ(app.ended(), c.closes) << c.what;
    // "release" must not appear in any case, although (10, 10), where one of them lets the button
    // go, lies over the element.
    const std::vector<std::string> log =
        c.closes ? std::vector<std::string>{"press", "closed"} : std::vector<std::string>{"press"};
    EXPECT_EQ(r.log, log) << c.what << ": the dialog's input reaches no element";
    if (!c.closes) continue;
    EXPECT_TRUE(app.dialogOps().empty()) << c.what;
    // The app ended inside dialogInput, between two frames, so the exit event can only be reported
    // by the frame that follows.
    const FrameRecord after = app.frame({});
    EXPECT_TRUE(hasExitEvent(after)) << c.what << ": the next frame tells that the app ended";
    EXPECT_TRUE(after.overlay.empty()) << c.what;
  }
}

TEST(RuntimeDialog, ADialogNoOneCanCloseClosesAtOnceAndShowsInItsFrame) {
  // staysOpen is left alone here, so the dialog closes within the frame call that opened it:
  // "press" and "closed" are both logged before that call returns.
  DialogRig r;
  App app = r.makeApp();
  app.start();
  const FrameRecord opened = app.frame({down(10, 10)});
  EXPECT_FALSE(app.dialogOpen());
  EXPECT_EQ(r.log, (std::vector<std::string>{"press", "closed"}));
  EXPECT_TRUE(app.ended());
  EXPECT_FALSE(opened.overlay.empty());
  EXPECT_TRUE(hasExitEvent(opened)) << "what followed the dialog belongs to its frame";
  EXPECT_TRUE(app.frame({}).overlay.empty()) << "the dialog stayed after its frame";
}

TEST(RuntimeDialog, ASecondDialogWaitsForTheFirstToClose) {
  test::Rig rig;
  rig.dialog.staysOpen = true;
  std::vector<std::string> closed;
  // Both dialogs are asked for while the screen is being built, before any frame or input, so the
  // second has to queue.
  std::vector<ScreenDef> screens{{"s", kBlack, [&](App& app) {
                                    for (const char* text : {"uno", "dos"})
                                      app.showDialog(
                                          text, [&closed, text](App&) { closed.push_back(text); });
                                    return std::vector<Element>{};
                                  }}};
  App app(screens, rig.services(), rig.metrics);
  app.start();
  // Kept now and compared later, because the next input replaces what dialogOps returns.
  const std::vector<DrawOp> first = app.dialogOps();
  // One Back closes "uno" only, and "dos" is open by the time the call returns.
  app.dialogInput({back()});
  EXPECT_EQ(closed, std::vector<std::string>{"uno"});
  ASSERT_TRUE(app.dialogOpen());
  EXPECT_EQ(texts(first), std::vector<std::string>{"uno"});
  EXPECT_EQ(texts(app.dialogOps()), std::vector<std::string>{"dos"});
  // The first Back closes "dos"; the second finds no dialog and must do nothing, least of all run
  // a closing function again.
  app.dialogInput({back(), back()});
  EXPECT_EQ(closed, (std::vector<std::string>{"uno", "dos"}));
  EXPECT_FALSE(app.dialogOpen());
}

TEST(RuntimeMistakes, StopTheAppInEveryBuild) {
  using Mistake = std::function<void(test::Rig&)>;
  auto screens = [](std::vector<const char*> names) {
    std::vector<ScreenDef> out;
    for (const char* n : names) out.push_back({n, kBlack, nullptr});
    return out;
  };
  struct Case {
    const char* what;
    Mistake make;
    const char* message;
  };
  const Case cases[] = {
      {"an unknown screen name",
       [&](test::Rig& rig) {
         // "menu" against "Menu" shows that names are matched by case.
         App app(screens({"Menu", "datos"}), rig.services(), rig.metrics);
         app.screenId("menu");
       },
       "unknown screen \"menu\""},
      {"two screens of one name",
       [&](test::Rig& rig) {
         // Nothing is called on this app: the constructor itself must stop on the repeated name.
         App app(screens({"Menu", "datos", "Menu"}), rig.services(), rig.metrics);
       },
       "two screens are called \"Menu\""},
      {"a missing service",
       [&](test::Rig& rig) {
         Services s = rig.services();
         // One null service is enough to stop the constructor, even if no screen would use it.
         s.browser = nullptr;
         App app(screens({"Menu"}), s, rig.metrics);
       },
       "every service"},
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Case& c : cases) {
    // The rig is built inside the statement, so it lives only in the child process that is
    // expected to die. The message is a pattern searched for in that child's error output, so part
    // of the text will do.
    EXPECT_DEATH(
        {
          test::Rig rig;
          c.make(rig);
        },
        c.message)
        << c.what;
  }
  test::Rig rig;
  App app(screens({"Menu", "datos"}), rig.services(), rig.metrics);
  // The same setup without a mistake must live. Ids follow the order of the list from 0, so the
  // second screen is 1.
  EXPECT_EQ(app.screenId("datos"), ScreenId{1});
}

}  // namespace
}  // namespace tc
