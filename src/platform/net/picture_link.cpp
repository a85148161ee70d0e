/*
 * Tells whether a link can be downloaded by letting libcurl parse it and then looking at the
 * scheme found.
 */
#include "platform/net/picture_link.h"

#include <curl/curl.h>

#include <memory>
#include <string_view>

#include "platform/net/transfer.h"

namespace tc {

bool loaderTakesLink(const std::string& link) {
  initCurl();
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
  // The flags libcurl itself parses a transfer's URL with.
  if (!url || curl_url_set(url.get(), CURLUPART_URL, link.c_str(),
                           CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return false;
  char* scheme = nullptr;
  if (curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return false;
  const std::string_view s = scheme;
  // The parse also accepts schemes that libcurl does not support, so this test refuses them. It
  // must precede curl_free(), because s points into that string.
  const bool web = s == "http" || s == "https";
  curl_free(scheme);
  return web;
}

}  // namespace tc
