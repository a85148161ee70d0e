#pragma once
#include <string>

namespace tc {

/// Whether the picture loader starts a download for `link`: libcurl parses it as a URL the
/// way a transfer does (a link without a scheme is taken as http) and its scheme is http or
/// https. Empty links, blanks, control characters and other schemes are refused.
bool loaderTakesLink(const std::string& link);

}  // namespace tc
