#pragma once
#include <string_view>

namespace tc {

/// Writes "tarvik-clima: " and `line` to standard error as one write, so that lines from the
/// frame loop and from the picture downloads never mix. The app's only log: it says why a
/// screen stays empty (a request that failed, a local copy not written), for the publisher.
void reportProblem(std::string_view line);

}  // namespace tc
