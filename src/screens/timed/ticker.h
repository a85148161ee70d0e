#pragma once
#include "platform/runtime.h"

namespace tc {

/// The weather ticker Letrero_clima_texto of the menu: one town at a time, town 1 a second
/// after entry, then the next every 4 seconds up to `despliega`, then town 1 again.
Element makeLetreroClimaTexto();

}  // namespace tc
