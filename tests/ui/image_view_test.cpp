/*
 * Follows the downloaded pictures from the model's links, through the loads that precarga starts,
 * into the bank and onto the views that show them. Loads are fakes that stay pending until a test
 * calls arrive on their handle, so the order of arrival and view creation is part of each case. A
 * view publishes its drawn height in the bank when it is created, under "alto" and its name. The
 * bank is part of the rig's state and so survives the change from the preload app to the one with
 * the view.
 */
#include "feed/image_view.h"

#include <gtest/gtest.h>

#include "feed/image_sections.h"
#include "feed/preload.h"
#include "support/harness.h"

namespace tc {
namespace {

using test::Harness;

/// The handle names in the order their loads must start: ban1, ban2, then every slot of the
/// image sections in their order.
std::vector<std::string> bankOrder() {
  // Built from the section table itself, so it follows changes there; the fixed 39 in the preload
  // test does not. The two banners leave 37 slots, numbered from 1.
  std::vector<std::string> names{"ban1", "ban2"};
  for (const ImageSection& section : kImageSections)
    for (int s = 1; s <= section.slots; ++s) names.push_back(slotName(section, s));
  return names;
}

std::string linkOf(const std::string& name) { return "http://127.0.0.1/" + name + ".png"; }

/// Gives every link of the model a distinct URL that names its handle, except arraysat slot 2,
/// which stays empty: an empty link is loaded like any other.
void fillLinks(ContentModel& m) {
  m.baner1 = linkOf("ban1");
  m.baner2 = linkOf("ban2");
  // field is a pointer to the section's array member. Slots count from 1 and the array from 0,
  // hence s - 1.
  for (const ImageSection& section : kImageSections)
    for (int s = 1; s <= section.slots; ++s)
      (m.*section.field)[static_cast<size_t>(s - 1)].link = linkOf(slotName(section, s));
  // Has to come after the loop, which would fill it again. Index 1 is slot 2, the handle s2.
  m.arraysat[1].link = "";
}

/// The slot whose scale view `name` uses, to set it up.
ImageSlot& slotOf(ContentModel& m, std::string_view name) {
  // The model passed in is not const, so casting away the const of viewSlot's result is allowed.
  // The name must belong to a view that has a slot, as the pointer is used unchecked.
  return const_cast<ImageSlot&>(*viewSlot(m, name));
}

/// A loader that also keeps the settings of every load.
class SettingsLoader : public test::RecordingImageLoader {
 public:
  // Passes the load on to the recording loader, so settings[i] belongs to loads[i].
  ImagePtr load(const std::string& url, const std::string& name,
                const ImageLoadSettings& s) override {
    settings.push_back(s);
    return RecordingImageLoader::load(url, name, s);
  }
  std::vector<ImageLoadSettings> settings;
};

/// wait (moves on by its timer in frame 3), precarga, Menu.
std::vector<ScreenDef> preloadScreens(AppState& state) {
  Element wait;
  wait.name = "wait";
  wait.onCreate = [](Element& self, App&) { self.armTimer(3); };
  wait.onTimer = [](Element&, App& app) { app.goNext(); };
  return {test::screenOf("wait", [wait](App&) { return std::vector<Element>{wait}; }),
          test::screenOf("precarga",
                         [&state](App& a) { return precargaElements(state, a.screenId("Menu")); }),
          test::screenOf("Menu", nullptr)};
}

TEST(Preload, StartsThe39LoadsInOrderInOneFrameAndMovesToMenuInIt) {
  Harness h;
  SettingsLoader loader;
  fillLinks(h.rig.state.model);
  // The app is made by hand because Harness::start would use the rig's own loader. The services
  // are a copy, so only this app gets the other one.
  Services s = h.rig.services();
  s.images = &loader;
  h.app = std::make_unique<App>(preloadScreens(h.rig.state), s, h.rig.metrics);
  h.app->start();
  // Runs frames 0 to 2. The timer is still waiting, so precarga has not been entered and nothing
  // may have been loaded.
  h.idle(3);
  EXPECT_TRUE(loader.loads.empty());
  FrameRecord rec = h.step();  // frame 3
  EXPECT_EQ(test::entered(rec), (std::vector<std::string>{"precarga", "Menu"}));
  EXPECT_EQ(rec.screen, "Menu");

  std::vector<std::string> names, urls;
  for (const auto& l : loader.loads) {
    names.push_back(l.name);
    urls.push_back(l.url);
  }
  // Stops on a different list, since the loop below takes urls by the same index.
  ASSERT_EQ(names, bankOrder());
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string expected = names[i] == "s2" ? "" : linkOf(names[i]);
    EXPECT_EQ(urls[i], expected) << names[i];
    // The bank must hold the very handle the loader returned, or a later arrival would not reach
    // the views.
    EXPECT_EQ(h.rig.state.bank.get(names[i]), loader.handles[names[i]]) << names[i];
  }
  for (const ImageLoadSettings& st : loader.settings) {
    EXPECT_EQ(st.frames, 1);
    EXPECT_FALSE(st.removeBackground);
    EXPECT_FALSE(st.smooth);
    EXPECT_TRUE(st.originTopLeft);
  }
  // Five more frames on Menu must not start the loads again.
  h.idle(5);
  EXPECT_EQ(loader.loads.size(), 39u) << "loaded once per run";
}

TEST(Preload, OfflineStartsNoLoadAndSetsNoHandleButStillMovesOn) {
  Harness h;
  h.rig.network.online = false;
  fillLinks(h.rig.state.model);
  // Starting directly on precarga also shows that it moves on within the start, before any frame
  // is stepped.
  h.start(preloadScreens(h.rig.state), "precarga");
  EXPECT_EQ(h.app->screenName(), "Menu");
  EXPECT_TRUE(h.rig.images.loads.empty());
  EXPECT_TRUE(h.rig.state.bank.handles.empty());
}

/// A screen that creates one view of `name` at (10, 272) on entry, and a screen to leave to.
std::vector<ScreenDef> viewScreens(AppState& state, const std::string& name) {
  Element creator;
  creator.name = "creator";
  // The view is made from another element's onCreate, so it exists as soon as the screen has been
  // entered, and its height has been published by then.
  creator.onCreate = [&state, name](Element&, App& app) {
    createImageView(app, state, name, 10, 272);
  };
  return {test::screenOf("gallery", [creator](App&) { return std::vector<Element>{creator}; }),
          test::screenOf("elsewhere", nullptr)};
}

/// Sets up the bank as precarga leaves it, with every picture still pending.
void preloadBank(Harness& h) {
  h.start(
      {test::screenOf("precarga",
                      [&h](App& a) { return precargaElements(h.rig.state, a.screenId("Menu")); }),
       test::screenOf("Menu", nullptr)});
}

TEST(ImageView, ScalesByTheSlotAndPublishesItsDrawnHeight) {
  struct Case {
    const char* view;
    double strech;
    double height;  ///< published for a picture of 400 x 400
  };
  // strech is a percentage: 50 gives a scale of 0.5 and a height of 400 * 0.5 = 200. 0 is taken as
  // it stands: the view is still drawn, with height 0.
  const Case cases[] = {{"s3", 100, 400}, {"t1", 50, 200}, {"d5", 0, 0},
                        {"i2", 25, 100},  {"c1", 100, 400}, {"p5", 50, 200}, {"n4", 100, 400}};
  for (const Case& c : cases) {
    Harness h;
    slotOf(h.rig.state.model, c.view).strech = c.strech;
    preloadBank(h);
    // The picture must arrive before the view is created, because the height is worked out at that
    // moment.
    h.rig.images.handles[c.view]->arrive(400, 400);
    h.start(viewScreens(h.rig.state, c.view));
    const std::string key = std::string("alto") + c.view;
    EXPECT_EQ(h.rig.state.bank.height(key), c.height) << c.view;
    Element& v = h.element(c.view);
    EXPECT_EQ(v.image, h.rig.state.bank.get(c.view)) << c.view;
    EXPECT_EQ(v.xscale, c.strech / 100) << c.view;
    EXPECT_EQ(v.yscale, c.strech / 100) << c.view;
    auto images = test::ofKind<ImageOp>(h.step().ops);
    ASSERT_EQ(images.size(), 1u) << c.view;
    EXPECT_EQ(images[0].x, 10);
    EXPECT_EQ(images[0].y, 272);
    EXPECT_EQ(images[0].h, c.height) << c.view;
  }
}

TEST(ImageView, PublishesThePendingHeightUntilItIsCreatedAgainAfterArrival) {
  Harness h;
  slotOf(h.rig.state.model, "s1").strech = 50;
  preloadBank(h);
  h.start(viewScreens(h.rig.state, "s1"));
  // at() fails on a missing key, so this shows that a 0 was really published for the pending
  // picture.
  EXPECT_EQ(h.rig.state.bank.heights.at("altos1"), 0) << "pending";
  h.rig.images.handles["s1"]->arrive(468, 300);
  auto images = test::ofKind<ImageOp>(h.step().ops);
  ASSERT_EQ(images.size(), 1u);
  // 300 * 0.5 = 150. Drawing uses the picture's present size, while the published height was fixed
  // at creation.
  EXPECT_EQ(images[0].h, 150) << "the view draws the arrived picture at once";
  EXPECT_EQ(h.rig.state.bank.height("altos1"), 0) << "its published height stays";
  h.app->goTo(h.app->screenId("elsewhere"));
  h.step();
  EXPECT_EQ(h.rig.state.bank.height("altos1"), 0) << "kept in the bank after leaving";
  // Entering again creates a new view, which finds the picture arrived and publishes 150 over the
  // old 0.
  h.app->goTo(h.app->screenId("gallery"));
  h.step();
  EXPECT_EQ(h.rig.state.bank.height("altos1"), 150) << "on the next entry";
}

TEST(ImageView, OfflineKeepsItsOwnImageAndStillAppliesTheScale) {
  Harness h;
  h.rig.state.model.arrayinf[2].strech = 50;
  preloadBank(h);
  // The network goes down only after the preload, so the bank does hold a handle for i3. The view
  // must go by the connection at its creation, not by whether a handle exists.
  h.rig.network.online = false;
  h.start(viewScreens(h.rig.state, "i3"));
  Element& v = h.element("i3");
  ASSERT_EQ(v.image, h.rig.art.image(kViewOwnImage));
  EXPECT_EQ(v.yscale, 0.5);
  // The height comes from the own image the view really shows, scaled by the slot's 50 percent.
  EXPECT_EQ(h.rig.state.bank.height("altoi3"), v.image->frameHeight() * 0.5);
}

TEST(ImageView, BannerViewsTakeTheBankImageUnscaledAndPublishNothing) {
  for (const char* name : {"ban1", "ban2"}) {
    Harness h;
    preloadBank(h);
    h.rig.images.handles[name]->arrive(480, 90);
    h.start(viewScreens(h.rig.state, name));
    Element& v = h.element(name);
    EXPECT_EQ(v.image, h.rig.state.bank.get(name));
    EXPECT_EQ(v.xscale, 1);
    EXPECT_EQ(v.yscale, 1);
    // The whole map must be empty, so a height published under any other key would fail as well.
    EXPECT_TRUE(h.rig.state.bank.heights.empty()) << name;
  }
}

}  // namespace
}  // namespace tc
