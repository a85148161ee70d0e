#include "screens/timed/ticker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/harness.h"

namespace tc {
namespace {

using Seen = std::vector<std::pair<int, std::string>>;

const char* const kCodes[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
constexpr int kUnknownCodeTown = 4;

/// The ticker on Menu over a feed of 20 towns "Pueblo1" to "Pueblo20" whose sky codes run
/// through "1" to "0" twice, except town 4, whose code "T" selects no icon.
struct TickerApp : test::ScreenRig {
  explicit TickerApp(double despliega) : ScreenRig("Menu", makeLetreroClimaTexto) {
    ContentModel& m = rig.state.model;
    m.despliega = despliega;
    m.nick = "HN";
    for (int k = 1; k <= ContentModel::kTowns; ++k) {
      m.arrayclima[5 * k - 4] = "Pueblo" + std::to_string(k);
      m.arrayclima[5 * k - 3] = std::to_string(20 + k) + " °C";
      m.arrayclima[5 * k - 2] = k == kUnknownCodeTown ? "T" : kCodes[(k - 1) % 10];
      m.arrayclima[5 * k - 1] = "Alto 7 FPS:  30";
      m.arrayclima[5 * k] = "FPS 30";
    }
    start();
  }
  /// The ticker's town counter.
  double& pasos() { return app().find("Letrero_clima_texto")->held<TickerState>().pasos; }
};

/// The town the ticker shows in a frame, as its number, or "" when it draws nothing.
std::string townShown(const FrameRecord& rec) {
  if (rec.ops.empty()) return "";
  for (const TextOp& op : test::ofKind<TextOp>(rec.ops))
    if (op.y == 115 && op.text.str().starts_with("Pueblo"))
      return op.text.str().substr(6, op.text.str().find(' ') - 6);
  return "?";
}

/// What the ticker shows from entry when its steps show `towns` in turn (0: nothing):
/// nothing for the first second, then each step for 4 seconds.
Seen steps(const std::vector<int>& towns) {
  Seen out{{0, ""}};
  for (size_t i = 0; i < towns.size(); ++i) {
    std::string shown = towns[i] ? std::to_string(towns[i]) : "";
    if (shown != out.back().second) out.emplace_back(30 + 120 * static_cast<int>(i), shown);
  }
  return out;
}

std::vector<int> upTo(int last) {
  std::vector<int> v;
  for (int k = 1; k <= last; ++k) v.push_back(k);
  return v;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(WeatherTicker, StepsThroughTheTownsUpToDespliega) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double despliega;
    std::vector<int> towns;  ///< what each 4-second step shows, from the first
  };
  const std::vector<int> beyond = {0, 0, 0, 0, 0};
  const std::vector<Case> cases = {
      {0, {1, 1, 1}},
      {1, {1, 1, 1}},
      {-1, {1, 1, 1}},
      {1.9, {1, 1, 1}},
      {2.5, {1, 2, 1, 2, 1}},
      {3, {1, 2, 3, 1, 2, 3, 1}},
      {20, upTo(20) + upTo(2)},
      {23, upTo(20) + std::vector<int>{0, 0, 0} + upTo(2)},
      {1e9, upTo(20) + beyond},
      {1e308, upTo(20) + beyond},
      {inf, upTo(20) + beyond},
      // Not a number: read as no value at all, like an absent despliega.
      {nan, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    TickerApp t(c.despliega);
    const int frames = 30 + 120 * static_cast<int>(c.towns.size());
    EXPECT_EQ(t.run(frames, townShown), steps(c.towns)) << "despliega " << c.despliega;
  }
}

TEST(WeatherTicker, DrawsIconNameAndTexts) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double pasos;
    std::string icon;  ///< "" for no icon
    std::string name, texts;  ///< "" for nothing drawn
  };
  const std::vector<Case> cases = {
      {1, "e1", "Pueblo1 HN", "21 °C  Alto 7 FPS:  30"},
      {10, "e0", "Pueblo10 HN", "30 °C  Alto 7 FPS:  30"},
      {kUnknownCodeTown, "", "Pueblo4 HN", "24 °C  Alto 7 FPS:  30"},
      {20, "e0", "Pueblo20 HN", "40 °C  Alto 7 FPS:  30"},
      {0, "", "", ""},
      {21, "", "", ""},
      {2.5, "", "", ""},
      {-1, "", "", ""},
      {1e18, "", "", ""},
      {nan, "", "", ""},
  };
  for (const Case& c : cases) {
    TickerApp t(20);
    t.pasos() = c.pasos;  // before the first step runs out
    const FrameRecord rec = t.app().frame({});
    auto images = test::ofKind<ImageOp>(rec.ops);
    auto texts = test::ofKind<TextOp>(rec.ops);
    if (c.name.empty()) {
      EXPECT_TRUE(rec.ops.empty()) << "pasos " << c.pasos;
      continue;
    }
    ASSERT_EQ(images.size(), c.icon.empty() ? 0u : 1u) << "pasos " << c.pasos;
    if (!c.icon.empty()) {
      EXPECT_EQ(images[0].image->name(), c.icon);
      EXPECT_EQ(images[0].element, "Letrero_clima_texto");
      EXPECT_EQ(std::make_tuple(images[0].x, images[0].y, images[0].frame),
                std::make_tuple(16.0, 110.0, 0));
      EXPECT_TRUE(std::holds_alternative<ImageOp>(rec.ops.front())) << "icon first";
    }
    ASSERT_EQ(texts.size(), 2u) << "pasos " << c.pasos;
    EXPECT_EQ(texts[0].text, c.name);
    EXPECT_EQ(texts[1].text, c.texts);
    EXPECT_EQ(std::make_tuple(texts[0].x, texts[0].y, texts[1].x, texts[1].y),
              std::make_tuple(86.0, 115.0, 86.0, 140.0));
    for (const TextOp& op : texts) {
      EXPECT_EQ(op.font, FontId::font2);
      EXPECT_EQ(op.color, kWhite);
      EXPECT_FALSE(op.wrap.has_value());
    }
  }
}

TEST(WeatherTicker, StartsOverOnEveryEntryToTheMenu) {
  TickerApp t(20);
  EXPECT_EQ(t.run(300, townShown), steps({1, 2, 3}));
  EXPECT_EQ(t.pasos(), 3);
  // Away: nothing of the ticker, and pasos goes with it until the menu is back.
  EXPECT_EQ(t.run(200, townShown, true), (Seen{{0, ""}}));
  EXPECT_EQ(t.run(300, townShown, true), steps({1, 2, 3}));
}

}  // namespace
}  // namespace tc
