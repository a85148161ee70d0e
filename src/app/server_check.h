#pragma once
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "check/check_report.h"
#include "check/feed_check.h"
#include "platform/cli.h"

namespace tc {

/// How the command line asks the check to report: its format, the rules left out, notes
/// left out, warnings as errors, and colour when standard output is a terminal (never in a
/// pipe, nor with NO_COLOR set).
CheckOutput checkOutput(const Options& o);

/// tarvik-clima --check FILE...: every file checked, the app's own fonts measuring where the
/// news text wraps; the status of the worst file.
int checkFiles(const Options& o);

/// The reason each picture link that shows no picture gives, by link: fetched and decoded
/// as the app does, all at once, each link settled once; no picture is drawn, so nothing of
/// SDL starts.
std::map<std::string, std::string> refusedPictures(const std::vector<FeedPicture>& pictures);

/// tarvik-clima --check --server URL: fetches the published feed as the app does and checks
/// it, then fetches every picture link of it once, all at once, with the app's own picture
/// fetch, decoders and limits, and adds an error for each link that shows no picture, and a note
/// for each host of another origin whose pictures the web page may not read. Writes the
/// diagnostics to `out` under the feed's URL, as `output` says; returns 0 without an error
/// (with werror, also without a warning), 1 otherwise or when the feed cannot be fetched (the
/// reason reported on standard error).
int checkServer(const std::string& server, const CheckOutput& output, std::ostream& out);

}  // namespace tc
