#include "platform/link.h"

#include "platform/url.h"

namespace tc {

std::optional<std::string> safeBrowserLink(std::string_view text) {
  constexpr size_t kMaxLength = 2048;
  std::optional<std::string> link = webLink(text);
  if (!link || link->size() > kMaxLength) return std::nullopt;
  return link;
}

}  // namespace tc
