#pragma once
#include <SDL.h>

#include <sys/types.h>

#include <optional>
#include <vector>

#include "platform/services.h"

namespace tc {

/// Opens links in the system's browser through xdg-open, found on PATH and started without a
/// shell, with the link as its one argument; the frame goes on while it runs. When it cannot
/// be started, one line on standard error says so. Headless it opens nothing (the trace has
/// the link).
class SystemBrowser : public Browser {
 public:
  explicit SystemBrowser(bool headless) : headless_(headless) {}
  void open(const std::string& url) override;

 private:
  /// Collects the openers that have finished, so that none stays behind as a zombie.
  void reap();

  bool headless_;
  std::vector<pid_t> running_;
};

/// The system's local date, or a fixed one.
class SystemClock : public Clock {
 public:
  explicit SystemClock(std::optional<LocalDate> fixed = std::nullopt) : fixed_(fixed) {}
  LocalDate today() const override;

 private:
  std::optional<LocalDate> fixed_;
};

}  // namespace tc
