#pragma once
#include <string>

#include "platform/runtime.h"

namespace tc {

/// The app's art image `art`; null when it could not be built. A name that the art does not
/// have stops the app, as an unknown screen does: the mistake is in the app's own tables.
ImagePtr artImage(App& app, const std::string& art);

/// An element named `name` that shows the art image `art` as its own image, resolved once,
/// as it is made.
Element artElement(App& app, std::string name, const std::string& art);

/// A handler that goes to `screen`.
Handler goToScreen(ScreenId screen);

}  // namespace tc
