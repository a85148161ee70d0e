#pragma once
#include <iosfwd>
#include <string>

namespace tc {

/// tarvik-clima --check --server URL: fetches the published feed as the app does and checks
/// it, then fetches every picture link of it once, all at once, with the app's own picture
/// fetch, decoders and limits, and adds an error for each link that shows no picture. Prints the
/// diagnostics to `out` under the feed's URL; returns 0 without an error (with `werror`, also
/// without a warning), 1 otherwise or when the feed cannot be fetched (the reason reported on
/// standard error).
int checkServer(const std::string& server, bool werror, std::ostream& out);

}  // namespace tc
