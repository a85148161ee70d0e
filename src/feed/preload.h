#pragma once
#include <vector>

#include "platform/runtime.h"

namespace tc {

/// Starts the 39 remote image loads into the bank (nothing when offline).
void scripImagenIni(App& app);
/// The elements of precarga: preload_imagenes, which starts the loads and moves on at once.
std::vector<Element> precargaElements();

}  // namespace tc
