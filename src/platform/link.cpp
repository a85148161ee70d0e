/*
 * Passes on webLink's cleaned text, and measures that form, not the input, against kMaxLinkBytes.
 */
#include "platform/link.h"

#include "platform/budgets.h"
#include "platform/url.h"

namespace tc {

std::optional<std::string> safeBrowserLink(std::string_view text) {
  std::optional<WebLink> link = webLink(text);
  if (!link || link->text.size() > kMaxLinkBytes) return std::nullopt;
  return std::move(link->text);
}

}  // namespace tc
