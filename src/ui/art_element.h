#pragma once
#include <string>

#include "platform/runtime.h"

namespace tc {

/// The app's art image `art`, or nullptr when the app has no art of that name.
ImagePtr artImage(App& app, const std::string& art);

/// An element named `name` that shows the art image `art` as its own image.
Element artElement(App& app, std::string name, const std::string& art);

/// A handler that goes to `screen`.
Handler goToScreen(ScreenId screen);

}  // namespace tc
