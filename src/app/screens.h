#pragma once
#include <optional>
#include <string>
#include <vector>

#include "feed/app_state.h"
#include "platform/runtime.h"

namespace tc {

/// What the screen table says of a screen besides how its elements are built.
struct ScreenFacts {
  const char* name;
  bool start;    ///< a start screen: entered only as the app starts, in the table's order
  bool scrolls;  ///< a long screen, with scroll controls
};

/// The app's eleven screens in their screen order: the start screens first (inicio, then
/// precarga), then Menu, the first screen after them, and the sections.
const std::vector<ScreenFacts>& screenTable();

/// The screens after the start screens, in screen order: those --start takes and the
/// preview shows. Entering a start screen again would start over.
std::vector<std::string> laterScreens();

/// Whether the screen called `name` is a long one, with scroll controls.
bool screenScrolls(const std::string& name);

/// What the screens are built for.
struct ScreenWiring {
  std::string serverUrl;  ///< the publisher's server, where the feed is fetched from
  AppState& state;        ///< the app-wide content, which outlives the App
  /// The screen that precarga moves on to; the first screen after the start screens when
  /// unset. A name not among laterScreens() stops the app.
  std::optional<std::string> afterStart = std::nullopt;
};

/// The screens of screenTable() with their elements, for the App.
std::vector<ScreenDef> tarvikScreens(const ScreenWiring& wiring);

}  // namespace tc
