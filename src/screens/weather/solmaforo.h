#pragma once
#include "platform/runtime.h"

namespace tc {

/// creasolmaforo, the drawing element of the UV screen Solmaforo.
Element makeCreasolmaforo();
/// The five-hour UV strip at content y `sy`. Leaves font2 and white in force.
void scriptSolmaforo(App& app, double sy);

}  // namespace tc
