#pragma once
#include "feed/content_model.h"
#include "feed/image_bank.h"

namespace tc {

/// The app-wide state: alive for the whole run, reached through App::state().
struct AppState {
  ContentModel model;
  ImageBank bank;
  double pasos = 0;  ///< town shown by the weather ticker; 0: none yet
  double pon = 0;    ///< advert number of the banner rotation
  int bandera = 0;   ///< 1 once the notice has been shown in this run
  double sy = 0;     ///< content y of the five-hour UV strip

  /// Town k's name and the feed's nick, as the forecast list and the ticker head a town
  /// ("Costa Norte"): made again only when either text changed, not in every frame.
  const std::string& townTitle(int k);

 private:
  std::array<std::string, ContentModel::kTowns + 1> titles_;
};

}  // namespace tc
