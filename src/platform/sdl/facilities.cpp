#include "platform/sdl/facilities.h"

#include <algorithm>
#include <ctime>
#include <iostream>

namespace tc {

std::string dialogText(const std::string& text) {
  std::string out = text;
  std::replace(out.begin(), out.end(), '#', '\n');
  return out;
}

void SdlDialog::show(const std::string& text) {
  const std::string shown = dialogText(text);
  if (window_ &&
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Tarvik Clima", shown.c_str(),
                               window_) == 0)
    return;
  std::cerr << "tarvik-clima: " << shown << "\n";
}

void SdlBrowser::open(const std::string& url) {
  if (!headless_) SDL_OpenURL(url.c_str());
}

LocalDate SystemClock::today() const {
  if (fixed_) return *fixed_;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

}  // namespace tc
