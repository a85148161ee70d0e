#pragma once
#include <string>
#include <vector>

#include "platform/runtime.h"

namespace tc {

inline constexpr const char* kFeedPath = "/tarvikclima/tarvikclimaapp3.ini";
inline constexpr const char* kLocalCopy = "tarvikclimaapp3.ini";

/// The elements of the start screen inicio: its splash art and ini_load_actualnet, which
/// fetches the feed from `serverUrl` + kFeedPath.
std::vector<Element> inicioElements(const std::string& serverUrl);

}  // namespace tc
