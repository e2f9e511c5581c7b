// CFG.INI: the speed and the play options, kept between runs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "game/game.hpp"
#include "screens/boxes.hpp"

namespace drownlight {

// The play options' check boxes in the file's order (its lines from the second on): the file's
// values, Start's choices and the settings read take their number and their order from here.
inline constexpr Box kPlayOptions[] = {
    BoxOf<&OptionsScreen::Check1>,    // cheat mode
    BoxOf<&OptionsScreen::Hyperspc>,  // the transport
    BoxOf<&OptionsScreen::Check3>,    // firing stops the sub
    BoxOf<&OptionsScreen::Check4>,    // long coasting
    BoxOf<&OptionsScreen::Check5>,    // placed at the desktop's top
};
inline constexpr std::size_t kPlayOptionCount = std::size(kPlayOptions);
// The file's values: the speed, then each play option.
inline constexpr std::size_t kSettingsValues = 1 + kPlayOptionCount;

// The values as Start stores them: the speed code (1, 2, 3, 5 or 6; none when no speed box is
// checked), then 1 or 0 for each play option, in kPlayOptions' order.
struct Settings {
    std::optional<int> speed = 1;
    std::array<int, kPlayOptionCount> options{};
};

// The speed boxes with their codes in the file and their speeds, in the order the speed rule
// applies them: a later checked box overrides an earlier one.
struct Speed {
    Box box;
    int code;           // in the file's first line
    std::int32_t Mult;  // the play field's step factor
    std::int16_t TDel;  // Timer1's interval, ms
};
extern const Speed kSpeeds[5];  // the table is in settings.cpp

// The file's text: each value as a space, its digits and a space, an empty value as nothing,
// every line ended by CR LF.
std::string FormatSettings(const Settings& settings);

// What a file's text holds: values separated by line ends or commas, blanks around them ignored,
// an empty line an empty value, values after the last (kSettingsValues) ignored. Each value is
// kept as a number; one that is empty or not a number is kept empty. `complete` is false when
// fewer values were found or one of them was text.
struct ParsedSettings {
    std::array<std::optional<double>, kSettingsValues> values;
    bool complete = false;
};
ParsedSettings ParseSettings(std::string_view text);

// The most of CFG.INI that is read is kSettingsReadLimit (platform/platform.hpp): the browser's
// window layer keeps the file in its own storage and holds it to the same bound.

// LoadInVariables, which reads the file, is declared with the program's context in
// game/game.hpp: the play field's load runs it too.

// Replaces CFG.INI in the folder of the latest read with these values; false when it cannot
// (a full disk, a folder without write access), which leaves the previous file whole.
bool WriteSettings(Game& game, const Settings& settings);

// Choices that could not be saved: taken as if read back from the file, so that they apply to
// this game all the same, and the player is told once in the run that they were not saved.
void TakeUnsavedChoices(Game& game, const Settings& choices);
}  // namespace drownlight
