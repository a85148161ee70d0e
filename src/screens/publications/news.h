#pragma once
#include "platform/runtime.h"

namespace tc {

/// tx_lenguaje_array, the drawing element of notisias_semanales2.
Element makeTxLenguajeArray();

}  // namespace tc
