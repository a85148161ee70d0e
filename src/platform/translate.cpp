#include "platform/translate.h"

#ifndef __EMSCRIPTEN__
#include <libintl.h>

#include <clocale>
#include <filesystem>
#endif

namespace tc {

#ifdef __EMSCRIPTEN__
// The page has no publisher's tools and no catalogue: its messages stay as written.
void startTranslation(const std::vector<std::string>&) {}
const char* tr(const char* english) { return english; }
#else
namespace {

constexpr const char* kDomain = "tarvik-clima";

}  // namespace

void startTranslation(const std::vector<std::string>& folders) {
  std::setlocale(LC_MESSAGES, "");
  for (const std::string& folder : folders) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) continue;
    bindtextdomain(kDomain, folder.c_str());
    // The catalogue's UTF-8 as it is, whatever the locale's character set.
    bind_textdomain_codeset(kDomain, "UTF-8");
    textdomain(kDomain);
    return;
  }
}

const char* tr(const char* english) { return dgettext(kDomain, english); }
#endif

std::string formatMessage(std::string_view pattern,
                          std::initializer_list<std::string_view> args) {
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const size_t n = i + 2 < pattern.size() && pattern[i] == '{' && pattern[i + 2] == '}'
                         ? static_cast<size_t>(pattern[i + 1] - '1')
                         : args.size();
    if (n < args.size()) {
      out += args.begin()[n];
      i += 2;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace tc
