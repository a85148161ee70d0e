/*
 * Answers from local state alone: the offline flag first, then the server's host, and the
 * interface list only when that host is not loopback. Nothing is cached, so a change of interfaces
 * shows at the next call.
 */
#include "platform/net/network.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/url.h"

namespace tc {
namespace {

bool isLoopbackHost(std::string host) {
  std::transform(host.begin(), host.end(), host.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  if (host == "localhost" || host.ends_with(".localhost")) return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

/// Whether an interface other than loopback is up and has an address.
bool hasUsableInterface() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
    // An interface can be listed without an address, so ifa_addr is tested before its family is
    // read.
    const bool addressed =
        i->ifa_addr && (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6);
    found = addressed && (i->ifa_flags & IFF_UP) && !(i->ifa_flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return found;
}

}  // namespace

NetworkStatus::NetworkStatus(std::string serverUrl, bool forcedOffline)
    : serverUrl_(std::move(serverUrl)), forcedOffline_(forcedOffline) {}

bool NetworkStatus::available() const {
  if (forcedOffline_) return false;
  const std::optional<WebUrl> url = parseWebUrl(serverUrl_);
  return (url && isLoopbackHost(url->host)) || hasUsableInterface();
}

}  // namespace tc
