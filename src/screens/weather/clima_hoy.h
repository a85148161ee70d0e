#pragma once
#include "platform/runtime.h"

namespace tc {

/// txclima_costructor, the drawing element of clima_hoy.
Element makeTxclimaCostructor();

}  // namespace tc
