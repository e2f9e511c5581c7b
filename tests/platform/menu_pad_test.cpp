// A game pad on the title and options screens: its buttons and directions as menu commands, with
// a held direction repeating and whatever was held before the screen's first reading let go first.
#include "platform/menu_pad.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace drownlight {

void PrintTo(MenuCommand command, std::ostream* out) {
    constexpr const char* kNames[] = {"Next", "Previous", "Press", "Accept", "Cancel"};
    *out << kNames[static_cast<int>(command)];
}

namespace testing {
namespace {

using C = MenuCommand;

struct PadStep {
    std::int64_t ms;
    PadReading reading;
    std::vector<MenuCommand> commands;
};

PadReading Stick(int x, int y) {
    PadReading r;
    r.x = x;
    r.y = y;
    return r;
}
PadReading Buttons(bool a, bool b, bool start, bool back) {
    PadReading r;
    r.a = a;
    r.b = b;
    r.start = start;
    r.back = back;
    return r;
}
PadReading Pad(bool up, bool down, bool left, bool right) {
    PadReading r;
    r.up = up;
    r.down = down;
    r.left = left;
    r.right = right;
    return r;
}

void ExpectCommands(const std::vector<PadStep>& steps) {
    MenuPad pad;
    std::vector<MenuCommand> commands;
    for (const PadStep& step : steps) {
        pad.Read(step.reading, step.ms, commands);
        EXPECT_EQ(commands, step.commands) << "at " << step.ms << " ms";
    }
}

const PadReading kRest;

TEST(MenuPadTest, ButtonsCountWhenTheyGoDown) {
    ExpectCommands(
        {{0, kRest, {}},
         {20, Buttons(true, false, false, false), {C::Press}},
         {40, Buttons(true, false, false, false), {}},  // held: once only
         {60, kRest, {}},
         {80, Buttons(false, false, true, false), {C::Accept}},
         {100, Buttons(false, true, false, false), {C::Cancel}},
         {120, Buttons(false, false, false, true), {C::Cancel}},
         {140, Buttons(true, true, true, true), {C::Press, C::Accept, C::Cancel}}});  // Back held
}

TEST(MenuPadTest, WhatIsHeldAtTheFirstReadingCountsOnlyOnceLetGo) {
    PadReading held = Buttons(true, true, false, false);
    held.down = true;
    ExpectCommands({{0, held, {}},
                    {20, held, {}},
                    {1000, held, {}},  // no repeat of a direction held before
                    {1020, kRest, {}},
                    {1040, held, {C::Next, C::Press, C::Cancel}}});
}

TEST(MenuPadTest, AHeldDirectionRepeatsOnceADelayHasPassedWithoutBursts) {
    ExpectCommands({{0, kRest, {}},
                    {100, Pad(false, true, false, false), {C::Next}},
                    {499, Pad(false, true, false, false), {}},
                    {500, Pad(false, true, false, false), {C::Next}},
                    {649, Pad(false, true, false, false), {}},
                    {650, Pad(false, true, false, false), {C::Next}},
                    {2000, Pad(false, true, false, false), {C::Next}},  // late: one, not nine
                    {2100, Pad(false, true, false, false), {}},
                    {2150, Pad(false, true, false, false), {C::Next}},
                    // Another direction is a new push, with its own delay.
                    {2160, Pad(true, false, false, false), {C::Previous}},
                    {2170, Pad(false, false, true, false), {C::Previous}},
                    {2180, Pad(false, false, false, true), {C::Next}},
                    {2190, kRest, {}}});
}

TEST(MenuPadTest, TheStickCountsPastHalfWayAndUntilNearlyBack) {
    ExpectCommands({{0, kRest, {}},
                    {10, Stick(0, 16383), {}},  // not yet half way
                    {20, Stick(0, 16384), {C::Next}},
                    {30, Stick(0, 8192), {}},  // on its way back, still held
                    {40, Stick(0, 8191), {}},  // let go
                    {50, Stick(-20000, 0), {C::Previous}},
                    {60, Stick(-9000, 30000), {}},  // the held direction wins while it stays pushed
                    {70, Stick(0, 30000), {C::Next}},
                    {80, Stick(0, 0), {}},
                    {90, Stick(20000, -19000), {C::Next}},  // the axis pushed further: right
                    {100, Stick(0, 0), {}},
                    {110, Stick(-25000, -26000), {C::Previous}},
                    // Flicked from one side to the other between two readings: a new direction.
                    {120, Stick(0, 30000), {C::Next}},
                    {130, Stick(0, -30000), {C::Previous}},
                    {140, Stick(30000, 0), {C::Next}},
                    {150, Stick(-30000, 0), {C::Previous}}});
}

}  // namespace
}  // namespace testing
}  // namespace drownlight
