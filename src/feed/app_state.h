#pragma once
#include <vector>

#include "feed/content_model.h"
#include "feed/image_bank.h"
#include "platform/draw.h"

namespace tc {

/// The app-wide state: alive for the whole run, made by the host and captured by the
/// elements that show or change it as the screens build them.
struct AppState {
  ContentModel model;
  ImageBank bank;
  int bandera = 0;  ///< 1 once the notice has been shown in this run

  /// Town k's name and the feed's nick, as the forecast list and the ticker head a town
  /// ("Costa Norte"): made again only when another model came in, not in every frame.
  const std::string& townTitle(int k);

 private:
  struct Title {
    unsigned long long model = 0;  ///< the revision it was made from
    std::string text;
  };
  std::array<Title, ContentModel::kTowns + 1> titles_;
};

/// The layouts an element keeps for texts of the content model, in numbered slots: all
/// forgotten when another model comes in, the only time such a text changes.
class ModelLayouts {
 public:
  explicit ModelLayouts(size_t slots) : kept_(slots) {}
  /// The layout kept in `slot` for a text of `model`.
  KeptLayout& of(const ContentModel& model, size_t slot);

 private:
  unsigned long long model_ = 0;
  std::vector<KeptLayout> kept_;
};

}  // namespace tc
