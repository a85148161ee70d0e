#pragma once
#include "feed/app_state.h"
#include "feed/sky_code.h"
#include "platform/runtime.h"
#include "ui/art_element.h"

namespace tc {

/// The art the forecast list draws, resolved as the element that draws it is made.
struct ForecastArt {
  explicit ForecastArt(App& app);
  ImagePtr block;     ///< b3, behind each town's block
  ImagePtr uv;        ///< s1_64, the UV picture of each block
  ImagePtr ornament;  ///< the footer ornament
  SkyIcons icons;     ///< the large sky icons
};

/// The layouts the forecast list keeps for the model's texts of each town.
struct ForecastTexts {
  ModelLayouts kept{4 * (ContentModel::kTowns + 1)};
};

/// The forecast list at the foot of clima_hoy: a 150-unit block per town from y 900 down,
/// the towns counted by despliega, then the footer ornament right below the last block.
/// `mode` picks the sky texts of the mode the screen is in.
void drawForecastList(App& app, AppState& state, const ForecastArt& art, ForecastTexts& texts,
                      SkyMode mode);

}  // namespace tc
