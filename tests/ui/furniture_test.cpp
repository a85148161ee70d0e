/*
 * Runs the banners, bottom bar icons, menu buttons and scroll arrows in a real app on a fake rig.
 * The tests build their screens with furnitureScreens, start the app on a named one, feed it
 * touches frame by frame and read back frame records, element images or the fake browser. Tests of
 * bank pictures first run precarga on the same harness, because the bank and the model live in its
 * rig and outlast a second start. Several expectations count frames, so an added step or a touch
 * split over two frames changes the result.
 */
#include <gtest/gtest.h>

#include "feed/app_state.h"
#include "feed/preload.h"
#include "ui/banners.h"
#include "ui/menu_buttons.h"
#include "ui/scrolling.h"
#include "support/harness.h"

namespace tc {
namespace {

using test::Harness;

/// The menu buttons' targets, by their screen names.
MenuTargets menuTargets(App& app) {
  // The ids are looked up while a screen is being built, when the app already has its whole screen
  // table, so the order of the screens does not matter, but each name here must be one of them.
  auto id = [&app](const char* name) { return app.screenId(name); };
  return {id("clima_hoy"), id("satelite"), id("tormenta"), id("notisias_semanales2"),
          id("datos"),     id("info"),     id("ayuda"),    id("Solmaforo")};
}

/// A small menu (top banner, buttons, ribbon and bottom bar), a section screen with the
/// return banner, and the buttons' target screens.
std::vector<ScreenDef> furnitureScreens(AppState& state) {
  // Menu must stay at index 0 and satelite at index 1: the one-frame tap test replaces the builder
  // of screens[1]. The builders keep a reference to the state, which has to outlive the app.
  std::vector<ScreenDef> out{
      test::screenOf("Menu",
                     [&state](App& app) {
                       std::vector<Element> els{makeBaner1(app, state)};
                       for (Element& e : menuButtons(app, menuTargets(app)))
                         els.push_back(std::move(e));
                       for (Element& e : bottomBar(app, state)) els.push_back(std::move(e));
                       return els;
                     }),
      test::screenOf("satelite", [&state](App& app) {
        return std::vector<Element>{makeBanerReturn2(app, state, app.screenId("Menu"))};
      })};
  // These seven have no builder. With satelite above they make up the eight names that menuTargets
  // looks up.
  for (const char* s : {"clima_hoy", "tormenta", "notisias_semanales2", "datos", "info", "ayuda",
                        "Solmaforo"})
    out.push_back(test::screenOf(s, nullptr));
  return out;
}

/// Loads the bank as precarga does, with ban1 and ban2 arrived.
void loadBanners(Harness& h) {
  // The start has to come first: precarga asks for the loads as it runs, and until then the fake
  // loader has no handle for a picture to arrive on.
  h.start(
      {test::screenOf("precarga",
                      [&h](App& a) { return precargaElements(h.rig.state, a.screenId("Menu")); }),
       test::screenOf("Menu", nullptr)});
  h.rig.images.handles["ban1"]->arrive(480, 90);
  h.rig.images.handles["ban2"]->arrive(64, 24);
}

TEST(Banners, ControlOneShowsTheBankBannersOtherValuesTheOwnImages) {
  // 0 and 2 lie on either side of 1, so a check such as "not zero" or "at least 1" in place of
  // "equal to 1" would fail here.
  for (double control : {1.0, 0.0, 2.0}) {
    Harness h;
    loadBanners(h);
    h.rig.state.model.control = control;
    h.start(furnitureScreens(h.rig.state), "Menu");
    const bool bank = control == 1;
    // The null check keeps two missing images from passing as equal. ASSERT_NE returns from this
    // lambda only, so after a failure the test goes on with the next banner.
    auto expect = [&](const char* element, const char* handle) {
      const ImagePtr want = bank ? h.rig.state.bank.get(handle) : h.rig.art.image(element);
      ASSERT_NE(want, nullptr);
      EXPECT_EQ(h.element(element).image, want) << element << " with control " << control;
    };
    expect("baner1", "ban1");
    expect("logo2", "ban2");
    // The return banner exists only on satelite, so the screen is changed and a frame run before
    // it is looked up. It shares ban1 with baner1.
    h.app->goTo(h.app->screenId("satelite"));
    h.step();
    expect("baner_return2", "ban1");
  }
}

/// With control 1 and the bank's pictures still on their way (or failed, which looks the same
/// from here: they never arrive), the banners show their own images and can be touched; each
/// takes its bank picture in the frame in which it has arrived.
TEST(Banners, OwnImagesUntilTheBankPicturesArrive) {
  Harness h;
  h.start(
      {test::screenOf("precarga",
                      [&h](App& a) { return precargaElements(h.rig.state, a.screenId("Menu")); }),
       test::screenOf("Menu", nullptr)});
  h.rig.state.model.control = 1;
  h.start(furnitureScreens(h.rig.state), "Menu");
  // Compares image pointers, not names: gives the handle's name when the element shows the bank's
  // picture, "own" for the art named after the element, and "?" for anything else.
  auto shows = [&h](const char* element, const char* handle) {
    const ImagePtr bank = h.rig.state.bank.get(handle);
    const ImagePtr now = h.element(element).image;
    return now == bank ? std::string(handle) : now == h.rig.art.image(element) ? "own" : "?";
  };
  // A whole frame passes with nothing arrived, so the banners have had their chance to switch and
  // must not have taken it.
  h.step();
  EXPECT_EQ(shows("baner1", "ban1"), "own");
  EXPECT_EQ(shows("logo2", "ban2"), "own");
  // ban2 arrives alone, which shows that each banner waits for its own picture: logo2 changes
  // while baner1 stays as it was.
  h.rig.images.handles["ban2"]->arrive(64, 24);
  h.step();
  EXPECT_EQ(shows("baner1", "ban1"), "own");
  EXPECT_EQ(shows("logo2", "ban2"), "ban2");

  // ban1 is still pending on entry here, so the return banner has to pick it up while its screen
  // is already open.
  h.app->goTo(h.app->screenId("satelite"));
  h.step();
  EXPECT_EQ(shows("baner_return2", "ban1"), "own");
  h.rig.images.handles["ban1"]->arrive(480, 90);
  h.step();
  EXPECT_EQ(shows("baner_return2", "ban1"), "ban1");

  // Still pending: the return banner is there to be held.
  Harness pending;
  pending.start({test::screenOf("precarga",
                                [&pending](App& a) {
                                  return precargaElements(pending.rig.state, a.screenId("Menu"));
                                }),
                 test::screenOf("Menu", nullptr)});
  pending.rig.state.model.control = 1;
  pending.start(furnitureScreens(pending.rig.state), "satelite");
  pending.step();
  EXPECT_EQ(pending.step({test::down(240, 40)}).screen, "Menu");
}

TEST(Banners, ReturnBannerHoldAndBackKeyLeadToMenu) {
  struct Case {
    const char* what;
    std::vector<InputEvent> (*input)(Harness&);
  };
  // Each input function may run frames of its own before it returns the events of the deciding
  // frame. The slide needs this: its press at y 400 must be over before the pointer moves onto the
  // banner.
  const Case cases[] = {
      {"hold", [](Harness& h) { return std::vector<InputEvent>{h.downOn("baner_return2")}; }},
      {"slide on", [](Harness& h) {
         h.step({test::down(240, 400)});
         return std::vector<InputEvent>{h.moveOn("baner_return2")};
       }},
      {"Back key, pointer elsewhere",
       [](Harness&) { return std::vector<InputEvent>{test::move(240, 600), test::back()}; }},
  };
  for (const Case& c : cases) {
    Harness h;
    h.start(furnitureScreens(h.rig.state), "satelite");
    h.step();
    std::vector<InputEvent> input = c.input(h);
    EXPECT_EQ(h.step(input).screen, "Menu") << c.what;
  }
}

/// A hold of n frames on a link icon asks for its link n times, as the trace records, while
/// the browser is started once per hold; each new touch starts it again.
TEST(BottomBar, AHoldOfNFramesOpensItsLinkNTimesAndTheBrowserOnce) {
  // The icon at index i uses link i + 1, so logo2 opens social[1] and tweet opens social[5].
  const char* icons[] = {"logo2", "play", "face", "youtube", "tweet"};
  for (int i = 0; i < 5; ++i) {
    Harness h;
    const std::string link = "https://example.org/social" + std::to_string(i + 1);
    h.rig.state.model.social[i + 1] = link;
    h.start(furnitureScreens(h.rig.state), "Menu");
    std::vector<std::string> traced;
    auto collect = [&traced](const FrameRecord& rec) {
      for (const AppEvent& ev : rec.events)
        if (ev.kind == AppEvent::Kind::openUrl) traced.push_back(ev.text);
    };
    // The press frame and the three held frames each record one request, and the release frame
    // adds none: 1 + 3 + 0 = 4. The browser has been started once by then.
    collect(h.step({h.downOn(icons[i])}));
    for (int f = 1; f < 4; ++f) collect(h.step());
    collect(h.step({h.upOn(icons[i])}));
    EXPECT_EQ(traced, std::vector<std::string>(4, link)) << icons[i];
    EXPECT_EQ(h.rig.browser.opened, std::vector<std::string>(1, link)) << icons[i];
    // Press and release in the same frame still count as a new touch, so the browser's count goes
    // from 1 to 2.
    collect(h.step({h.downOn(icons[i]), h.upOn(icons[i])}));
    EXPECT_EQ(h.rig.browser.opened, std::vector<std::string>(2, link)) << icons[i] << ", a tap";
  }
}

TEST(BottomBar, AHoldSlidingOverTheIconsStartsTheBrowserOnceForEachLink) {
  Harness h;
  for (int k = 1; k <= 5; ++k)
    h.rig.state.model.social[k] = "https://example.org/social" + std::to_string(k);
  h.start(furnitureScreens(h.rig.state), "Menu");
  h.step({h.downOn("play")});
  h.step({h.moveOn("face")});
  // Going back to an icon already visited in the same hold must not start its link again. A check
  // against the last link alone would give four starts here instead of two.
  h.step({h.moveOn("play")});
  h.step({h.moveOn("face")});
  EXPECT_EQ(h.rig.browser.opened,
            (std::vector<std::string>{"https://example.org/social2", "https://example.org/social3"}));
}

TEST(HoldControls, ATapWithinOneFrameActsOnce) {
  struct Case {
    const char* screen;
    const char* control;
    std::string acted;  ///< what the frames after the tap show: screen, link, "exit" or top
  };
  // The arrows move the view by 20 from the 100 set below, hence 120 and 80. A second action would
  // give 140 or 60.
  const Case cases[] = {
      {"Menu", "ayuda", "ayuda"},
      {"Menu", "solmaforo", "Solmaforo"},
      {"satelite", "baner_return2", "Menu"},
      {"Menu", "logo2", "https://example.org/social1"},
      {"Menu", "play", "https://example.org/social2"},
      {"Menu", "face", "https://example.org/social3"},
      {"Menu", "youtube", "https://example.org/social4"},
      {"Menu", "tweet", "https://example.org/social5"},
      {"Menu", "pinter", "exit"},
      {"satelite", "barra_down_no", "view top 120"},
      {"satelite", "barra_up_no", "view top 80"},
  };
  for (const Case& c : cases) {
    Harness h;
    for (int k = 1; k <= 5; ++k)
      h.rig.state.model.social[k] = "https://example.org/social" + std::to_string(k);
    std::vector<ScreenDef> screens = furnitureScreens(h.rig.state);
    // Adds the scroll arrows to satelite and keeps the return banner, so one screen serves all
    // three of its cases.
    screens[1].build = [&h](App& app) {
      std::vector<Element> els = scrollControls(app, "barra_up2", kDragLimit);
      els.push_back(makeBanerReturn2(app, h.rig.state, app.screenId("Menu")));
      return els;
    };
    h.start(screens, c.screen);
    if (h.app->screenName() == "satelite") h.app->setViewTop(100);  // room for the up arrow
    // This frame's record is not collected, so events from entering the first screen stay out of
    // the result.
    h.step();
    std::vector<std::string> acted;
    // An event without text is written as "exit". Dialog events are left out, as they are not what
    // the tap is checked for.
    auto collect = [&acted](const FrameRecord& rec) {
      for (const AppEvent& ev : rec.events)
        if (ev.kind != AppEvent::Kind::dialog) acted.push_back(ev.text.empty() ? "exit" : ev.text);
    };
    collect(h.step({h.downOn(c.control), h.upOn(c.control)}));
    // Three more frames give a control that wrongly stays held the chance to act again, which
    // would add a second entry. The loop stops once the app has ended.
    for (int f = 0; f < 3 && !h.app->ended(); ++f) collect(h.step());
    // Scrolling leaves no entry in the list, so the view top stands in for it, read after the
    // extra frames.
    if (h.app->screenName() == "satelite" && acted.empty())
      acted.push_back("view top " + std::to_string(static_cast<int>(h.app->viewTop())));
    EXPECT_EQ(acted, std::vector<std::string>{c.acted}) << c.control;
  }
}

TEST(BottomBar, PinterEndsTheAppOnAHoldOrASlideOntoIt) {
  for (bool slide : {false, true}) {
    Harness h;
    h.start(furnitureScreens(h.rig.state), "Menu");
    if (slide) h.step({test::down(240, 755)});  // below the buttons
    FrameRecord rec = h.step({slide ? h.moveOn("pinter") : h.downOn("pinter")});
    EXPECT_TRUE(test::hasEvent(rec, AppEvent::Kind::exit)) << (slide ? "slide" : "hold");
    EXPECT_TRUE(h.app->ended());
  }
}

TEST(MenuButtons, SalirEndsTheAppOnlyOnARelease) {
  struct Case {
    const char* what;
    bool pressOnSalir, releaseOnSalir, ends;
  };
  // Only the place of the release decides: a press that began elsewhere ends the app if it is let
  // go on salir, and one that began on salir does not if it is let go outside.
  const Case cases[] = {
      {"press and release on it", true, true, true},
      {"pressed on it, released off it", true, false, false},
      {"pressed elsewhere, released on it", false, true, true},
  };
  for (const Case& c : cases) {
    Harness h;
    h.start(furnitureScreens(h.rig.state), "Menu");
    // y 120 lies above the buttons, which start at 200 or lower.
    const auto elsewhere = test::down(240, 120);
    h.step({c.pressOnSalir ? h.downOn("salir") : elsewhere});
    EXPECT_FALSE(h.app->ended()) << c.what;
    h.step({c.releaseOnSalir ? h.upOn("salir") : test::up(240, 120)});
    EXPECT_EQ(h.app->ended(), c.ends) << c.what;
  }
}

TEST(MenuButtons, UvButtonStepsThroughItsFramesEveryTenFrames) {
  Harness h;
  h.start(furnitureScreens(h.rig.state), "Menu");
  const Element& uv = h.element("solmaforo");
  ASSERT_EQ(uv.image, h.rig.art.image("s2_64"));
  const int frames = uv.image->frames();
  ASSERT_GT(frames, 1);
  // Runs of equal image frames as drawn, frame by frame.
  std::vector<std::pair<int, int>> runs;
  // Ten frames for each image frame and five more to see it wrap. With 4 image frames that is 45
  // frames, and the runs are 0, 1, 2, 3 and 0 again.
  for (int f = 0; f < 10 * frames + 5; ++f)
    for (const ImageOp& op : test::ofKind<ImageOp>(h.step().ops)) {
      if (op.element != "solmaforo") continue;
      if (runs.empty() || runs.back().first != op.frame) runs.push_back({op.frame, 0});
      ++runs.back().second;
    }
  // Stops here on a wrong count, since the loops below index runs without checking.
  ASSERT_EQ(runs.size(), static_cast<size_t>(frames + 1));
  for (int k = 0; k <= frames; ++k) EXPECT_EQ(runs[k].first, k % frames);
  // 0.1 a frame: every image frame is shown for exactly 10 frames, the first included, so
  // the image frame changes at entry + 10, + 20, + 30 and so on.
  EXPECT_DOUBLE_EQ(uv.animSpeed, 0.1);
  // The last run is cut off after 5 frames, so it is left out. Ten additions of 0.1 fall just
  // short of 1 in a double, so a plain truncated sum, drawn before each addition, would show the
  // first image frame for 11 frames.
  for (int k = 0; k < frames; ++k) EXPECT_EQ(runs[k].second, 10) << "image frame " << k;
}

TEST(MenuButtons, TheNineButtonsStandApartBelowTheTickerBand) {
  Harness h;
  h.start(furnitureScreens(h.rig.state), "Menu");
  std::vector<const Element*> buttons;
  for (const char* n : {"botonclimahoy", "botonsatelite", "botontormenta", "botonnoticias",
                        "botondatos", "botoninfo", "ayuda", "solmaforo", "salir"})
    buttons.push_back(&h.element(n));
  for (size_t a = 0; a < buttons.size(); ++a) {
    const Element& e = *buttons[a];
    EXPECT_GE(e.y, 200) << e.name;
    EXPECT_LE(e.y + e.image->frameHeight(), 766) << e.name;
    EXPECT_LE(e.x + e.image->frameWidth(), 480) << e.name;
    // Starting at a + 1 compares each pair once: 36 pairs for nine buttons.
    for (size_t b = a + 1; b < buttons.size(); ++b) {
      const Element& o = *buttons[b];
      // Two rectangles are apart when one ends at or before the start of the other on either axis.
      // Shared edges pass: a button ending at x 240 may have a neighbour starting at 240.
      const bool apart = e.x + e.image->frameWidth() <= o.x || o.x + o.image->frameWidth() <= e.x ||
                         e.y + e.image->frameHeight() <= o.y || o.y + o.image->frameHeight() <= e.y;
      EXPECT_TRUE(apart) << e.name << " and " << o.name;
    }
  }
}

}  // namespace
}  // namespace tc
