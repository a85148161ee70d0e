#pragma once
#include <string>

#include "platform/cli.h"

namespace tc {

/// Runs the app as the command line asks: --help and --version, the checks of the files it
/// names, the real facilities wired to the screens, and the frame loop. `version` is what
/// --version prints. Returns the exit status.
int runApp(const CommandLine& commandLine, const std::string& version);

}  // namespace tc
