#pragma once
#include "feed/app_state.h"
#include "platform/runtime.h"

namespace tc {

/// creasolmaforo, the drawing element of the UV screen Solmaforo.
Element makeCreasolmaforo(const AppState& state);
/// The model's five-hour UV strip at content y `sy`. Leaves font2 and white in force.
void scriptSolmaforo(App& app, const ContentModel& m, double sy);

}  // namespace tc
