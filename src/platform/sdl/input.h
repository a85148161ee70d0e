#pragma once
#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/runtime.h"

namespace tc {

/// What one SDL event means to the app.
struct SdlInput {
  bool quit = false;                ///< the window was closed
  std::optional<InputEvent> event;  ///< pointer, wheel, Back, Return or a scroll key, in logical units
};

/// Backspace, Escape and the Android back key: the Back key of the app.
bool isBackKey(const SDL_Keysym& key);
/// Return and the keypad's Enter: they close an open dialog.
bool isConfirmKey(const SDL_Keysym& key);
/// Ctrl+Q and Ctrl+W: end the app, as closing the window does.
bool isQuitKey(const SDL_Keysym& key);

/// Translates an SDL event into the runtime's input. Mouse coordinates arrive in logical
/// units already (the renderer's logical size maps them); touch coordinates arrive as
/// fractions of the logical screen. A touch is taken once: the mouse events SDL makes up
/// from it are skipped. A held key does not press Back again, but a held scroll key repeats.
SdlInput translateEvent(const SDL_Event& e);

/// Takes every pending SDL event and appends the app's input to `input`. True when the user
/// asked to quit. The one place that reads SDL's events.
bool pollInput(std::vector<InputEvent>& input);

}  // namespace tc
