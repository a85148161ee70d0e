#pragma once
#include "feed/app_state.h"
#include "platform/runtime.h"

namespace tc {

/// What the banner holds (Element::held), from 0 on every entry.
struct BannerState {
  double pon = 0;  ///< advert number of the rotation
  int check = 0;   ///< 1 once this visit's fixed advert was chosen
};

/// The advert banner baner_publicidad, pinned 768 units below the view top. The feed's
/// `active` picks one advert (1 to 5) for the whole visit, or (6) a rotation through the
/// bank's p1 to p5, one every 4 seconds after a first second of the banner's own image.
Element makeBanerPublicidad(const AppState& state);

}  // namespace tc
