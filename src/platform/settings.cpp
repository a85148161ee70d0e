/*
 * Finds the settings file and reads the app's server from it. The path comes from the environment
 * or the home folder; the file's lines then go through IniReader, and the first matching key
 * decides. A missing file or key is a success without a value, while an unreadable file or a bad
 * URL is a failure.
 */
#include "platform/settings.h"

#include <cstdlib>
#include <vector>

#include "platform/ini.h"
#include "platform/safe_text.h"
#include "platform/storage.h"
#include "platform/url.h"

namespace tc {

// A relative or empty XDG_CONFIG_HOME is passed over. Without a home folder the path is relative
// to the working directory.
std::filesystem::path settingsFile() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config == '/') return std::filesystem::path(config) / "tarvik-clima/settings.ini";
  const std::string home = homeFolder();
  return std::filesystem::path(home.empty() ? "." : home) / ".config/tarvik-clima/settings.ini";
}

Result<std::optional<std::string>> settingsServer(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::optional<std::string>();
  const Result<std::string> text = readTextFile(file);
  if (!text) return Failure{"cannot read the settings file " + file.string()};
  IniReader reader;
  std::vector<IniLine> lines;
  reader.load(*text, &lines);
  for (const IniLine& line : lines) {
    if (line.kind != IniLine::Kind::key || line.section != "app" || line.key != "server")
      continue;
    // Blanks around the value are a person's, not the URL's.
    const size_t first = line.value.find_first_not_of(" \t");
    // A value of blanks alone becomes "", which isServerUrl refuses, so an empty server key is
    // reported and not taken as absent.
    const std::string url = first == std::string::npos
                                ? ""
                                : line.value.substr(first, line.value.find_last_not_of(" \t") -
                                                               first + 1);
    if (!isServerUrl(url))
      return Failure{file.string() + ":" + std::to_string(line.number) + ": server takes " +
                     kServerUrlRule + ", not \"" + terminalSafe(url) + "\""};
    return std::optional<std::string>(url);
  }
  return std::optional<std::string>();
}

}  // namespace tc
