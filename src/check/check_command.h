#pragma once
#include <iosfwd>
#include <string>

namespace tc {

/// tarvik-clima --check FILE: prints the diagnostics of the feed in FILE to `out`, one a
/// line, and returns the exit status: 0 without an error, 1 with one (with `werror`, also
/// with a warning), 2 when FILE cannot be read (the reason reported on standard error).
int checkFeedFile(const std::string& file, bool werror, std::ostream& out);

}  // namespace tc
