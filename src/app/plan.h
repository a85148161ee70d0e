#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/cli.h"
#include "platform/net/transfer.h"
#include "feed/startup.h"
#include "platform/runtime.h"

namespace tc {

/// What the command line asks for, checked before anything starts.
struct Plan {
  Options options;
  InputScript script;
  std::map<long long, std::vector<std::string>> shots;  ///< screenshot files by frame
};

/// The limits of the feed request: its own bounds, and no abort for a slow but steady reply.
inline TransferLimits feedRequestLimits() {
  return {.connect = kFeedConnectLimit,
          .abortWhenSlow = false,
          .firstByte = kFeedFirstByteLimit,
          .total = kFeedTransferLimit};
}

/// Checks the options against the files and screens they name and fills in the rest of the
/// plan; "" when all is well, else the one line that says what is wrong.
std::string checkPlan(Plan& plan);

}  // namespace tc
