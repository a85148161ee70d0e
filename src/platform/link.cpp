#include "platform/link.h"

#include <cctype>
#include <cstdio>

#include "platform/budgets.h"

namespace tc {

namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

std::optional<std::string> safeBrowserLink(std::string_view text) {
  if (text.empty() || text.size() > kMaxLinkBytes) return std::nullopt;
  size_t hostStart;
  if (startsWithNoCase(text, "http://"))
    hostStart = 7;
  else if (startsWithNoCase(text, "https://"))
    hostStart = 8;
  else
    return std::nullopt;
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) return std::nullopt;
    if (c == ' ' || c >= 0x80) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  // The host runs up to the first "/", "?" or "#" and must hold something besides userinfo.
  const size_t hostEnd = out.find_first_of("/?#", hostStart);
  std::string_view authority = std::string_view(out).substr(
      hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
  const size_t at = authority.rfind('@');
  std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
  if (host.empty() || host.front() == ':') return std::nullopt;
  return out;
}

}  // namespace tc
