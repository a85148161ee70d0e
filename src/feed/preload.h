#pragma once
#include <vector>

#include "feed/app_state.h"
#include "platform/runtime.h"

namespace tc {

/// scrip_imagen_ini: starts the remote image loads into the bank, ban1 and ban2 and then every
/// slot of the image sections in their order (n1-n5, s1-s7, c1-c5, t1-t5, d1-d5, i1-i5,
/// p1-p5), each from the link the model holds now. Offline: no load is started and no handle
/// is set.
void scripImagenIni(App& app, AppState& state);
/// The elements of precarga: preload_imagenes, which starts the loads into `state` and moves
/// on at once to `next`, the first screen after the start screens.
std::vector<Element> precargaElements(AppState& state, ScreenId next);

}  // namespace tc
