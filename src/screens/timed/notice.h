#pragma once
#include "feed/app_state.h"
#include "platform/runtime.h"

namespace tc {

/// The notice element aviso: 60 frames after its screen is entered it shows the feed's
/// `novedad` in the message dialog, once per run (the app-wide `bandera`).
Element makeAviso(AppState& state);

}  // namespace tc
