#include "screens/timed/advert_banner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/harness.h"

namespace tc {
namespace {

using Seen = std::vector<std::pair<int, std::string>>;

/// The image the banner drew in a frame, or "" when it drew none.
std::string bannerImage(const FrameRecord& rec) {
  for (const ImageOp& op : test::ofKind<ImageOp>(rec.ops))
    if (op.element == "baner_publicidad") return op.image ? op.image->name() : "";
  return "";
}

/// A banner on Menu with the five adverts of the bank in place (unless `offline`).
struct BannerApp : test::ScreenRig {
  explicit BannerApp(double active, bool offline = false) : ScreenRig("Menu", makeBanerPublicidad) {
    rig.state.model.active = active;
    if (!offline)
      for (int n = 1; n <= 5; ++n) {
        const std::string name = "p" + std::to_string(n);
        rig.state.bank.handles[name] = std::make_shared<test::FakeImage>(name, 480, 32);
      }
    start();
  }
  /// The banner's advert counter.
  double pon() { return app().find("baner_publicidad")->held<BannerState>().pon; }
};

const char* const kOwn = "baner_publicidad";

TEST(AdvertBanner, ShowsByModeOverAVisit) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double active;
    bool offline;
    Seen expected;
  };
  const Seen rotation = {{0, kOwn},   {30, "p1"},  {150, "p2"}, {270, "p3"},
                         {390, "p4"}, {510, "p5"}, {630, "p1"}};
  const std::vector<Case> cases = {
      {6, false, rotation},
      {1, false, {{0, "p1"}}},
      {3, false, {{0, "p3"}}},
      {5, false, {{0, "p5"}}},
      {0, false, {{0, kOwn}}},
      {7, false, {{0, kOwn}}},
      {-1, false, {{0, kOwn}}},
      {2.5, false, {{0, kOwn}}},
      {5.5, false, {{0, kOwn}}},
      {nan, false, {{0, kOwn}}},
      // No adverts in the bank (the loads never started): the own picture stays.
      {6, true, {{0, kOwn}}},
      {3, true, {{0, kOwn}}},
  };
  for (const Case& c : cases) {
    BannerApp t(c.active, c.offline);
    EXPECT_EQ(t.run(700, bannerImage), c.expected)
        << "active " << c.active << (c.offline ? " offline" : "");
  }
}

TEST(AdvertBanner, StandsPinnedAtTheBottomOfTheView) {
  BannerApp t(3);
  t.app().setViewTop(250);
  FrameRecord rec = t.app().frame({});
  auto images = test::ofKind<ImageOp>(rec.ops);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].x, 0);
  EXPECT_EQ(images[0].y, 250 + 768);
  EXPECT_EQ(images[0].w, 480);
  EXPECT_EQ(images[0].h, 32);
}

TEST(AdvertBanner, RotationStartsOverOnEveryEntry) {
  BannerApp t(6);
  EXPECT_EQ(t.run(300, bannerImage).back(), (std::pair<int, std::string>{270, "p3"}));
  EXPECT_EQ(t.pon(), 3);
  // Away for a moment: no banner, and the counter goes with it.
  EXPECT_EQ(t.run(45, bannerImage, true), (Seen{{0, ""}}));
  EXPECT_EQ(t.run(160, bannerImage, true), (Seen{{0, kOwn}, {30, "p1"}, {150, "p2"}}));
}

TEST(AdvertBanner, CounterRunsInEveryMode) {
  BannerApp t(0);
  EXPECT_EQ(t.pon(), 0);
  t.run(31, bannerImage);
  EXPECT_EQ(t.pon(), 1);
  t.run(120 * 5, bannerImage);
  EXPECT_EQ(t.pon(), 1);  // 2, 3, 4, 5, then back to 1
}

TEST(AdvertBanner, CounterStepsEveryFourSecondsOverAVisitInEveryMode) {
  // pon, frame by frame from entry: 1 second to the first advert, then 4 seconds each, back
  // to 1 after 5.
  const Seen sequence = {{0, "0"},   {30, "1"},  {150, "2"}, {270, "3"},
                         {390, "4"}, {510, "5"}, {630, "1"}};
  for (double active : {6.0, 3.0, 0.0, 2.5}) {
    BannerApp t(active);
    const auto pon = [&t](const FrameRecord&) { return numberText(t.pon()); };
    EXPECT_EQ(t.run(700, pon), sequence) << "active " << active;
  }
}

}  // namespace
}  // namespace tc
