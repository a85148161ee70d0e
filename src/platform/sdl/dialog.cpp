#include "platform/sdl/dialog.h"

#include <algorithm>
#include <iostream>

#include "platform/sdl/input.h"
#include "platform/stop_signal.h"

namespace tc {

namespace {

/// How long the dialog sleeps waiting for an event before it looks again.
constexpr int kWaitMs = 250;

}  // namespace

std::string dialogText(const std::string& text) {
  std::string out = text;
  std::replace(out.begin(), out.end(), '#', '\n');
  return out;
}

void SdlDialog::show(const std::string& text) {
  if (!renderer_.sdlWindow()) {
    std::cerr << "tarvik-clima: " << dialogText(text) << "\n";
    return;
  }
  const DialogBox box = layoutDialog(fonts_, art_, text);
  redraw(box);
  bool pressed = false;
  while (!quit_ && !stopSignal()) {
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, kWaitMs)) continue;
    if (closes(e, box.button, &pressed)) return;
    if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                      e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
      redraw(box);
  }
}

bool SdlDialog::closes(const SDL_Event& e, const Box& button, bool* pressed) {
  const SdlInput in = translateEvent(e);
  if (in.quit) {
    quit_ = true;
    return true;
  }
  if (e.type == SDL_KEYDOWN && !e.key.repeat &&
      (e.key.keysym.scancode == SDL_SCANCODE_RETURN ||
       e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER))
    return true;
  if (!in.event) return false;
  const InputEvent& ev = *in.event;
  const bool onButton = ev.hasPosition && button.contains(ev.x, ev.y);
  if (ev.kind == InputEvent::Kind::back) return true;
  if (ev.kind == InputEvent::Kind::down) *pressed = onButton;
  return ev.kind == InputEvent::Kind::up && *pressed && onButton;
}

void SdlDialog::redraw(const DialogBox& box) {
  FrameRecord over;  // drawn within the shown frame: the renderer's caches do not age
  over.number = shown_.number;
  over.fill = kBlack;
  renderer_.draw(over, fonts_);
  renderer_.draw(shown_, fonts_);
  over.fill.reset();
  over.ops = box.ops;
  renderer_.draw(over, fonts_);
  renderer_.present();
}

void SdlDialog::drawOver(const FrameRecord& rec) {
  const AppEvent* opened = nullptr;
  for (const AppEvent& e : rec.events)
    if (e.kind == AppEvent::Kind::dialog) opened = &e;
  if (!opened || renderer_.sdlWindow()) return;
  FrameRecord over;
  over.number = rec.number;
  over.ops = layoutDialog(fonts_, art_, opened->text).ops;
  renderer_.draw(over, fonts_);
}

}  // namespace tc
