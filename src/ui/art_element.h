#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "feed/sky_code.h"
#include "platform/runtime.h"

namespace tc {

/// The app's art image `art`; null when it could not be built. A name that the art does not
/// have stops the app, as an unknown screen does: the mistake is in the app's own tables.
ImagePtr artImage(App& app, const std::string& art);
/// The same, from the art `all`.
ImagePtr artImage(const Art& all, const std::string& art);

/// An element named `name` that shows the art image `art` as its own image, resolved once,
/// as it is made.
Element artElement(App& app, std::string name, const std::string& art);

/// One icon of every sky code, its large or its small one, resolved once, as the element that
/// draws them is made: no frame looks an icon up by name.
class SkyIcons {
 public:
  SkyIcons() = default;
  SkyIcons(App& app, std::string_view SkyCode::*icon);
  /// The icon of `sky`, a row of skyCodes().
  const ImagePtr& of(const SkyCode& sky) const;

 private:
  std::vector<ImagePtr> icons_;  ///< in the order of skyCodes()
};

/// A handler that goes to `screen`.
Handler goToScreen(ScreenId screen);

}  // namespace tc
