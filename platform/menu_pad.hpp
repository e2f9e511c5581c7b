// A game pad on the screens that are not the play field: its buttons and directions as the
// commands of MenuFocus. A button counts when it goes down; a direction (the d-pad, or the left
// stick pushed past half way) when it is pushed, and then again and again while it is held, as a
// held key repeats. Whatever is held when the pad is first read for a screen counts only once it
// has been let go, so a button or a stick held from the game presses or moves nothing on the
// screen that follows. The same for every window layer: each reads its pad into a PadReading.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/menu_focus.hpp"

namespace drownlight {

struct PadReading {
    int x = 0, y = 0;  // the left stick, -32768 (left, up) to 32767 (right, down)
    bool up = false, down = false, left = false, right = false;  // the d-pad
    bool a = false, b = false, start = false, back = false;
};

class MenuPad {
  public:
    // The stick counts as pushed past this, and as let go again below kStickRelease: a stick
    // resting a little off centre, or wobbling on the way back, moves nothing.
    static constexpr int kStickPush = 16384;
    static constexpr int kStickRelease = 8192;
    // A held direction repeats first after kFirstRepeatMs, then every kRepeatMs.
    static constexpr std::int64_t kFirstRepeatMs = 400;
    static constexpr std::int64_t kRepeatMs = 150;

    // The commands a reading taken at `nowMs` makes, in `commands` (cleared first).
    void Read(const PadReading& reading, std::int64_t nowMs, std::vector<MenuCommand>& commands);
    // The pad is read for another screen: what is held now counts only once let go.
    void Restart() { started_ = false; }

  private:
    enum class Direction { None, Up, Down, Left, Right };
    Direction Held(const PadReading& reading) const;
    static MenuCommand Move(Direction direction);

    bool started_ = false;
    bool a_ = false, b_ = false, start_ = false, back_ = false;  // down at the last reading
    Direction held_ = Direction::None;
    bool mute_ = false;        // the held direction was held before the screen's first reading
    std::int64_t nextMs_ = 0;  // when the held direction repeats next
};

}  // namespace drownlight
