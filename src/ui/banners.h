#pragma once
#include <vector>

#include "feed/app_state.h"
#include "platform/runtime.h"

namespace tc {

/// baner1, the menu's top banner, pinned at the view top. When the feed's control is 1 it
/// shows the bank's ban1 once that picture has arrived, and its own image until then.
Element makeBaner1(App& app, const AppState& state);

/// baner_return2, the section screens' top banner: as baner1, and a hold on it or the Back
/// key leads to `menu`. Carries the hover tint.
Element makeBanerReturn2(App& app, const AppState& state, ScreenId menu);

/// The ribbon cinta (view top + 768) and over it the bottom bar at view top + 776: logo2,
/// play, face, youtube and tweet open social1 to social5 in every frame of a hold, pinter
/// ends the app on a hold. logo2 shows the bank's ban2 as baner1 shows ban1.
std::vector<Element> bottomBar(App& app, const AppState& state);

}  // namespace tc
