#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/result.h"

namespace tc {

/// The user's settings file: tarvik-clima/settings.ini under $XDG_CONFIG_HOME, else under
/// ~/.config. An installed app finds its server there without a command line.
std::filesystem::path settingsFile();

/// The server that the settings file `file` names, as `server=URL` in its `[app]` section;
/// nothing when the file or the key is absent. The failure names the file and the line of a
/// value that is no server URL, or the file when it cannot be read.
Result<std::optional<std::string>> settingsServer(const std::filesystem::path& file);

}  // namespace tc
