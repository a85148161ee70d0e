#pragma once
#include <string>

#include "platform/sdl/fonts.h"
#include "platform/services.h"

namespace tc {

/// The app's message dialog on the desktop. In a window it stays open until the user closes
/// it by its button, Return, Escape or the Back key (the runtime draws it over the last
/// frame meanwhile). Headless no one can close it: its text goes to standard error and it
/// closes at once, shown in the picture of the frame in which it opened. Its text waits for
/// `fonts`, when given, as a frame's text does: after fonts that could not be opened it says
/// nothing, since the run ends with their own line.
class SdlDialog : public Dialog {
 public:
  explicit SdlDialog(bool window, const SdlFonts* fonts = nullptr)
      : window_(window), fonts_(fonts) {}
  bool opened(const std::string& text) override;

 private:
  bool window_;
  const SdlFonts* fonts_;
};

/// The dialog's text as standard error shows it headless: "#" as line breaks, and what a
/// terminal would act on (the feed's control characters) written out as escapes.
std::string dialogText(const std::string& text);

}  // namespace tc
