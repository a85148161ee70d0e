#pragma once
#include "feed/app_state.h"
#include "platform/runtime.h"

namespace tc {

/// The gallery elements of satelite, tormenta, datos and info: on entry each stacks its
/// section's image views in one column under the content header; every frame it draws the
/// header, the captions above the images and the footer ornament below the last one.
Element makeTxImagensatelite(AppState& state);
Element makeTxtimagentormenta(AppState& state);
Element makeTxtdatos(AppState& state);
Element makeTxtinfo(AppState& state);

}  // namespace tc
