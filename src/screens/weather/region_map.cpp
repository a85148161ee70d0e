/*
 * Supplies the map picture of the region and writes the towns' names, temperatures and sky icons
 * at fixed places from a table. The picture is an element of its own, which has to lie under the
 * element that draws the labels, or it would cover them.
 */
#include "screens/weather/region_map.h"

#include <array>
#include <cassert>

#include "feed/app_state.h"
#include "feed/sky_code.h"

namespace tc {

namespace {

// Rows are found by position, town 1 first, so inserting or moving a row shifts the labels of
// other towns.
constexpr std::array<TownLabel, kMappedTowns> kTownLabels = {{
    {385, 550, 150, 12, -30},  // 1
    {240, 590, 150, 12, 95},   // 2
    {275, 665, 150, 12, 105},  // 3
    {295, 640, 150, 12, 120},  // 4
    {380, 600, 150, 12, 60},   // 5
    {300, 480, 150, 12, -30},  // 6
    {135, 505, 100, 12, 80},   // 7
    {310, 400, 150, 12, -30},  // 8
    {275, 320, 150, 12, -30},  // 9
    {240, 285, 150, 12, -30},  // 10
    {115, 295, 60, 25, 50},    // 11
    {110, 240, 150, 12, -25},  // 12
    {40, 260, 100, 23, -25},   // 13
    {50, 300, 80, 25, -25},    // 14
    {45, 345, 150, 12, 70},    // 15
    {150, 265, 150, 12, -30},  // 16
    {280, 445, 200, 12, -30},  // 17
    {275, 615, 150, 12, 75},   // 18
    {365, 575, 200, 12, 60},   // 19
}};

constexpr double kLabelStep = 12;
constexpr double kTemperatureWrap = 150;

void drawTownLabel(App& app, const ContentModel& m, const SkyIcons& icons, int town) {
  const TownLabel& at = townLabel(town);
  Canvas& c = app.canvas();
  c.setColor(kBlack);
  c.textWrapped(at.x, at.y, m.townName(town), {at.nameWrap, kLabelStep});
  c.setColor(kRed);
  // The drop comes from the town's row, not from the wrapped height of the name, so a name that
  // breaks into more lines needs a larger value there.
  c.textWrapped(at.x, at.y + at.temperatureDy, m.townTemperature(town),
                {kTemperatureWrap, kLabelStep});
  if (const auto sky = findSkyCode(m.townSky(town)))
    c.image(icons.of(*sky), 0, at.x + at.iconDx, at.y + 2);
}

}  // namespace

const TownLabel& townLabel(int town) {
  assert(town >= 1 && town <= kMappedTowns);
  return kTownLabels[town - 1];
}

Element makeRegionMapView(App& app) {
  Element e;
  e.name = "mapa_region";
  e.x = 10;
  e.y = 240;
  e.image = artImage(app, "mapa");
  return e;
}

void drawTownLabels(App& app, const ContentModel& m, const SkyIcons& icons) {
  app.canvas().setFont(FontId::font4);
  // With despliega below 1, or not a number, town 1 is left out; the other towns are labelled
  // whatever its value.
  const int first = m.despliega >= 1 ? 1 : 2;
  for (int town = first; town <= kMappedTowns; ++town) drawTownLabel(app, m, icons, town);
}

}  // namespace tc
