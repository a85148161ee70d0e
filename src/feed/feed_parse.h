#pragma once
#include "feed/content_model.h"
#include "platform/ini.h"

namespace tc {

/// Reads every key of the feed from `ini` into a fresh model: text keys with the default ""
/// and number keys with the default 0, numbers stored as the reader gives them. Composes each
/// town's temperature text (value, " °C") and UV text (uv value, " ", sol, " FPS: ", the
/// protection label of sol). Keys of slots beyond a section's count are never read.
ContentModel parseFeed(const IniReader& ini);

}  // namespace tc
