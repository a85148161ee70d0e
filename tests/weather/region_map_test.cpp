/*
 * Checks what clima_hoy draws in its first frame when creamapa is 1: the region map with its town
 * labels, the UV strip and the town list below. Each test fills the rig's model first and only
 * then enters the screen through showMap, because the ops come from that one frame. Some tests
 * pick single ops out of the recording by name, text or exact position, and DrawsEveryStepInOrder
 * compares the whole sequence. The label table is shared by the position test and the sequence
 * test, so a moved label has to change in one place only.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "weather_rig.h"

namespace tc {
namespace {

using test::Drawn;
using test::images;
using test::textAt;
using test::WeatherRig;

// The model must be complete before this call, since it enters the screen and steps it once. A
// change made to the model afterwards would not show in the returned ops.
std::vector<DrawOp> showMap(WeatherRig& r, double despliega) {
  r.model.creamapa = 1;
  r.model.despliega = despliega;
  return r.show("clima_hoy");
}

/// The town names labelled on the map: the black texts.
std::set<std::string> labelled(const std::vector<DrawOp>& ops) {
  // A set drops order and repeats, so a town labelled twice would pass here; DrawsEveryStepInOrder
  // catches that.
  std::set<std::string> out;
  for (const TextOp& op : test::ofKind<TextOp>(ops))
    if (op.color == kBlack) out.insert(op.text);
  return out;
}

// Both ends are included: towns(2, 19) gives 18 names, from "Pueblo 2" to "Pueblo 19". The names
// must match those fillTowns stores.
std::set<std::string> towns(int from, int to) {
  std::set<std::string> out;
  for (int k = from; k <= to; ++k) out.insert("Pueblo " + std::to_string(k));
  return out;
}

// despliega decides two things at different thresholds: 0.5 already lists one town, but town 1
// gets its map label only from 1 on. Town 20 stays without a label even when 20 towns are listed.
TEST(MapMode, TownOneLabelledFromDespliegaOneTownTwentyNever) {
  struct Case {
    double despliega;
    int firstLabelled;
    size_t listed;
  };
  const Case cases[] = {{0, 2, 0}, {0.5, 2, 1}, {1, 1, 1}, {5, 1, 5}, {20, 1, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.despliega);
    WeatherRig r;
    const auto ops = showMap(r, c.despliega);
    EXPECT_EQ(labelled(ops), towns(c.firstLabelled, 19));
    EXPECT_EQ(images(ops, "b3").size(), c.listed);
    // The ornament follows the list, 150 a town: with none listed it stands at 900, with one at
    // 1050, with 20 at 3900.
    EXPECT_EQ(images(ops, "h5").at(0).y, 150.0 * (c.listed + 1) + 750);
  }
}

/// Where each of towns 1 to 19 is labelled: the name's corner, its wrap width, the
/// temperature's y and the small icon's x (the icon stands 2 below the name's top).
struct Label {
  int town;
  double x, y, nameWrap, temperatureY, iconX;
};
// The temperature stands 12 below the name's top, except for towns 11, 13 and 14, where it is 25,
// 23 and 25 below. The icon has no fixed offset in x: it is 30 left of the name for town 1 and 95
// right of it for town 2, so each place is written out.
const Label kLabels[] = {
    {1, 385, 550, 150, 562, 355},  {2, 240, 590, 150, 602, 335},  {3, 275, 665, 150, 677, 380},
    {4, 295, 640, 150, 652, 415},  {5, 380, 600, 150, 612, 440},  {6, 300, 480, 150, 492, 270},
    {7, 135, 505, 100, 517, 215},  {8, 310, 400, 150, 412, 280},  {9, 275, 320, 150, 332, 245},
    {10, 240, 285, 150, 297, 210}, {11, 115, 295, 60, 320, 165},  {12, 110, 240, 150, 252, 85},
    {13, 40, 260, 100, 283, 15},   {14, 50, 300, 80, 325, 25},    {15, 45, 345, 150, 357, 115},
    {16, 150, 265, 150, 277, 120}, {17, 280, 445, 200, 457, 250}, {18, 275, 615, 150, 627, 350},
    {19, 365, 575, 200, 587, 425},
};

// Labels are looked up by their exact corner, so a label that moved by one unit fails as a missing
// text before its font or wrap is compared.
TEST(MapMode, LabelPlaces) {
  WeatherRig r;
  // Index 5k - 2 holds the town's code: town 1 is at 3, town 10 at 48. The codes run from "0" to
  // "9", so neighbouring towns get different icons and a mix-up between them shows.
  for (int k = 1; k <= 19; ++k) r.model.arrayclima[5 * k - 2] = std::to_string(k % 10);
  const auto ops = showMap(r, 1);
  for (const Label& c : kLabels) {
    SCOPED_TRACE(c.town);
    const auto name = textAt(ops, c.x, c.y);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text, "Pueblo " + std::to_string(c.town));
    EXPECT_EQ(name->color, kBlack);
    EXPECT_EQ(name->font, FontId::font4);
    EXPECT_EQ(name->wrap, c.nameWrap);
    EXPECT_EQ(name->step, 12);
    const auto temperature = textAt(ops, c.x, c.temperatureY);
    ASSERT_TRUE(temperature);
    EXPECT_EQ(temperature->text, std::to_string(2 * c.town) + " °C");
    EXPECT_EQ(temperature->color, kRed);
    EXPECT_EQ(temperature->font, FontId::font4);
    EXPECT_EQ(temperature->wrap, 150);
    EXPECT_EQ(temperature->step, 12);
    // Codes repeat every ten towns, so look for this town's icon at its place.
    const std::string icon = "m" + std::to_string(c.town % 10);
    const auto drawn = images(ops, icon);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(),
                        Drawn{icon, 0, c.iconX, c.y + 2, "txclima_costructor"}),
              drawn.end());
  }
}

// Town 7 uses entries 31 to 35, with its temperature at 32. Its name and temperature are still
// drawn as text ops, but no image may stand at (215, 507), its icon's place. With despliega 0 no
// list block is drawn.
TEST(MapMode, TownLeftOutOfTheFeedIsStillLabelled) {
  WeatherRig r;
  // What the parse stores for a town without keys: empty texts, the bare degree suffix.
  for (int i = 1; i <= 5; ++i) r.model.arrayclima[5 * 7 - 5 + i] = "";
  r.model.arrayclima[5 * 7 - 3] = " °C";
  const auto ops = showMap(r, 0);
  const auto name = textAt(ops, 135, 505);
  ASSERT_TRUE(name);
  EXPECT_EQ(name->text, "");
  EXPECT_EQ(name->color, kBlack);
  const auto temperature = textAt(ops, 135, 517);
  ASSERT_TRUE(temperature);
  EXPECT_EQ(temperature->text, " °C");
  EXPECT_EQ(temperature->color, kRed);
  for (const Drawn& d : test::allImages(ops)) EXPECT_FALSE(d.x == 215 && d.y == 507) << d.name;
}

TEST(MapMode, MapUnderEverythingThenHeaderRegionDateUvAndStrip) {
  WeatherRig r;
  r.model.aa = 1;
  const auto ops = showMap(r, 2);
  const auto all = test::allImages(ops);
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front(), (Drawn{"mapa", 0, 10, 240, "mapa_region"}));
  EXPECT_EQ(images(ops, "mapa").size(), 1u);
  // The rig has put a c1 image in the bank, so its absence here comes from map mode and not from a
  // missing picture.
  EXPECT_TRUE(images(ops, "c1").empty());
  // Together with the check on the first image, this proves that the map is the very first op,
  // with no text or line before it.
  ASSERT_TRUE(std::holds_alternative<ImageOp>(ops.front()));

  const auto title = test::textOp(ops, "Temperatura por poblaciones");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->y, 150);
  // The title has 27 characters of 10 units, so it is 270 wide and starts at 105.
  EXPECT_EQ(title->x, (480 - 270) / 2);
  EXPECT_EQ(test::lineYs(ops), (std::vector<double>{190, 800, 805}));
  EXPECT_TRUE(test::textOp(ops, "Pronosticos para el dia de Hoy"));
  for (auto [y, text] : {std::pair{238.0, "Tarvik"}, std::pair{255.0, "5/Marzo/2026"}}) {
    const auto t = textAt(ops, 250, y);
    ASSERT_TRUE(t) << text;
    EXPECT_EQ(t->text, text);
    EXPECT_EQ(t->font, FontId::font5);
    EXPECT_EQ(t->color, kWhite);
  }
  // Today's UV picture on the map, the strip at 700 with its labels at 760, then the list.
  const auto uv = images(ops, "s1_64");
  // One picture on the map, five in the strip and one for each of the two listed towns. The map's
  // picture has frame 3 from sol 7, and the first slot has frame 1 from aa 1.
  ASSERT_EQ(uv.size(), 1u + 5 + 2);
  EXPECT_EQ(uv[0], (Drawn{"s1_64", 3, 90, 620, "txclima_costructor"}));
  EXPECT_EQ(uv[1], (Drawn{"s1_64", 1, 30, 700, "txclima_costructor"}));
  EXPECT_EQ(uv[6].y, 930);
  EXPECT_TRUE(textAt(ops, 10, 760));
}

// With sol at -1 neither the map nor the four listed towns draw a UV picture, so the five strip
// pictures must be the only ones. They keep frame 0 from their own hourly values of 0.
TEST(MapMode, SolWithoutBandStripStillByItsOwnValues) {
  WeatherRig r;
  r.model.sol = -1;
  const auto uv = images(showMap(r, 4), "s1_64");
  std::vector<Drawn> strip;
  for (double x : {30, 135, 230, 325, 420}) strip.push_back({"s1_64", 0, x, 700, "txclima_costructor"});
  EXPECT_EQ(uv, strip);
}

TEST(MapMode, DrawsEveryStepInOrder) {
  WeatherRig r;
  // The hourly values 1, 3, 6, 8 and 11 fall in five different bands and give frames 1 to 5, so
  // two swapped hours would change the sequence.
  r.model.aa = 1;
  r.model.b = 3;
  r.model.c = 6;
  r.model.d = 8;
  r.model.e = 11;
  for (int k = 1; k <= 19; ++k) r.model.arrayclima[5 * k - 2] = std::to_string(k % 10);
  const auto ops = showMap(r, 1);
  using test::centred;
  using test::image;
  using test::separator;
  using test::text;
  std::vector<std::string> want = {
      image("mapa", 0, 10, 240),
      centred(FontId::font1, kWhite, "Tarvik", 120),
      centred(FontId::font1, kWhite, "Temperatura por poblaciones", 150),
      separator(190),
      centred(FontId::font1, kWhite, "5 de Marzo de 2026", 200),
      separator(800),
      separator(805),
      centred(FontId::font1, kWhite, "Pronosticos para el dia de Hoy", 830),
      text(FontId::font5, kWhite, "Tarvik", 250, 238),
      text(FontId::font5, kWhite, "5/Marzo/2026", 250, 255),
  };
  // Each town's name, temperature and icon are drawn together before the next town starts, so the
  // loop must push them in that order.
  for (const Label& l : kLabels) {
    want.push_back(text(FontId::font4, kBlack, "Pueblo " + std::to_string(l.town), l.x, l.y,
                        l.nameWrap, 12));
    want.push_back(text(FontId::font4, kRed, std::to_string(2 * l.town) + " °C", l.x,
                        l.temperatureY, 150, 12));
    want.push_back(image("m" + std::to_string(l.town % 10), 0, l.iconX, l.y + 2));
  }
  // The map's UV picture comes after the last town label and before the strip. Its frame 3 follows
  // from the rig's sol of 7.
  want.push_back(image("s1_64", 3, 90, 620));
  struct Slot {
    int frame;
    double imageX, labelX;
    const char* label;
  };
  for (const Slot& s : {Slot{1, 30, 10, "8 Horas"}, Slot{2, 135, 100, "11 Horas"},
                        Slot{3, 230, 195, "13 Horas"}, Slot{4, 325, 290, "14 Horas"},
                        Slot{5, 420, 385, "17 Horas"}}) {
    want.push_back(image("s1_64", s.frame, s.imageX, 700));
    want.push_back(text(FontId::font2, kWhite, s.label, s.labelX, 760));
  }
  // Town 1 has code "1"; in map mode its list block draws the same pieces as in list mode.
  for (const std::string& op :
       {image("b3", 0, 1, 900), text(FontId::font2, kWhite, "Pueblo 1 Norte", 20, 910),
        text(FontId::font2, kWhite, "2 °C", 20, 930),
        text(FontId::font2, kWhite, "Cielo: Despejado", 20, 950), image("e1", 0, 390, 930),
        image("s1_64", 3, 350, 930), text(FontId::font2, kWhite, "UV 1", 20, 970),
        text(FontId::font2, kWhite, "FPS 1", 20, 990), image("h5", 0, 78, 1050)})
    want.push_back(op);
  // The comparison covers the full list, so an extra, missing or reordered op fails even where the
  // position checks would pass.
  EXPECT_EQ(test::sequence(ops), want);
}

}  // namespace
}  // namespace tc
