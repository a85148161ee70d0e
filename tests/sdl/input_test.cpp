/*
 * Checks the translation of single SDL events into the app's input events or a request to quit.
 * Small builders fill in just the SDL fields a case needs, and one table pairs each event with the
 * expected result. The loop passes each to translateEvent, compares the quit flag first, then
 * whether there is an event, and its fields only where one is expected.
 */
#include "platform/sdl/input.h"

#include <gtest/gtest.h>

namespace tc {
namespace {

SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  // `motion` and `button` share storage in the SDL_Event union, so only the member that belongs to
  // `type` may be filled.
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x, e.motion.y = y, e.motion.which = which;
  } else {
    e.button.x = x, e.button.y = y, e.button.which = which, e.button.button = button;
  }
  return e;
}

SDL_Event finger(Uint32 type, float fx, float fy) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.x = fx, e.tfinger.y = fy;
  return e;
}

SDL_Event key(SDL_Scancode code, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

SDL_Event wheel(float preciseY, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseY = preciseY;
  // The whole-number field loses fine turns: -0.25 is cut to 0, so only preciseY carries them.
  e.wheel.y = static_cast<Sint32>(preciseY);
  e.wheel.direction = direction;
  return e;
}

// Notches count downward, against SDL's sign: a preciseY of 2 is expected as -2, and a flipped
// direction reverses that again.
InputEvent turned(double notches) {
  InputEvent ev{InputEvent::Kind::wheel, 0, 0, false};
  ev.notches = notches;
  return ev;
}

InputEvent pressed(ScrollKey key) {
  InputEvent ev{InputEvent::Kind::key, 0, 0, false};
  ev.key = key;
  return ev;
}

/// A letter key by its meaning on the layout, held with `mod`.
SDL_Event letter(SDL_Keycode sym, Uint16 mod) {
  // The scancode stays 0, so only the key symbol and the modifiers can make the match.
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

// Touch positions are fractions of a 480 x 800 display: 0.5 and 0.25 become 240 and 200. A held
// Backspace gives nothing, so one press goes back once, whereas a held arrow keeps scrolling.
TEST(SdlInput, TranslatesPointerTouchAndKeys) {
  using K = InputEvent::Kind;
  struct Case {
    const char* what;
    SDL_Event in;
    std::optional<InputEvent> out;
    bool quit = false;
  };
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // SDL can report a touch a second time as mouse events marked SDL_TOUCH_MOUSEID; they must give
  // nothing, or one tap would count twice.
  const std::vector<Case> cases = {
      {"mouse move", mouse(SDL_MOUSEMOTION, 10, 20), InputEvent{K::move, 10, 20, true}},
      {"mouse down", mouse(SDL_MOUSEBUTTONDOWN, 5, 6), InputEvent{K::down, 5, 6, true}},
      {"mouse up", mouse(SDL_MOUSEBUTTONUP, 7, 8), InputEvent{K::up, 7, 8, true}},
      {"right button", mouse(SDL_MOUSEBUTTONDOWN, 5, 6, 0, SDL_BUTTON_RIGHT), std::nullopt},
      {"mouse made up from a touch", mouse(SDL_MOUSEBUTTONDOWN, 5, 6, SDL_TOUCH_MOUSEID),
       std::nullopt},
      {"motion made up from a touch", mouse(SDL_MOUSEMOTION, 5, 6, SDL_TOUCH_MOUSEID),
       std::nullopt},
      {"finger down", finger(SDL_FINGERDOWN, 0.5f, 0.25f), InputEvent{K::down, 240, 200, true}},
      {"finger motion", finger(SDL_FINGERMOTION, 0, 1), InputEvent{K::move, 0, 800, true}},
      {"finger up", finger(SDL_FINGERUP, 1, 0), InputEvent{K::up, 480, 0, true}},
      {"backspace", key(SDL_SCANCODE_BACKSPACE), InputEvent{K::back, 0, 0, false}},
      {"android back", key(SDL_SCANCODE_AC_BACK), InputEvent{K::back, 0, 0, false}},
      {"escape", key(SDL_SCANCODE_ESCAPE), InputEvent{K::back, 0, 0, false}},
      {"held backspace repeats nothing", key(SDL_SCANCODE_BACKSPACE, 1), std::nullopt},
      {"other key", key(SDL_SCANCODE_A), std::nullopt},
      {"wheel a notch down", wheel(-1), turned(1)},
      {"wheel two notches up", wheel(2), turned(-2)},
      {"a trackpad's fine step", wheel(-0.25f), turned(0.25)},
      {"a flipped wheel", wheel(-1, SDL_MOUSEWHEEL_FLIPPED), turned(-1)},
      {"a sideways turn only", wheel(0), std::nullopt},
      {"arrow down", key(SDL_SCANCODE_DOWN), pressed(ScrollKey::down)},
      {"arrow up, held: repeats", key(SDL_SCANCODE_UP, 1), pressed(ScrollKey::up)},
      {"page down", key(SDL_SCANCODE_PAGEDOWN), pressed(ScrollKey::pageDown)},
      {"page up", key(SDL_SCANCODE_PAGEUP), pressed(ScrollKey::pageUp)},
      {"space", key(SDL_SCANCODE_SPACE), pressed(ScrollKey::space)},
      {"home", key(SDL_SCANCODE_HOME), pressed(ScrollKey::home)},
      {"end", key(SDL_SCANCODE_END), pressed(ScrollKey::end)},
      {"window closed", quit, std::nullopt, true},
      {"ctrl+q", letter(SDLK_q, KMOD_LCTRL), std::nullopt, true},
      {"ctrl+w", letter(SDLK_w, KMOD_RCTRL), std::nullopt, true},
      {"q alone", letter(SDLK_q, KMOD_NONE), std::nullopt},
      {"shift+w", letter(SDLK_w, KMOD_LSHIFT), std::nullopt},
      {"ctrl+a", letter(SDLK_a, KMOD_LCTRL), std::nullopt},
  };
  for (const Case& c : cases) {
    SdlInput got = translateEvent(c.in);
    EXPECT_EQ(got.quit, c.quit) << c.what;
    // Asserted because `got.event` is dereferenced below whenever the case expects an event.
    ASSERT_EQ(got.event.has_value(), c.out.has_value()) << c.what;
    if (!c.out) continue;
    EXPECT_EQ(got.event->kind, c.out->kind) << c.what;
    EXPECT_EQ(got.event->hasPosition, c.out->hasPosition) << c.what;
    EXPECT_NEAR(got.event->x, c.out->x, 1e-3) << c.what;
    EXPECT_NEAR(got.event->y, c.out->y, 1e-3) << c.what;
    EXPECT_NEAR(got.event->notches, c.out->notches, 1e-6) << c.what;
    // Compared for the other kinds too, so a pointer event has to leave the key at its default.
    EXPECT_EQ(got.event->key, c.out->key) << c.what;
  }
}

}  // namespace
}  // namespace tc
