#pragma once
#include "feed/app_state.h"
#include "platform/runtime.h"
#include "ui/art_element.h"

namespace tc {

/// What the ticker holds (Element::held): the town it shows, from 0 (none) on every entry,
/// the large sky icons, resolved as it is made, and the layouts of the towns' titles.
struct TickerState {
  double pasos = 0;
  SkyIcons icons;
  ModelLayouts titles{ContentModel::kTowns + 1};
};

/// The weather ticker Letrero_clima_texto of the menu: one town at a time, town 1 a second
/// after entry, then the next every 4 seconds up to `despliega`, then town 1 again.
Element makeLetreroClimaTexto(AppState& state);

}  // namespace tc
