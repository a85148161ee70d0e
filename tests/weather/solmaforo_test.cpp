/*
 * Checks the Solmaforo screen and the UV strip that it shares with the map of clima_hoy. The first
 * test fixes the screen's whole drawing order and the font and colour left on the canvas. The
 * others vary sol and the five hourly values, which pick picture frames independently: sol drives
 * the large picture, and aa, b, c, d and e drive the strip slots from left to right. Values must
 * be set before show, which returns the ops of the first frame.
 */
#include <gtest/gtest.h>

#include "weather_rig.h"

namespace tc {
namespace {

using test::Drawn;
using test::images;
using test::textAt;
using test::WeatherRig;

// The first five texts and three images are compared field by field, so that a failure names the
// wrong value; the full sequence afterwards also fixes how texts, lines and pictures alternate.
TEST(Solmaforo, EveryStepInOrder) {
  WeatherRig r;
  const auto ops = r.show("Solmaforo");
  const auto texts = test::ofKind<TextOp>(ops);
  // Stops the test before the loop below would index past the end of the recorded texts.
  ASSERT_GE(texts.size(), 5u);
  struct Want {
    const char* text;
    double x, y;
    FontId font;
    Color color;
    std::optional<double> wrap;
  };
  // The steps table keeps only a pointer into this string, so it must outlive the table and stay
  // unchanged.
  const std::string paragraph =
      "Pronostico de índice de radiación UV máximo a las 13:00 horas, Factor de protección "
      "solar estándar.";
  const Want steps[] = {
      {"Tarvik", 210, 90, FontId::font1, kWhite, std::nullopt},
      {"5 de Marzo de 2026", 150, 115, FontId::font1, kWhite, std::nullopt},
      // Centred by its own width in font3: 20 characters of 10 units.
      {"Solmaforo Indice UV+", 140, 145, FontId::font3, kYellow, std::nullopt},
      {paragraph.c_str(), 16, 190, FontId::font2, kWhite, 450},
      {"Solmaforo", 110, 250, FontId::font1, kWhite, 450},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Want& w = steps[i];
    SCOPED_TRACE(w.text);
    EXPECT_EQ(texts[i].text, w.text);
    EXPECT_EQ(texts[i].x, w.x);
    EXPECT_EQ(texts[i].y, w.y);
    EXPECT_EQ(texts[i].font, w.font);
    EXPECT_EQ(texts[i].color, w.color);
    EXPECT_EQ(texts[i].wrap, w.wrap);
    // The line step is compared only for wrapped texts, the paragraph and the heading beside the
    // logo.
    if (w.wrap) {
      EXPECT_EQ(texts[i].step, 20);
    }
  }
  EXPECT_EQ(test::lineYs(ops), (std::vector<double>{241, 244}));
  const auto all = test::allImages(ops);
  ASSERT_GE(all.size(), 3u);
  EXPECT_EQ(all[0], (Drawn{"info_sol", 1, 10, 250, "creasolmaforo"}));
  EXPECT_EQ(all[1], (Drawn{"logo3", 1, 25, 250, "creasolmaforo"}));
  EXPECT_EQ(all[2], (Drawn{"solmaforo1", 3, 15, 314, "creasolmaforo"}));
  // The whole frame, op by op: texts, lines and pictures interleaved as the steps go.
  using test::centred;
  using test::image;
  using test::separator;
  using test::text;
  std::vector<std::string> want = {
      centred(FontId::font1, kWhite, "Tarvik", 90),
      centred(FontId::font1, kWhite, "5 de Marzo de 2026", 115),
      centred(FontId::font3, kYellow, "Solmaforo Indice UV+", 145),
      text(FontId::font2, kWhite, paragraph, 16, 190, 450, 20),
      separator(241),
      separator(244),
      image("info_sol", 1, 10, 250),
      image("logo3", 1, 25, 250),
      text(FontId::font1, kWhite, "Solmaforo", 110, 250, 450, 20),
      image("solmaforo1", 3, 15, 314),
  };
  // The strip: each slot's picture (hourly values all 0: frame 0), then its label.
  struct Slot {
    double imageX, labelX;
    const char* label;
  };
  // Pictures stand at 670 and their labels 60 lower. Each slot draws its picture and then its
  // label, before the next slot begins.
  for (const Slot& slot : {Slot{30, 10, "8 Horas"}, Slot{135, 100, "11 Horas"},
                           Slot{230, 195, "13 Horas"}, Slot{325, 290, "14 Horas"},
                           Slot{420, 385, "17 Horas"}}) {
    want.push_back(image("s1_64", 0, slot.imageX, 670));
    want.push_back(text(FontId::font2, kWhite, slot.label, slot.labelX, 730));
  }
  EXPECT_EQ(test::sequence(ops), want);
  // The strip leaves font2 and white for whatever is drawn next.
  EXPECT_EQ(r.app->canvas().font(), FontId::font2);
  EXPECT_EQ(r.app->canvas().color(), kWhite);
}

// Whole values map to bands, as 2 to frame 1 and 10 to frame 4, and anything above 10 gives frame
// 5, so 10.5 has a picture. Below that, values between bands such as 0.5 and 2.5, and negative
// ones, have none.
TEST(Solmaforo, LargePictureFollowsTheBandOfSol) {
  struct Case {
    double sol;
    int frame;  ///< -1: no picture
  };
  const Case cases[] = {{0, 0}, {2, 1}, {10, 4}, {10.5, 5}, {11, 5}, {40, 5},
                        {2.5, -1}, {0.5, -1}, {-1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sol);
    WeatherRig r;
    r.model.sol = c.sol;
    const auto ops = r.show("Solmaforo");
    std::vector<Drawn> want;
    if (c.frame >= 0) want.push_back({"solmaforo1", c.frame, 15, 314, "creasolmaforo"});
    EXPECT_EQ(images(ops, "solmaforo1"), want);
    // Five texts of the screen and five strip labels remain whether or not the large picture is
    // drawn.
    EXPECT_EQ(test::ofKind<TextOp>(ops).size(), 5u + 5);
    EXPECT_EQ(images(ops, "s1_64").size(), 5u);
  }
}

// The same values must give the same strip on both screens, apart from its height and the element
// that draws it. The values 0, 2, 5, 7 and 10 give frames 0 to 4, one for each slot.
TEST(UvStrip, FramesAndLabelsAtSy) {
  struct Case {
    double creamapa;
    const char* screen;
    double sy;
  };
  for (const Case& c : {Case{0, "Solmaforo", 670}, Case{1, "clima_hoy", 700}}) {
    SCOPED_TRACE(c.screen);
    WeatherRig r;
    r.model.creamapa = c.creamapa;
    // 2.5 lies between two bands, so each s1_64 image found below belongs to the strip.
    r.model.sol = 2.5;  // no other UV picture on either screen
    r.model.aa = 0;
    r.model.b = 2;
    r.model.c = 5;
    r.model.d = 7;
    r.model.e = 10;
    const auto ops = r.show(c.screen);
    const std::string element = c.creamapa ? "txclima_costructor" : "creasolmaforo";
    EXPECT_EQ(images(ops, "s1_64"), (std::vector<Drawn>{{"s1_64", 0, 30, c.sy, element},
                                                        {"s1_64", 1, 135, c.sy, element},
                                                        {"s1_64", 2, 230, c.sy, element},
                                                        {"s1_64", 3, 325, c.sy, element},
                                                        {"s1_64", 4, 420, c.sy, element}}));
    struct Label {
      double x;
      const char* text;
    };
    for (const Label& l : {Label{10, "8 Horas"}, Label{100, "11 Horas"}, Label{195, "13 Horas"},
                           Label{290, "14 Horas"}, Label{385, "17 Horas"}}) {
      // The labels stand at 730 on Solmaforo and at 760 on the map. A missing label ends only this
      // helper call, so the remaining labels are still checked.
      test::expectPlainWhiteText(ops, l.x, c.sy + 60, l.text);
    }
  }
}

// The third and fifth slots get values outside the bands, 2.5 and -3, and lose their pictures at x
// 230 and 420. The other three keep theirs, and the labels at 195 and 385 are still drawn.
TEST(UvStrip, SlotWithoutBandKeepsItsLabel) {
  WeatherRig r;
  r.model.c = 2.5;
  r.model.e = -3;
  const auto ops = r.show("Solmaforo");
  std::vector<double> xs;
  for (const Drawn& d : images(ops, "s1_64")) xs.push_back(d.x);
  EXPECT_EQ(xs, (std::vector<double>{30, 135, 325}));
  EXPECT_TRUE(textAt(ops, 195, 730));
  EXPECT_TRUE(textAt(ops, 385, 730));
}

}  // namespace
}  // namespace tc
