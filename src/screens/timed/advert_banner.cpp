#include "screens/timed/advert_banner.h"

#include <cmath>
#include <string>

#include "feed/app_state.h"
#include "ui/art_element.h"

namespace tc {

namespace {

constexpr int kAdverts = 5;
constexpr double kRotation = 6;  ///< the `active` that rotates through all the adverts

struct BannerState {
  int check = 0;  ///< 1 once this visit's fixed advert was chosen
};

/// Shows bank advert p<n> when n is 1 to 5. A bank without that handle (the loads were never
/// started) leaves the banner on its own image rather than an empty gap at the bottom.
void showAdvert(Element& self, App& app, double n) {
  if (n < 1 || n > kAdverts || n != std::floor(n)) return;
  if (ImagePtr img = app.state().bank.get("p" + std::to_string(static_cast<int>(n))))
    self.image = img;
}

}  // namespace

Element makeBanerPublicidad() {
  Element e;
  e.name = "baner_publicidad";
  e.pin = Pin{0, 768};
  e.hold(BannerState{});
  e.onCreate = [](Element& self, App& app) {
    self.image = artImage(app, "baner_publicidad");
    app.state().pon = 0;
    self.held<BannerState>().check = 0;
    self.armTimer(seconds(1));
  };
  e.onTimer = [](Element& self, App& app) {
    self.armTimer(seconds(4));
    double& pon = app.state().pon;
    pon += 1;
    if (pon > kAdverts) pon = 1;
  };
  e.onUpdate = [](Element& self, App& app) {
    const double active = app.state().model.active;
    int& check = self.held<BannerState>().check;
    if (active == kRotation) showAdvert(self, app, app.state().pon);
    if (active > 0 && active < kRotation && check == 0) {
      showAdvert(self, app, active);
      check = 1;
    }
  };
  return e;
}

}  // namespace tc
