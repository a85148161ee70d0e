#include "app/screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "feed/app_state.h"
#include "feed/image_sections.h"
#include "support/harness.h"

namespace tc {
namespace {

using test::Harness;

/// The whole app from precarga on (which moves on to Menu at once), with every picture arrived.
void startAtMenu(Harness& h) {
  h.start(tarvikScreens({"http://127.0.0.1:9", h.rig.state}), "precarga");
  for (auto& [name, img] : h.rig.images.handles) img->arrive(480, 300);
  ASSERT_EQ(h.app->screenName(), "Menu");
  h.step();
}

const char* const kSections[] = {"clima_hoy", "satelite", "tormenta", "notisias_semanales2",
                                 "datos",     "info",     "ayuda",    "Solmaforo"};

TEST(Navigation, PrecargaMovesOnToMenuInTheFrameOfItsEntry) {
  Harness h;
  h.start(tarvikScreens({"http://127.0.0.1:9", h.rig.state}), "precarga");
  EXPECT_EQ(h.app->screenName(), "Menu");
  EXPECT_EQ(h.rig.images.loads.size(), 39u);
}

TEST(Navigation, PrecargaMovesOnToTheScreenThatStartIsGiven) {
  for (const std::string& screen : laterScreens()) {
    Harness h;
    h.start(tarvikScreens({"http://127.0.0.1:9", h.rig.state, screen}), "precarga");
    EXPECT_EQ(h.app->screenName(), screen);
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  AppState state;
  EXPECT_DEATH(tarvikScreens({"http://127.0.0.1:9", state, "precarga"}), "start screen precarga");
  EXPECT_DEATH(tarvikScreens({"http://127.0.0.1:9", state, "menu"}), "unknown screen \"menu\"");
}

// The screen table says which screens scroll: exactly those with scroll controls. Each image
// section names a screen of the table that shows it.
TEST(Navigation, TheScreenTableSaysWhatEachScreenIs) {
  Harness h;
  h.start(tarvikScreens({"http://127.0.0.1:9", h.rig.state}), "precarga");
  std::vector<std::string> starts;
  for (const ScreenFacts& s : screenTable()) {
    if (s.start) starts.push_back(s.name);
    if (s.start) continue;
    h.app->goTo(h.app->screenId(s.name));
    h.step();
    EXPECT_EQ(h.app->find("barra_down_no") != nullptr, s.scrolls) << s.name;
    EXPECT_EQ(screenScrolls(s.name), s.scrolls) << s.name;
  }
  EXPECT_EQ(starts, (std::vector<std::string>{"inicio", "precarga"}));
  EXPECT_EQ(laterScreens().front(), "Menu");
  const std::vector<std::string> later = laterScreens();
  for (const ImageSection& section : kImageSections) {
    if (section.screen.empty()) continue;  // the adverts, on every section screen
    EXPECT_NE(std::find(later.begin(), later.end(), section.screen), later.end()) << section.ini;
  }
}

TEST(Navigation, MenuButtonsLeadToTheirScreens) {
  struct Case {
    const char* button;
    bool hold;  ///< acts on a hold (a slide onto it counts) rather than a press
    const char* to;
  };
  const Case cases[] = {
      {"botonclimahoy", false, "clima_hoy"},   {"botonsatelite", false, "satelite"},
      {"botontormenta", false, "tormenta"},    {"botonnoticias", false, "notisias_semanales2"},
      {"botondatos", false, "datos"},          {"botoninfo", false, "info"},
      {"ayuda", true, "ayuda"},                {"solmaforo", true, "Solmaforo"},
  };
  for (const Case& c : cases) {
    {
      Harness h;
      startAtMenu(h);
      FrameRecord rec = h.step({h.downOn(c.button)});
      EXPECT_EQ(rec.screen, c.to) << "press on " << c.button;
      EXPECT_EQ(test::entered(rec), std::vector<std::string>{c.to});
    }
    {
      Harness h;
      startAtMenu(h);
      h.step({test::down(240, 755)});  // beside the buttons, below the grid
      FrameRecord rec = h.step({h.moveOn(c.button)});
      EXPECT_EQ(rec.screen, c.hold ? c.to : "Menu") << "slide onto " << c.button;
    }
  }
}

TEST(Navigation, EverySectionLeadsBackToMenuByTheBannerOrTheBackKey) {
  for (const char* screen : kSections) {
    struct Way {
      const char* what;
      std::vector<InputEvent> (*input)(Harness&);
    };
    const Way ways[] = {
        {"hold on the banner",
         [](Harness& h) { return std::vector<InputEvent>{h.downOn("baner_return2")}; }},
        {"slide onto the banner",
         [](Harness& h) {
           h.step({test::down(240, 600)});
           return std::vector<InputEvent>{h.moveOn("baner_return2")};
         }},
        {"Back key", [](Harness&) { return std::vector<InputEvent>{test::back()}; }},
    };
    for (const Way& w : ways) {
      Harness h;
      startAtMenu(h);
      h.app->goTo(h.app->screenId(screen));
      h.step();
      ASSERT_EQ(h.app->screenName(), screen);
      std::vector<InputEvent> input = w.input(h);
      EXPECT_EQ(h.step(input).screen, "Menu") << w.what << " on " << screen;
    }
  }
}

TEST(Navigation, BackKeyOnMenuDoesNothing) {
  Harness h;
  startAtMenu(h);
  FrameRecord rec = h.step({h.moveOn("botonclimahoy"), test::back()});
  EXPECT_EQ(rec.screen, "Menu");
  EXPECT_TRUE(test::entered(rec).empty());
  EXPECT_FALSE(h.app->ended());
}

TEST(Navigation, ExitButtonsEndTheApp) {
  {
    Harness h;
    startAtMenu(h);
    h.step({h.downOn("salir")});
    EXPECT_FALSE(h.app->ended());
    EXPECT_TRUE(test::hasEvent(h.step({h.upOn("salir")}), AppEvent::Kind::exit));
  }
  {
    Harness h;
    startAtMenu(h);
    EXPECT_TRUE(test::hasEvent(h.step({h.downOn("pinter")}), AppEvent::Kind::exit));
  }
}

/// Names of the elements drawn on the current screen in one frame.
std::set<std::string> drawn(const FrameRecord& rec) {
  std::set<std::string> out;
  for (const ImageOp& op : test::ofKind<ImageOp>(rec.ops)) out.insert(op.element);
  return out;
}

TEST(Navigation, HoverTintOnExactlyTheSixteenTouchableElements) {
  Harness h;
  startAtMenu(h);
  std::set<std::string> tinted;
  auto collect = [&] {
    for (const std::string& name : drawn(h.step()))
      if (Element* e = h.app->find(name); e && e->hoverTint) tinted.insert(name);
  };
  collect();
  for (const char* screen : kSections) {
    h.app->goTo(h.app->screenId(screen));
    collect();
  }
  const std::set<std::string> sixteen{
      "botonclimahoy", "botonsatelite", "botontormenta", "botonnoticias", "botondatos",
      "botoninfo",     "ayuda",         "solmaforo",     "salir",         "baner_return2",
      "logo2",         "play",          "face",          "youtube",       "tweet",
      "pinter"};
  EXPECT_EQ(tinted, sixteen);
}

TEST(Navigation, NoMenuButtonKeepsItsTintAfterAReturn) {
  struct Case {
    const char* button;
    bool hold;
  };
  const Case cases[] = {{"botonclimahoy", false}, {"botoninfo", false}, {"ayuda", true},
                        {"solmaforo", true}};
  for (const Case& c : cases) {
    Harness h;
    startAtMenu(h);
    h.step({h.moveOn(c.button)});
    ASSERT_EQ(h.element(c.button).tint, kLime) << c.button;
    h.step({h.downOn(c.button)});
    ASSERT_NE(h.app->screenName(), "Menu");
    h.step({test::up(240, 600)});
    FrameRecord rec = h.step({test::back()});
    ASSERT_EQ(rec.screen, "Menu");
    for (const ImageOp& op : test::ofKind<ImageOp>(rec.ops))
      EXPECT_EQ(op.tint, kWhite) << op.element << " after a return from " << c.button;
  }
}

/// A finger that opens a section stays down on the new screen: no control of the section may
/// lie under any spot of the menu button that opened it, or the frames after the entry would
/// scroll it or lead back. Checked with the buttons' own banner images and with the bank's
/// 480 x 90 ban1 in the top banner.
TEST(Navigation, NoControlOfASectionLiesUnderTheMenuButtonThatOpensIt) {
  struct Button {
    const char* name;
    const char* to;
  };
  const Button buttons[] = {
      {"botonclimahoy", "clima_hoy"}, {"botonsatelite", "satelite"},
      {"botontormenta", "tormenta"},  {"botonnoticias", "notisias_semanales2"},
      {"botondatos", "datos"},        {"botoninfo", "info"},
      {"ayuda", "ayuda"},             {"solmaforo", "Solmaforo"},
  };
  struct Spot {
    const char* what;
    double fx, fy;  ///< fractions of the button's width and height
  };
  const Spot spots[] = {{"lower left", 0.1, 0.75}, {"lower right", 0.9, 0.75}, {"centre", 0.5, 0.5}};
  for (double control : {0.0, 1.0})
    for (const Button& b : buttons) {
      auto open = [&](Harness& h) {
        h.rig.state.model.control = control;
        h.start(tarvikScreens({"http://127.0.0.1:9", h.rig.state}), "precarga");
        for (auto& [name, img] : h.rig.images.handles) img->arrive(480, 300);
        h.rig.images.handles["ban1"]->arrive(480, 90);
        h.rig.images.handles["ban2"]->arrive(64, 24);
        h.app->goTo(h.app->screenId("Menu"));
        h.step();
      };
      Harness h;
      open(h);
      const Element button = h.element(b.name);
      const double w = button.image->frameWidth(), bh = button.image->frameHeight();
      h.app->goTo(h.app->screenId(b.to));
      for (const ImageOp& op : test::ofKind<ImageOp>(h.step().ops)) {
        const Element* e = h.app->find(op.element);
        if (!e || !(e->onPress || e->onHold || e->onRelease)) continue;
        const bool apart = op.x + op.w <= button.x || button.x + w <= op.x ||
                           op.y + op.h <= button.y || button.y + bh <= op.y;
        EXPECT_TRUE(apart) << op.element << " of " << b.to << " under " << b.name
                           << " with control " << control;
      }
      for (const Spot& s : spots) {
        Harness held;
        open(held);
        std::vector<InputEvent> input{
            test::down(button.x + s.fx * w, button.y + s.fy * bh)};  // the menu is at top 0
        for (int f = 0; f < 6; ++f, input.clear()) {
          const FrameRecord rec = held.step(input);
          EXPECT_EQ(rec.screen, b.to) << b.name << " " << s.what << ", frame " << f;
          EXPECT_EQ(rec.viewTop, 0) << b.name << " " << s.what << ", frame " << f;
        }
      }
    }
}

TEST(Navigation, LongScreensCarryTheirScrollControlsAndStartAtTheTop) {
  for (const char* screen : kSections) {
    Harness h;
    startAtMenu(h);
    h.app->goTo(h.app->screenId(screen));
    FrameRecord rec = h.step();
    const std::set<std::string> names = drawn(rec);
    const bool isLong = std::string(screen) != "ayuda" && std::string(screen) != "Solmaforo";
    const std::string bar = std::string(screen) == "clima_hoy" ? "barra_up2_clima" : "barra_up2";
    EXPECT_EQ(rec.viewTop, 0) << screen;
    EXPECT_EQ(names.count(bar), isLong ? 1u : 0u) << screen;
    EXPECT_EQ(names.count("barra_up_no"), isLong ? 1u : 0u) << screen;
    EXPECT_EQ(h.app->find("point") != nullptr, isLong) << screen;
    EXPECT_EQ(names.count("baner_return2"), 1u) << screen;
  }
}

}  // namespace
}  // namespace tc

namespace tc {
namespace {

using test::Harness;

TEST(Navigation, AScrollStepInAHoldDoesNotCarryThePointerOntoTheNextControl) {
  struct Case {
    const char* what;
    const char* control;
    double viewTop;     ///< before the hold
    double displayY;    ///< of the press, near an edge of the control
    double after;       ///< view top after the first frame of the hold
  };
  const Case cases[] = {
      // 15 up would bring the pointer, in content units, into the return banner's place.
      {"drag bar pressed at its top edge", "barra_up2", 0, 93, -15},
      // 20 up would bring it into the drag bar's place just above the arrow.
      {"up arrow pressed at its top edge", "barra_up_no", 100, 161, 80},
      {"down arrow pressed at its bottom edge", "barra_down_no", 100, 518, 120},
  };
  for (const Case& c : cases) {
    Harness h;
    startAtMenu(h);
    h.app->goTo(h.app->screenId("satelite"));
    h.step();
    h.app->setViewTop(c.viewTop);
    h.step();  // the pinned controls settle at the new view top
    FrameRecord rec = h.step({test::down(h.centre(c.control).x, c.displayY)});
    EXPECT_EQ(rec.screen, "satelite") << c.what;
    EXPECT_EQ(rec.viewTop, c.after) << c.what;
  }
}

}  // namespace
}  // namespace tc
