/*
 * Turns successive pad readings into menu commands. Held picks one direction, taking the pad
 * buttons before the stick, and applies hysteresis to the stick. Read compares each reading with
 * the state kept from the previous one. A new direction gives one move, then repeats after
 * kFirstRepeatMs and every kRepeatMs. Buttons give commands only on the reading where they go
 * down. The first reading only records what is already down.
 */
#include "platform/menu_pad.hpp"

#include <cstdlib>

namespace drownlight {

MenuCommand MenuPad::Move(Direction direction) {
    // Up and left go back through the screen's controls, down and right on.
    return direction == Direction::Up || direction == Direction::Left ? MenuCommand::Previous
                                                                      : MenuCommand::Next;
}

MenuPad::Direction MenuPad::Held(const PadReading& r) const {
    // The pad buttons win over the stick, in the order up, down, left, right.
    if (r.up) return Direction::Up;
    if (r.down) return Direction::Down;
    if (r.left) return Direction::Left;
    if (r.right) return Direction::Right;
    // A direction taken with the stick stays until the stick is nearly back.
    const bool kept = (held_ == Direction::Up && r.y <= -kStickRelease) ||
                      (held_ == Direction::Down && r.y >= kStickRelease) ||
                      (held_ == Direction::Left && r.x <= -kStickRelease) ||
                      (held_ == Direction::Right && r.x >= kStickRelease);
    if (kept) return held_;
    const int ax = std::abs(r.x), ay = std::abs(r.y);
    if (ax < kStickPush && ay < kStickPush) return Direction::None;
    // When both axes are pushed equally, the vertical one wins.
    if (ay >= ax) return r.y < 0 ? Direction::Up : Direction::Down;
    return r.x < 0 ? Direction::Left : Direction::Right;
}

void MenuPad::Read(const PadReading& reading, std::int64_t nowMs,
                   std::vector<MenuCommand>& commands) {
    // The caller gets only the commands of this reading.
    commands.clear();
    const Direction direction = Held(reading);
    if (!started_) {
        // What is down now was pressed for something else.
        started_ = true;
        a_ = reading.a;
        b_ = reading.b;
        start_ = reading.start;
        back_ = reading.back;
        held_ = direction;
        // A direction already held at the start stays mute, giving no repeats until it changes.
        mute_ = direction != Direction::None;
        return;
    }

    if (direction != held_) {
        held_ = direction;
        mute_ = false;
        nextMs_ = nowMs + kFirstRepeatMs;
        // Returning to no direction resets the repeat but gives no command.
        if (direction != Direction::None) commands.push_back(Move(direction));
    } else if (held_ != Direction::None && !mute_ && nowMs >= nextMs_) {
        // One repeat however late the reading: never a burst.
        nextMs_ = nowMs + kRepeatMs;
        commands.push_back(Move(held_));
    }

    struct Button {
        bool now;
        // A reference to the member, so the loop updates the state kept for the next reading.
        bool& before;
        MenuCommand command;
    };
    const Button buttons[] = {{reading.a, a_, MenuCommand::Press},
                              {reading.start, start_, MenuCommand::Accept},
                              {reading.b, b_, MenuCommand::Cancel},
                              {reading.back, back_, MenuCommand::Cancel}};
    for (const Button& button : buttons) {
        // Only the press gives a command; a held button gives none after it.
        if (button.now && !button.before) commands.push_back(button.command);
        button.before = button.now;
    }
}

}  // namespace drownlight
