#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "feed/app_state.h"
#include "platform/runtime.h"

namespace tc {

inline constexpr const char* kFeedPath = "/tarvikclima/tarvikclimaapp3.ini";
inline constexpr const char* kLocalCopy = "tarvikclimaapp3.ini";

/// Frames that inicio lasts before it moves on to precarga.
inline constexpr int kSplashFrames = 180;
/// The feed request's own bounds, for a phone's slow network: a reply may come after inicio
/// has ended and still fill the app, so they do not depend on how long inicio lasts. The
/// longest wait to connect, from the start to the server's first byte, and for the whole
/// transfer; a request that runs past one ends as a reply that is not complete.
inline constexpr std::chrono::milliseconds kFeedConnectLimit{10000};
inline constexpr std::chrono::milliseconds kFeedFirstByteLimit{15000};
inline constexpr std::chrono::milliseconds kFeedTransferLimit{30000};

/// The feed's URL on the server: the server's address, without the "/" that may end it, then
/// the feed's path, so that the path asked for is always "/tarvikclima/tarvikclimaapp3.ini".
std::string feedUrl(std::string serverUrl);

/// The elements of the start screen inicio: its splash art and ini_load_actualnet, which
/// fetches the feed from `serverUrl` + kFeedPath into `state`. A complete reply fills the
/// model whether it
/// comes while inicio lasts or later (then at the start of a frame, its pictures loaded as
/// precarga loads them); every reply that is not complete shows the reminder.
std::vector<Element> inicioElements(const std::string& serverUrl, AppState& state);

}  // namespace tc
