#pragma once
#include "feed/content_model.h"
#include "feed/image_bank.h"

namespace tc {

/// The app-wide state: alive for the whole run, made by the host and captured by the
/// elements that show or change it as the screens build them.
struct AppState {
  ContentModel model;
  ImageBank bank;
  int bandera = 0;  ///< 1 once the notice has been shown in this run

  /// Town k's name and the feed's nick, as the forecast list and the ticker head a town
  /// ("Costa Norte"): made again only when either text changed, not in every frame.
  const std::string& townTitle(int k);

 private:
  std::array<std::string, ContentModel::kTowns + 1> titles_;
};

}  // namespace tc
