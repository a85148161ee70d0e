#pragma once
#include <string_view>
#include <vector>

#include "check/diagnostic.h"

namespace tc {

/// Reads `bytes` with the app's own INI reader and feed parse, as the app reads a reply body,
/// and reports what the app will make of it that the publisher probably did not mean: keys it
/// never reads, values it reads as 0 or cannot use, codes that select nothing, links it
/// refuses, news lines whose markup eats text, lines it decodes differently. In line order.
std::vector<Diagnostic> checkFeed(std::string_view bytes);

}  // namespace tc
