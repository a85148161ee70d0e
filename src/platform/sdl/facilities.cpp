#include "platform/sdl/facilities.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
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

void SystemBrowser::open(const std::string& url) {
  if (headless_) return;
  reap();
  const char* opener = "xdg-open";
  char* const argv[] = {const_cast<char*>(opener), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (const int err = posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ); err != 0) {
    std::cerr << "tarvik-clima: cannot open the link in a browser: " << opener << ": "
              << std::strerror(err) << "\n";
    return;
  }
  running_.push_back(pid);
}

void SystemBrowser::reap() {
  std::erase_if(running_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

LocalDate SystemClock::today() const {
  if (fixed_) return *fixed_;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

}  // namespace tc
