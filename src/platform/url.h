#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tc {

/// The parts of an absolute http or https URL, as libcurl's URL API reads it. The one place
/// where the app takes a URL apart: the --server option, the links of the feed (pictures and
/// the browser) and the network check all read URLs through it.
struct WebUrl {
  std::string scheme;  ///< "http" or "https", in lower case
  std::string user;    ///< "" when the URL names none
  std::string host;    ///< never empty; an IPv6 address without its brackets
  int port = 0;        ///< 0 when the URL gives none
  bool hasQuery = false;
  bool hasFragment = false;
  bool https() const { return scheme == "https"; }
};

/// `text` as an absolute http or https URL with a host, or nothing (another scheme, no host,
/// a port outside 1 to 65535, blanks or control characters).
std::optional<WebUrl> parseWebUrl(const std::string& text);

/// The origin of `url` as a browser writes it: scheme, host in lower case and a port other
/// than the scheme's own ("http://127.0.0.1:8080", "https://example.org").
std::string originOf(const WebUrl& url);

/// Whether `text` can be the publisher's server (--server, the settings file): an http or https
/// URL with a host and at most a port and a path, since the feed's path goes after it, and a
/// user name would show in every line about a request.
bool isServerUrl(const std::string& text);
/// What a server URL must be, for the line that refuses one.
inline constexpr const char* kServerUrlRule =
    "an http or https URL with a host, an optional port from 1 to 65535 and path, and no "
    "user, ?query or #fragment";

/// A link of the feed as the app asks for it or hands it to the browser, and its parts.
struct WebLink {
  std::string text;
  WebUrl parts;
};

/// A link of the feed as the app asks for it or hands it to the browser: the blanks around it
/// dropped (publishers leave them at the end of a line), blanks and bytes outside ASCII inside
/// it percent-encoded. Nothing when what is left is not an http or https URL with a host, or
/// holds a control character.
std::optional<WebLink> webLink(std::string_view text);

}  // namespace tc
