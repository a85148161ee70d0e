#pragma once
#include "feed/app_state.h"
#include "platform/runtime.h"

namespace tc {

/// tx_lenguaje_array, the drawing element of notisias_semanales2: every frame the header,
/// the 110 lines of the magazine through their markup and the footer ornament.
Element makeTxLenguajeArray(const AppState& state);

}  // namespace tc
