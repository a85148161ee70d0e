#include "platform/url.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace tc {

namespace {

using UrlHandle = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

/// One part of a parsed URL; "" when the URL has none.
std::string part(CURLU* url, CURLUPart which) {
  char* text = nullptr;
  if (curl_url_get(url, which, &text, 0) != CURLUE_OK || !text) return {};
  std::string out = text;
  curl_free(text);
  return out;
}

bool hasPart(CURLU* url, CURLUPart which) {
  char* text = nullptr;
  const bool found = curl_url_get(url, which, &text, 0) == CURLUE_OK;
  // `text` is still null when the part is missing; curl_free accepts that.
  curl_free(text);
  return found;
}

}  // namespace

std::optional<WebUrl> parseWebUrl(const std::string& text) {
  UrlHandle url(curl_url(), curl_url_cleanup);
  // The parse does not hang on what this libcurl can fetch (the page's has no TLS): the
  // scheme is checked below.
  if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
                  CURLUE_OK)
    return std::nullopt;
  WebUrl w;
  w.scheme = part(url.get(), CURLUPART_SCHEME);
  // libcurl reads "https:///x" as the host "x"; a link with an empty authority names none.
  const size_t authority = text.find("://");
  if ((w.scheme != "http" && w.scheme != "https") || authority == std::string::npos ||
      text.compare(authority + 3, 1, "/") == 0)
    return std::nullopt;
  w.user = part(url.get(), CURLUPART_USER);
  w.host = part(url.get(), CURLUPART_HOST);
  if (w.host.size() >= 2 && w.host.front() == '[') w.host = w.host.substr(1, w.host.size() - 2);
  const std::string port = part(url.get(), CURLUPART_PORT);
  w.port = port.empty() ? 0 : std::stoi(port);  // libcurl has checked it is at most 65535
  w.hasQuery = hasPart(url.get(), CURLUPART_QUERY);
  w.hasFragment = hasPart(url.get(), CURLUPART_FRAGMENT);
  if (w.host.empty() || (!port.empty() && w.port == 0)) return std::nullopt;
  return w;
}

std::string originOf(const WebUrl& url) {
  const int standard = url.https() ? 443 : 80;
  const bool ipv6 = url.host.find(':') != std::string::npos;
  std::string host = url.host;
  // std::transform, not its ranges form, which the page's C++ library lacks.
  std::transform(host.begin(), host.end(), host.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
  std::string out = url.scheme + "://" + (ipv6 ? "[" + host + "]" : host);
  if (url.port != 0 && url.port != standard) out += ":" + std::to_string(url.port);
  return out;
}

bool isServerUrl(const std::string& text) {
  const std::optional<WebUrl> w = parseWebUrl(text);
  return w && w->user.empty() && text.find_first_of("?#") == std::string::npos;
}

std::optional<WebLink> webLink(std::string_view text) {
  constexpr std::string_view kBlanks = " \t";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) return std::nullopt;
    // A '%' passes unchanged, so existing escapes are not encoded twice. A space becomes %20, and
    // each byte of a UTF-8 character gets its own escape: C3 A9 becomes %C3%A9.
    if (c == ' ' || c >= 0x80) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  std::optional<WebUrl> parts = parseWebUrl(out);
  if (!parts) return std::nullopt;
  return WebLink{std::move(out), std::move(*parts)};
}

}  // namespace tc
