#pragma once
#include "feed/app_state.h"
#include "platform/runtime.h"

namespace tc {

/// creasolmaforo, the drawing element of the UV screen Solmaforo.
Element makeCreasolmaforo(const AppState& state);
/// The model's five-hour UV strip at content y `sy`, with the UV picture `uv` (s1_64). Leaves
/// font2 and white in force.
void scriptSolmaforo(App& app, const ContentModel& m, const ImagePtr& uv, double sy);

}  // namespace tc
