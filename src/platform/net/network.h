#pragma once
#include <string>

#include "platform/services.h"

namespace tc {

/// Network availability from the device's interfaces, without sending anything. A loopback
/// server counts as reachable; `forcedOffline` (--offline) makes it always false.
class NetworkStatus : public Network {
 public:
  NetworkStatus(std::string serverUrl, bool forcedOffline);
  bool available() const override;

 private:
  std::string serverUrl_;
  bool forcedOffline_;
};

}  // namespace tc
