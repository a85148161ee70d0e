#include "platform/link.h"

#include "platform/url.h"

namespace tc {

std::optional<std::string> safeBrowserLink(std::string_view text) {
  constexpr size_t kMaxLength = 2048;
  std::optional<WebLink> link = webLink(text);
  if (!link || link->text.size() > kMaxLength) return std::nullopt;
  return std::move(link->text);
}

}  // namespace tc
