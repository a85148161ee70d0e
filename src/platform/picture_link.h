#pragma once
#include <optional>
#include <string>

#include "platform/url.h"

namespace tc {

/// The URL that the picture loader asks for `link`: the link as webLink cleans it (blanks at
/// its ends dropped, blanks inside percent-encoded), taken as http when it names no scheme,
/// as libcurl takes such a link. Nothing for empty links, control characters and other
/// schemes than http and https.
std::optional<WebLink> pictureUrl(const std::string& link);

/// Whether the picture loader starts a download for `link`.
bool loaderTakesLink(const std::string& link);

}  // namespace tc
