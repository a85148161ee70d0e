#pragma once
#include "platform/runtime.h"

namespace tc {

/// the weather ticker Letrero_clima_texto of the menu.
Element makeLetreroClimaTexto();

}  // namespace tc
