#pragma once
#include <SDL.h>

#include <optional>

#include "platform/services.h"

namespace tc {

/// The modal message dialog over the window. Headless (no window) the text goes to
/// standard error and the dialog closes at once.
class SdlDialog : public Dialog {
 public:
  explicit SdlDialog(SDL_Window* window) : window_(window) {}
  void show(const std::string& text) override;

 private:
  SDL_Window* window_;
};

/// Opens links in the system's browser without a shell: SDL hands the link to the opener
/// as one argument. Headless it opens nothing (the trace has the link).
class SdlBrowser : public Browser {
 public:
  explicit SdlBrowser(bool headless) : headless_(headless) {}
  void open(const std::string& url) override;

 private:
  bool headless_;
};

/// The system's local date, or a fixed one.
class SystemClock : public Clock {
 public:
  explicit SystemClock(std::optional<LocalDate> fixed = std::nullopt) : fixed_(fixed) {}
  LocalDate today() const override;

 private:
  std::optional<LocalDate> fixed_;
};

/// The dialog's text with "#" as line breaks.
std::string dialogText(const std::string& text);

}  // namespace tc
