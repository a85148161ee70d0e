#include "platform/picture_link.h"

namespace tc {

std::optional<WebLink> pictureUrl(const std::string& link) {
  if (std::optional<WebLink> url = webLink(link)) return url;
  // A link without a scheme is taken as http, as libcurl takes it for a transfer.
  if (link.find("://") == std::string::npos) return webLink("http://" + link);
  return std::nullopt;
}

bool loaderTakesLink(const std::string& link) { return pictureUrl(link).has_value(); }

}  // namespace tc
