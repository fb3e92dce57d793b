// The keyboard as the window hands it to the game: which keys reach the stage, and which the
// window keeps for itself (full screen, screenshots).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/stage.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/input_translator.h"

namespace zoo {
namespace {

// Builds a key press with just the scancode, modifiers and repeat flag filled in. The keysym's sym
// stays zero, so a translator that went by the layout's key codes instead of scancodes would fail
// these cases.
SDL_Event keyDown(SDL_Scancode code, Uint16 mods = KMOD_NONE, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = code;
  e.key.keysym.mod = mods;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// A gamepad press with only the button set; the controller's id stays zero.
SDL_Event padButton(SDL_GameControllerButton button) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

TEST(InputTranslatorKeys, EachKeyReachesTheGameOrTheWindowAsItShould) {
  using Action = InputTranslator::Action;
  // A case fixes both results of one event: the action handed back to the window and the keys the
  // stage hears. An empty list means the stage must hear nothing.
  struct Case {
    const char* what;
    SDL_Event event;
    Action action;
    std::vector<Key> keys;  // what the stage hears
  };
  // Many rows matter as contrasts: Return alone gives Key::Enter and no action, while with Alt it
  // gives ToggleFullscreen and no key; M is heard alone but not with Ctrl. A change to the
  // modifier rules should keep both sides of each pair.
  const std::vector<Case> cases = {
      {"Escape", keyDown(SDL_SCANCODE_ESCAPE), Action::None, {Key::Back}},
      {"the phone's back key", keyDown(SDL_SCANCODE_AC_BACK), Action::None, {Key::Back}},
      {"arrows", keyDown(SDL_SCANCODE_UP), Action::None, {Key::Up}},
      {"Down", keyDown(SDL_SCANCODE_DOWN), Action::None, {Key::Down}},
      {"Enter", keyDown(SDL_SCANCODE_RETURN), Action::None, {Key::Enter}},
      {"keypad Enter", keyDown(SDL_SCANCODE_KP_ENTER), Action::None, {Key::Enter}},
      {"Space", keyDown(SDL_SCANCODE_SPACE), Action::None, {Key::Space}},
      {"Backspace", keyDown(SDL_SCANCODE_BACKSPACE), Action::None, {Key::Backspace}},
      {"F1", keyDown(SDL_SCANCODE_F1), Action::None, {Key::F1}},
      {"U with Shift (Caps Lock and Shift change no key)",
       keyDown(SDL_SCANCODE_U, KMOD_LSHIFT | KMOD_CAPS),
       Action::None,
       {Key::U}},
      {"M", keyDown(SDL_SCANCODE_M), Action::None, {Key::M}},
      {"L", keyDown(SDL_SCANCODE_L), Action::None, {Key::L}},
      {"a letter the game does not use", keyDown(SDL_SCANCODE_A), Action::None, {}},
      {"a held key's repeat", keyDown(SDL_SCANCODE_U, KMOD_NONE, true), Action::None, {}},
      {"Ctrl+M belongs to the desktop", keyDown(SDL_SCANCODE_M, KMOD_LCTRL), Action::None, {}},
      {"Alt+Left belongs to the desktop", keyDown(SDL_SCANCODE_LEFT, KMOD_RALT), Action::None, {}},
      {"F11", keyDown(SDL_SCANCODE_F11), Action::ToggleFullscreen, {}},
      {"Alt+Enter is the window's, not the game's Enter",
       keyDown(SDL_SCANCODE_RETURN, KMOD_LALT),
       Action::ToggleFullscreen,
       {}},
      {"Alt+keypad Enter", keyDown(SDL_SCANCODE_KP_ENTER, KMOD_RALT), Action::ToggleFullscreen, {}},
      {"F12", keyDown(SDL_SCANCODE_F12), Action::Screenshot, {}},
      {"gamepad: left shoulder", padButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), Action::None, {Key::Left}},
      {"gamepad: right shoulder", padButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), Action::None, {Key::Right}},
      {"gamepad: pad right", padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), Action::None, {Key::Right}},
      {"gamepad: A", padButton(SDL_CONTROLLER_BUTTON_A), Action::None, {Key::Enter}},
      {"gamepad: B", padButton(SDL_CONTROLLER_BUTTON_B), Action::None, {Key::Backspace}},
      {"gamepad: X", padButton(SDL_CONTROLLER_BUTTON_X), Action::None, {Key::U}},
      {"gamepad: Y", padButton(SDL_CONTROLLER_BUTTON_Y), Action::None, {Key::T}},
      {"gamepad: Start", padButton(SDL_CONTROLLER_BUTTON_START), Action::None, {Key::Back}},
      {"gamepad: a stick's press", padButton(SDL_CONTROLLER_BUTTON_LEFTSTICK), Action::None, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new clock, stage and translator for each case, so no key or modifier carries over from the
    // row before.
    VirtualClock clock;
    Stage stage(clock);
    std::vector<Key> heard;
    // Attached before the event is handled, so a key passed on at once is heard too.
    stage.keyDown.attach(stage, "k", [&](KeyEvent& e) { heard.push_back(e.key); });
    InputTranslator input(stage);
    EXPECT_EQ(input.handle(c.event), c.action);
    // The keys are compared only after a step, so the check holds whether a key is passed on at
    // once or with the next step.
    stage.step();
    // Comparing whole lists also catches a key heard twice, or an extra one beside the right one.
    EXPECT_EQ(heard, c.keys);
  }
}

}  // namespace
}  // namespace zoo
