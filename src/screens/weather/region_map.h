#pragma once
#include <string>

#include "feed/content_model.h"
#include "platform/runtime.h"
#include "ui/art_element.h"

namespace tc {

/// Where a town stands on the region map: the name's top-left corner, the width its name
/// wraps at, how far below the name the temperature stands and how far right of the name
/// the small sky icon stands.
struct TownLabel {
  double x, y;
  double nameWrap;
  double temperatureDy;
  double iconDx;
};

/// The places of towns 1 to 19 on the map picture; town 20 has none.
inline constexpr int kMappedTowns = 19;
const TownLabel& townLabel(int town);

/// The region map view `mapa_region` at (10, 240), drawn as its own image. The element that
/// labels it places it under itself (App::addUnder).
Element makeRegionMapView(App& app);
/// The town labels in font4: names in black, temperatures in red, small sky icons (`icons`).
/// Town 1 only when despliega is 1 or more; towns 2 to 19 always, even when the feed left
/// them out.
void drawTownLabels(App& app, const ContentModel& m, const SkyIcons& icons);

}  // namespace tc
