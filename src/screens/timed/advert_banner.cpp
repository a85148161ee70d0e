#include "screens/timed/advert_banner.h"

#include <cmath>
#include <string>

#include "feed/app_state.h"
#include "ui/art_element.h"

namespace tc {

namespace {

constexpr int kAdverts = 5;
constexpr double kRotation = 6;  ///< the `active` that rotates through all the adverts

/// Shows bank advert p<n> when n is 1 to 5. A bank without that handle (the loads were never
/// started) leaves the banner on its own image rather than an empty gap at the bottom.
void showAdvert(Element& self, const ImageBank& bank, double n) {
  if (n < 1 || n > kAdverts || n != std::floor(n)) return;
  if (ImagePtr img = bank.get("p" + std::to_string(static_cast<int>(n)))) self.image = img;
}

}  // namespace

Element makeBanerPublicidad(const AppState& state) {
  Element e;
  e.name = "baner_publicidad";
  e.pin = Pin{0, 768};
  e.hold(BannerState{});
  e.onCreate = [](Element& self, App& app) {
    self.image = artImage(app, "baner_publicidad");
    self.armTimer(seconds(1));
  };
  e.onTimer = [](Element& self, App&) {
    self.armTimer(seconds(4));
    double& pon = self.held<BannerState>().pon;
    pon += 1;
    if (pon > kAdverts) pon = 1;
  };
  e.onUpdate = [&state](Element& self, App&) {
    const double active = state.model.active;
    BannerState& banner = self.held<BannerState>();
    if (active == kRotation) showAdvert(self, state.bank, banner.pon);
    if (active > 0 && active < kRotation && banner.check == 0) {
      showAdvert(self, state.bank, active);
      banner.check = 1;
    }
  };
  return e;
}

}  // namespace tc
