#pragma once
#include "feed/app_state.h"
#include "feed/sky_code.h"
#include "platform/runtime.h"

namespace tc {

/// The forecast list at the foot of clima_hoy: a 150-unit block per town from y 900 down,
/// the towns counted by despliega, then the footer ornament right below the last block.
/// `mode` picks the sky texts of the mode the screen is in.
void drawForecastList(App& app, AppState& state, SkyMode mode);

}  // namespace tc
