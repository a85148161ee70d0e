/*
 * Checks that servers on the machine itself count as available, and that the forced-offline
 * argument overrides this for local and remote addresses alike.
 */
#include "platform/net/network.h"

#include <gtest/gtest.h>

namespace tc {
namespace {

TEST(NetworkStatus, LoopbackServersAreReachableUnlessForcedOffline) {
  // Hosts differ in loopback number, letter case, brackets, user part and subdomain, and one runs
  // straight into its query.
  const char* loopback[] = {"http://127.0.0.1:8080",       "http://127.5.6.7/tarvikclima/",
                            "http://localhost:9000/x",     "http://LocalHost",
                            "https://[::1]:8443/",         "http://user@127.0.0.1:80/",
                            "http://127.0.0.1?q=1",        "http://api.localhost/"};
  for (const char* url : loopback) {
    SCOPED_TRACE(url);
    EXPECT_TRUE(NetworkStatus(url, false).available());
    EXPECT_FALSE(NetworkStatus(url, true).available());
  }
  EXPECT_FALSE(NetworkStatus("http://example.org", true).available());
}

}  // namespace
}  // namespace tc
