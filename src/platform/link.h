#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tc {

/// The form in which a link from the feed may be handed to the system's browser, or nothing.
/// Only http and https links with a host are accepted, at most 2 KiB long and free of control
/// characters; blanks and non-ASCII bytes are percent-encoded. Anything else (empty links,
/// javascript:, file:, custom schemes) is refused, because the browser opener would hand local
/// files and other schemes to other programs.
std::optional<std::string> safeBrowserLink(std::string_view text);

}  // namespace tc
