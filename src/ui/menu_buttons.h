#pragma once
#include <vector>

#include "platform/runtime.h"

namespace tc {

/// The screens that the menu's buttons lead to.
struct MenuTargets {
  ScreenId climaHoy, satelite, tormenta, noticias, datos, info;  ///< the section buttons
  ScreenId ayuda, solmaforo;                                     ///< help and UV buttons
};

/// The menu's grid of nine buttons below the ticker band, three by three: the six section
/// buttons (press), the help button ayuda and the UV button solmaforo (hold), and salir
/// (release ends the app). All carry the hover tint.
std::vector<Element> menuButtons(App& app, const MenuTargets& to);

/// Top-left corner of the grid cell `cell` (0 to 8, row by row).
double menuCellX(int cell);
double menuCellY(int cell);

}  // namespace tc
