#pragma once
#include <string>
#include <vector>

#include "platform/runtime.h"

namespace tc {

/// The app's eleven screens in their screen order, inicio first. `serverUrl` is the base URL
/// of the publisher's server, where the feed is fetched from.
std::vector<ScreenDef> tarvikScreens(const std::string& serverUrl);

}  // namespace tc
