#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "platform/runtime.h"

namespace tc {

inline constexpr const char* kFeedPath = "/tarvikclima/tarvikclimaapp3.ini";
inline constexpr const char* kLocalCopy = "tarvikclimaapp3.ini";

/// Frames that inicio lasts before it moves on to precarga.
inline constexpr int kSplashFrames = 180;
/// The longest the feed request may take, however slowly its reply comes: the time inicio
/// lasts at the frame rate, with room for a machine that runs its frames late. A reply that
/// comes after inicio has ended is dropped anyway; the bound ends a stalled one.
inline constexpr std::chrono::milliseconds kFeedTimeLimit{kSplashFrames * 1000 / kFrameRate +
                                                          4000};

/// The feed's URL on the server: the server's address, without the "/" that may end it, then
/// the feed's path, so that the path asked for is always "/tarvikclima/tarvikclimaapp3.ini".
std::string feedUrl(std::string serverUrl);

/// The elements of the start screen inicio: its splash art and ini_load_actualnet, which
/// fetches the feed from `serverUrl` + kFeedPath.
std::vector<Element> inicioElements(const std::string& serverUrl);

}  // namespace tc
