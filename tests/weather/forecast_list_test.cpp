/*
 * Checks the forecast list that the clima_hoy screen draws below its header and image view. A test
 * fills the model of a WeatherRig, calls show and examines the returned draw operations by image
 * name, by place or as one whole sequence, so the model has to be complete before show. Town
 * blocks follow each other every 150 units, and the places inside a block are offsets from
 * blockTop. arrayclima counts from 1 with five entries a town: for town 1, entry 1 is the name and
 * entry 3 the sky code.
 */
#include <gtest/gtest.h>

#include "weather_rig.h"

namespace tc {
namespace {

using test::Drawn;
using test::images;
using test::textAt;
using test::WeatherRig;

// j counts from 1: town 1 starts at 900 and town 2 at 1050. The town count plus 1 gives the place
// of the footer.
double blockTop(int j) { return 150.0 * j + 750; }

TEST(ForecastList, BlocksFollowDespliega) {
  struct Case {
    double despliega;
    int towns;
  };
  // Whole values count themselves, fractions round up, nothing below 1, never past 20.
  const Case cases[] = {{0, 0}, {-2, 0}, {0.5, 1}, {1, 1}, {2.5, 3}, {20, 20}, {35, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.despliega);
    WeatherRig r;
    r.model.despliega = c.despliega;
    const auto ops = r.show("clima_hoy");
    // The fields are image name, frame, x, y and drawing element. Whole vectors are compared, so
    // an extra or swapped block fails too.
    std::vector<Drawn> bars, icons, uv;
    for (int j = 1; j <= c.towns; ++j) {
      bars.push_back({"b3", 0, 1, blockTop(j), "txclima_costructor"});
      icons.push_back({"e1", 0, 390, blockTop(j) + 30, "txclima_costructor"});
      uv.push_back({"s1_64", 3, 350, blockTop(j) + 30, "txclima_costructor"});
    }
    EXPECT_EQ(images(ops, "b3"), bars);
    EXPECT_EQ(images(ops, "e1"), icons);
    EXPECT_EQ(images(ops, "s1_64"), uv);
    // The footer takes the place of the block after the last town: 2.5 gives three towns and y
    // 1350, while 35 is cut to 20 towns and gives 3900.
    EXPECT_EQ(images(ops, "h5"),
              (std::vector<Drawn>{{"h5", 0, 78, blockTop(c.towns + 1), "txclima_costructor"}}));
  }
}

TEST(ForecastList, FiveLinesOfEachTown) {
  WeatherRig r;
  r.model.despliega = 2;
  const auto ops = r.show("clima_hoy");
  const char* const first[] = {"Pueblo 1 Norte", "2 °C", "Cielo: Despejado", "UV 1", "FPS 1"};
  const char* const second[] = {"Pueblo 2 Norte", "4 °C", "Cielo: Despejado", "UV 2", "FPS 2"};
  for (int i = 0; i < 5; ++i) {
    for (auto [j, want] : {std::pair{1, first[i]}, std::pair{2, second[i]}}) {
      SCOPED_TRACE("town " + std::to_string(j) + " line " + std::to_string(i + 1));
      test::expectPlainWhiteText(ops, 20, blockTop(j) + 10 + 20 * i, want);
    }
  }
}

TEST(ForecastList, TownWithEmptyNameShowsBlankAndNick) {
  WeatherRig r;
  r.model.despliega = 1;
  r.model.arrayclima[1] = "";
  const auto t = textAt(r.show("clima_hoy"), 20, 910);
  ASSERT_TRUE(t);
  // The space that joins the name to its suffix stays when the name is empty; the line is not
  // trimmed.
  EXPECT_EQ(t->text, " Norte");
}

TEST(ForecastList, SkyCodeTextAndIconsInBothModes) {
  struct Case {
    double creamapa;
    const char* code;
    const char* line3;  ///< nullptr: no sky text
    const char* large;  ///< nullptr: no large icon
    const char* small;  ///< on the map label of town 1; nullptr: none
  };
  // creamapa 0 and 1 give different texts for the same code but the same large icon. A code has to
  // match exactly: an upper-case S, an empty code and a 1 with a space before it select nothing,
  // which leaves out the text and the icons alike.
  const Case cases[] = {
      {0, "4", "Cielo: LLuvia ligera", "e4", nullptr},
      {1, "4", "Cielo: LLuvia moderada", "e4", "m4"},
      {0, "s", "Cielo: Indise solar alto", "s", nullptr},
      {1, "s", "Cielo: Condición de Insolación", "s", "ms"},
      {1, "0", "Cielo: Nieve", "e0", "m0"},
      {0, "S", nullptr, nullptr, nullptr},
      {1, "S", nullptr, nullptr, nullptr},
      {0, "", nullptr, nullptr, nullptr},
      {1, " 1", nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("creamapa ") + std::to_string(c.creamapa) + " code '" + c.code +
                 "'");
    WeatherRig r;
    r.model.creamapa = c.creamapa;
    r.model.despliega = 1;
    r.model.arrayclima[3] = c.code;
    const auto ops = r.show("clima_hoy");
    const auto line3 = textAt(ops, 20, 950);
    EXPECT_EQ(line3.has_value(), c.line3 != nullptr);
    if (line3 && c.line3) {
      EXPECT_EQ(line3->text, c.line3);
    }
    // The large icon stands at (390, 930) when the code selects a row; the UV picture
    // beside it is drawn whatever the code.
    std::vector<Drawn> beside;
    // Gathered by place and not by name, so a wrong picture at either spot is seen as well. The
    // order also counts: the large icon comes before the UV picture.
    for (const Drawn& d : test::allImages(ops))
      if (d.y == 930 && (d.x == 390 || d.x == 350)) beside.push_back(d);
    std::vector<Drawn> want;
    if (c.large) want.push_back({c.large, 0, 390, 930, "txclima_costructor"});
    want.push_back({"s1_64", 3, 350, 930, "txclima_costructor"});
    EXPECT_EQ(beside, want);
    // The list's text lines 4 and 5 stay in place.
    EXPECT_TRUE(textAt(ops, 20, 970));
    EXPECT_TRUE(textAt(ops, 20, 990));
    if (c.creamapa != 0) {
      std::vector<Drawn> label;
      // Town 1's name label is at y 550 and its icon 2 below it. despliega is 1 in this test,
      // which town 1 needs to be labelled at all.
      for (const Drawn& d : test::allImages(ops))
        if (d.x == 355 && d.y == 552) label.push_back(d);
      std::vector<Drawn> wantLabel;
      if (c.small) wantLabel.push_back({c.small, 0, 355, 552, "txclima_costructor"});
      EXPECT_EQ(label, wantLabel);
    }
  }
}

TEST(ForecastList, SolWithoutBandLeavesOutTheUvPictureOnly) {
  WeatherRig r;
  r.model.despliega = 3;
  // 2.5 falls in no band, which drops the UV picture from each block; the UV and FPS text lines do
  // not depend on sol.
  r.model.sol = 2.5;
  const auto ops = r.show("clima_hoy");
  EXPECT_TRUE(images(ops, "s1_64").empty());
  EXPECT_EQ(images(ops, "b3").size(), 3u);
  EXPECT_EQ(images(ops, "e1").size(), 3u);
  for (int j = 1; j <= 3; ++j)
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(textAt(ops, 20, blockTop(j) + 10 + 20 * i));
}

TEST(ListMode, HeaderImageViewAndListTitle) {
  WeatherRig r;
  // With no towns listed the footer moves up to blockTop(1), which is 900.
  r.model.despliega = 0;
  const auto ops = r.show("clima_hoy");
  // estado, the caption of the first weather image, the long date: centred in font1, white.
  struct Want {
    double y;
    const char* text;
  };
  for (const Want& w : {Want{120, "Tarvik"}, Want{150, "Clima de hoy"},
                        Want{200, "5 de Marzo de 2026"}, Want{830, "Pronosticos para el dia de Hoy"}}) {
    const auto t = test::textOp(ops, w.text);
    ASSERT_TRUE(t) << w.text;
    EXPECT_EQ(t->y, w.y);
    EXPECT_EQ(t->x, (480 - 10.0 * t->lines[0].text.size()) / 2) << w.text;
    EXPECT_EQ(t->font, FontId::font1);
    EXPECT_EQ(t->color, kWhite);
  }
  EXPECT_EQ(test::lineYs(ops), (std::vector<double>{190, 800, 805}));
  EXPECT_EQ(images(ops, "c1"), (std::vector<Drawn>{{"c1", 0, 10, 272, "c1"}}));
  EXPECT_TRUE(images(ops, "mapa").empty());
  EXPECT_EQ(images(ops, "h5"), (std::vector<Drawn>{{"h5", 0, 78, 900, "txclima_costructor"}}));
  EXPECT_TRUE(images(ops, "b3").empty());
}

TEST(ListMode, DrawsEveryStepInOrder) {
  WeatherRig r;
  r.model.despliega = 1;
  const auto ops = r.show("clima_hoy");
  using test::centred;
  using test::image;
  using test::separator;
  using test::text;
  const auto body = [](const char* s, double y) { return text(FontId::font2, kWhite, s, 20, y); };
  const std::vector<std::string> want = {
      // The content header, the two lines and the title over the list.
      centred(FontId::font1, kWhite, "Tarvik", 120),
      centred(FontId::font1, kWhite, "Clima de hoy", 150),
      separator(190),
      centred(FontId::font1, kWhite, "5 de Marzo de 2026", 200),
      separator(800),
      separator(805),
      centred(FontId::font1, kWhite, "Pronosticos para el dia de Hoy", 830),
      // Town 1: bar, three lines, the icons right after line 3, then lines 4 and 5.
      image("b3", 0, 1, 900),
      body("Pueblo 1 Norte", 910),
      body("2 °C", 930),
      body("Cielo: Despejado", 950),
      image("e1", 0, 390, 930),
      image("s1_64", 3, 350, 930),
      body("UV 1", 970),
      body("FPS 1", 990),
      image("h5", 0, 78, 1050),
      // The image view c1, an element of its own after the drawing element.
      image("c1", 0, 10, 272),
  };
  // The whole sequence is compared, so an operation that is extra, missing or out of order fails
  // here even where a lookup by name or place would still succeed.
  EXPECT_EQ(test::sequence(ops), want);
}

}  // namespace
}  // namespace tc
