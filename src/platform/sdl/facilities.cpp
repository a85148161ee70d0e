/*
 * Starts link openers as child processes without waiting for them, each new open first collecting
 * those that have ended, and reads the local date.
 */
#include "platform/sdl/facilities.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

#include "platform/diagnostics.h"

namespace tc {

void SystemBrowser::open(const std::string& url) {
  if (headless_) return;
  reap();
  const char* opener = "xdg-open";
  char* const argv[] = {const_cast<char*>(opener), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (const int err = posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ); err != 0) {
    reportProblem(std::string("cannot open the link in a browser: ") + opener + ": " +
                  std::strerror(err));
    return;
  }
  running_.push_back(pid);
}

void SystemBrowser::reap() {
  // WNOHANG yields 0 while the child runs; its pid once ended, or -1 on error, drops the entry.
  std::erase_if(running_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

LocalDate SystemClock::today() const {
  if (fixed_) return *fixed_;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Months count from 0 and years from 1900: 0 and 125 give 1 and 2025.
  return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

}  // namespace tc
