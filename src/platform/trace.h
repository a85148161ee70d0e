#pragma once
#include <string>
#include <string_view>

#include "platform/runtime.h"

namespace tc {

/// The draw trace of one frame as JSON Lines: one line per event of the frame (screen,
/// dialog, open_url, exit), then the frame object with its ops. Every line ends in "\n".
std::string traceFrame(const FrameRecord& rec);

/// A JSON string literal, quotes included. Bytes that are not valid UTF-8 become U+FFFD, so
/// that texts from the feed always give a valid trace.
std::string jsonString(std::string_view s);

/// A JSON number: whole values without a fraction, others in their shortest exact form;
/// values that JSON cannot hold (infinite, NaN) become null.
std::string jsonNumber(double v);

}  // namespace tc
