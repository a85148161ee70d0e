#include "platform/sdl/input.h"

namespace tc {

namespace {

SdlInput pointer(InputEvent::Kind kind, double x, double y) {
  return {false, InputEvent{kind, x, y, true}};
}

SdlInput finger(InputEvent::Kind kind, const SDL_TouchFingerEvent& f) {
  // Touch positions run from 0 to 1 across the window, so x = 0.5 lands at half of kContentWidth.
  return pointer(kind, f.x * kContentWidth, f.y * kDisplayHeight);
}

/// A wheel's turn in notches towards the content's end: SDL counts a turn away from the user
/// as positive, unless the system flips it; a trackpad's fine steps come as fractions.
SdlInput wheel(const SDL_MouseWheelEvent& w) {
  if (w.which == SDL_TOUCH_MOUSEID || w.preciseY == 0) return {};
  const double away = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -w.preciseY : w.preciseY;
  InputEvent ev{InputEvent::Kind::wheel, 0, 0, false};
  ev.notches = -away;
  return {false, ev};
}

/// The keys that scroll, by their place on the keyboard.
std::optional<ScrollKey> scrollKey(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_UP: return ScrollKey::up;
    case SDL_SCANCODE_DOWN: return ScrollKey::down;
    case SDL_SCANCODE_PAGEUP: return ScrollKey::pageUp;
    case SDL_SCANCODE_PAGEDOWN: return ScrollKey::pageDown;
    case SDL_SCANCODE_HOME: return ScrollKey::home;
    case SDL_SCANCODE_END: return ScrollKey::end;
    case SDL_SCANCODE_SPACE: return ScrollKey::space;
    default: return std::nullopt;
  }
}

}  // namespace

bool isBackKey(const SDL_Keysym& key) {
  return key.scancode == SDL_SCANCODE_BACKSPACE || key.scancode == SDL_SCANCODE_ESCAPE ||
         key.scancode == SDL_SCANCODE_AC_BACK;
}

bool isConfirmKey(const SDL_Keysym& key) {
  return key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
}

bool isQuitKey(const SDL_Keysym& key) {
  // By the key's letter, not its place, so that Ctrl+Q is Q on every keyboard layout.
  return (key.mod & KMOD_CTRL) && (key.sym == SDLK_q || key.sym == SDLK_w);
}

SdlInput translateEvent(const SDL_Event& e) {
  using K = InputEvent::Kind;
  switch (e.type) {
    case SDL_QUIT:
      return {true, std::nullopt};
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      return pointer(K::move, e.motion.x, e.motion.y);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      return pointer(e.type == SDL_MOUSEBUTTONDOWN ? K::down : K::up, e.button.x, e.button.y);
    case SDL_FINGERDOWN:
      return finger(K::down, e.tfinger);
    case SDL_FINGERMOTION:
      return finger(K::move, e.tfinger);
    case SDL_FINGERUP:
      return finger(K::up, e.tfinger);
    case SDL_MOUSEWHEEL:
      return wheel(e.wheel);
    case SDL_KEYDOWN:
      // A scroll key held down scrolls on as the keyboard repeats it; Back does not repeat.
      if (auto key = scrollKey(e.key.keysym.scancode)) {
        InputEvent ev{K::key, 0, 0, false};
        ev.key = *key;
        return {false, ev};
      }
      if (e.key.repeat) break;
      if (isQuitKey(e.key.keysym)) return {true, std::nullopt};
      if (isBackKey(e.key.keysym)) return {false, InputEvent{K::back, 0, 0, false}};
      if (isConfirmKey(e.key.keysym)) return {false, InputEvent{K::confirm, 0, 0, false}};
      break;
    default:
      break;
  }
  return {};
}

bool pollInput(std::vector<InputEvent>& input) {
  bool quit = false;
  for (SDL_Event e; SDL_PollEvent(&e);) {
    SdlInput in = translateEvent(e);
    // Draining goes on after a quit, so input queued behind it is still delivered.
    quit = quit || in.quit;
    if (in.event) input.push_back(*in.event);
  }
  return quit;
}

}  // namespace tc
