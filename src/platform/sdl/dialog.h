#pragma once
#include <SDL.h>

#include <string>

#include "platform/dialog_box.h"
#include "platform/runtime.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/renderer.h"

namespace tc {

/// The app's own modal message dialog, drawn by the renderer over the frame last shown.
/// In a window, show() returns when the user closes it by its button, Return, Escape or the
/// Back key; meanwhile no frame of the app runs, but the window's events are pumped (the
/// window stays answering), an expose or resize draws it again, and closing the window
/// (or Ctrl+Q) closes it and asks the app to end. Headless, show() writes the text to
/// standard error and returns at once, and drawOver() draws the dialog into the picture of
/// the frame in which it opened.
class SdlDialog : public Dialog {
 public:
  /// `shown` is the frame that the window shows, kept up to date by the frame loop.
  SdlDialog(SdlRenderer& renderer, const SdlFonts& fonts, const Art& art,
            const FrameRecord& shown)
      : renderer_(renderer), fonts_(fonts), art_(art), shown_(shown) {}
  void show(const std::string& text) override;
  /// Headless: draws the last dialog that opened in `rec` over its picture.
  void drawOver(const FrameRecord& rec);
  /// Whether the user ended the app while a dialog was open.
  bool quitRequested() const { return quit_; }

 private:
  void redraw(const DialogBox& box);
  /// Whether `e` closes the dialog; `pressed` remembers a press that began on the button.
  bool closes(const SDL_Event& e, const Box& button, bool* pressed);

  SdlRenderer& renderer_;
  const SdlFonts& fonts_;
  const Art& art_;
  const FrameRecord& shown_;
  bool quit_ = false;
};

/// The dialog's text as standard error shows it headless: "#" as line breaks.
std::string dialogText(const std::string& text);

}  // namespace tc
