// The title and options screens' keys and game pad on the desktop: keys taken as a dialog takes
// them, and the pad read while one of those screens has the keyboard, both through MenuFocus; the
// clicks they make go to the program as the mouse's do. The play field's keys and joystick are
// not touched here.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/menu_focus.hpp"
#include "platform/menu_pad.hpp"
#include "platform/platform.hpp"
#include "platform/sdl/sdl_joystick.hpp"

namespace drownlight {

class SdlMenuInput {
  public:
    // While a pad is found it is read this often; without one, looked for this often.
    static constexpr std::int64_t kPadReadNs = 20000000;
    static constexpr std::int64_t kPadLookNs = 1000000000;

    // A key (its virtual-key code, and the event) went down on a shown screen that is not the
    // play field. A held key's repeats move the focus on, and press nothing.
    void Key(Screen& screen, int virtualKey, const SDL_KeyboardEvent& key, EventSink* sink);
    // The left mouse button went down on such a screen, on element `hit` (-1: on no control).
    void PointerDown(Screen& screen, int hit) { focus_.PointerDown(screen, hit); }
    // The screen was hidden or unloaded: shown again, it starts afresh.
    void Forget(Screen& screen);
    // Reads the pad for `screen`, the shown screen with the keyboard (nullptr when the keyboard
    // is with none of the title and options screens), and hands on what it presses. Returns when
    // to read it next (a MonotonicNs reading), or -1: not before such a screen has the keyboard.
    std::int64_t ReadPad(Screen* screen, std::int64_t nowNs, EventSink* sink);

    // While a message box is up (the program waits in it): the pad, read on a thread of its own,
    // calls `answer` at the first press of A, B, Start or Back, as Enter or Escape answer the
    // box. Reading stops when the result is let go.
    class BoxAnswer;
    struct EndBoxAnswer {
        void operator()(BoxAnswer* answer) const;
    };
    std::unique_ptr<BoxAnswer, EndBoxAnswer> AnswerBoxWithPad(std::function<void()> answer);

    const MenuFocus& Focus() const { return focus_; }

  private:
    void Take(Screen& screen, MenuCommand command, EventSink* sink);

    MenuFocus focus_;
    MenuPad pad_;
    SdlJoystickDevice device_;  // device 0, opened apart from the game's
    bool found_ = false;
    Screen* padScreen_ = nullptr;  // the screen the pad was last read for
    std::int64_t nextLookNs_ = 0;
    std::vector<MenuCommand> commands_;
};

}  // namespace drownlight
