#pragma once
// A Spanish locale for the tests, made with localedef into a folder of its own, so that no
// system locale is needed or changed: point LOCPATH at the folder to use it.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace tc::test {

/// The name the locale is made under.
constexpr const char* kSpanishLocale = "es_ES.UTF-8";

/// The folder that holds es_ES.UTF-8, made on the first call; nothing when localedef or the
/// locale's sources are missing.
inline std::optional<std::string> spanishLocaleFolder() {
  static const std::optional<std::string> folder = []() -> std::optional<std::string> {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tc_locale_" + std::to_string(getuid()));
    const std::filesystem::path locale = dir / kSpanishLocale;
    std::error_code ec;
    if (std::filesystem::exists(locale / "LC_MESSAGES", ec)) return dir.string();
    // Made beside it and renamed, since tests in other processes may make it at once.
    const std::filesystem::path made = dir / ("making_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir, ec);
    const std::string command =
        "localedef -i es_ES -f UTF-8 '" + made.string() + "' >/dev/null 2>&1";
    // localedef may warn and still make it: what it made is what counts.
    if (std::system(command.c_str()) >= 0 && std::filesystem::exists(made / "LC_MESSAGES", ec))
      std::filesystem::rename(made, locale, ec);  // fails where another made it first
    std::filesystem::remove_all(made, ec);
    if (!std::filesystem::exists(locale / "LC_MESSAGES", ec)) return std::nullopt;
    return dir.string();
  }();
  return folder;
}

}  // namespace tc::test
