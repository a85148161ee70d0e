#pragma once
#include "feed/app_state.h"
#include "platform/runtime.h"

namespace tc {

/// txclima_costructor, the drawing element of clima_hoy.
Element makeTxclimaCostructor(AppState& state);

}  // namespace tc
