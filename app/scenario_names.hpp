// The names a scenario line may use (the state record's fields, the joystick module's variables,
// the screens, their elements and properties, what a click may hit, the procedures a call may
// run) and the numbers it may give: resolved and checked when the line is parsed, before
// anything runs.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "app/scenario.hpp"
#include "game/game.hpp"

namespace drownlight::scenario {

// ---- Words and numbers of a scenario line.

// A word of the line as an error message quotes it: the first bytes at most, escaped, so that a
// message is one short line of plain text whatever the scenario holds.
std::string Quote(std::string_view word);

ScenarioError UnknownName(std::string_view name);

// A whole number from low to high, or a ScenarioError.
long long Integer(std::string_view text, long long low, long long high);

inline constexpr long long kInt32Min = std::numeric_limits<std::int32_t>::min();
inline constexpr long long kInt32Max = std::numeric_limits<std::int32_t>::max();

// ---- Variables.

// A field of the state record.
struct StateField {
    const char* name;
    std::variant<std::int16_t State::*, std::int32_t State::*> member;
};
// The state record, in the order the dump lists it.
std::span<const StateField> StateFields();

long long Read(const State& s, const StateField& f);
// A 16-bit variable keeps the low 16 bits, as storing into one does.
void Write(State& s, const StateField& f, long long value);

// A variable of the joystick module.
struct JoyField {
    const char* name;
    std::int32_t JoystickState::*member;
};
// In the order the dump lists them.
std::span<const JoyField> JoyFields();

// ---- Screens.

enum class ScreenId { UnivTS, Options, PlayFld };
inline constexpr std::array<ScreenId, 3> kScreenOrder = {ScreenId::UnivTS, ScreenId::Options,
                                                         ScreenId::PlayFld};

const char* ScreenName(ScreenId id);
// The screen as it is, loaded or not.
Screen& Raw(Game& game, ScreenId id);
// The screen in use: loaded first when it is not.
Screen& Use(Game& game, ScreenId id);

// What a click may hit: the title screen's buttons, the options screen's button and boxes.
struct Clickable {
    const char* name;
    ScreenId screen;
};
const Clickable* ClickableNamed(std::string_view name);  // null for none

// The play field's procedures a scenario may call.
struct Procedure {
    const char* name;
    void (*run)(Game&);
};
const Procedure* ProcedureNamed(std::string_view name);  // null for none

// ---- Names of print and set.

enum class Prop { Left, Top, Width, Height, Visible, Picture, Caption, Value, Loaded };

// A name of a scenario line, resolved.
struct Target {
    enum class Kind {
        State,
        Joy,
        JoyButtons,
        JoyButton,
        TimerInterval,
        Clock,
        Sounds,
        Messages,
        Pointer,
        SoundsDropped,
        MessagesDropped,
        PointerDropped,
        ScreenProp,
        ElementProp
    };
    Kind kind = Kind::Clock;
    const StateField* state = nullptr;
    const JoyField* joy = nullptr;
    int index = 0;  // JoyButton(i)
    ScreenId screen = ScreenId::PlayFld;
    std::string element;
    Prop prop = Prop::Left;
};

// The target a name stands for, or a ScenarioError for an unknown name.
Target Resolve(std::string_view name);

// A set, checked and ready to apply.
struct Assignment {
    Target target;
    long long number = 0;
    std::string text;  // captions
};

// A set's name and value (the rest of its line), checked: a ScenarioError for a name that cannot
// be set or a value out of its range.
Assignment ParseAssignment(std::string_view name, std::string_view valueText);

}  // namespace drownlight::scenario
