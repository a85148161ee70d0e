#pragma once
#include "platform/runtime.h"

namespace tc {

/// The gallery elements of satelite, tormenta, datos and info.
Element makeTxImagensatelite();
Element makeTxtimagentormenta();
Element makeTxtdatos();
Element makeTxtinfo();

}  // namespace tc
