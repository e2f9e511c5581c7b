// CFG.INI: read into the options screen's check boxes at every start-up and after every Start,
// written by Start.
#include "screens/settings.hpp"

#include <cctype>
#include <filesystem>

#include "game/game.hpp"
#include "platform/files.hpp"
#include "platform/paths.hpp"
#include "screens/boxes.hpp"
#include "screens/decimal.hpp"

namespace drownlight {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "CFG.INI";
constexpr const char* kCannotRead =
    "Cannot Find Or Access CFG.INI... Using 'Normal Default' settings.";
constexpr const char* kCannotSave = "Cannot Save CFG.INI... Your choices apply to this game only.";

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A value as a number ("1", "01", "+1" and "1.0" are all one); nothing for text, including the
// words "inf" and "nan" that the conversion would otherwise take for numbers.
std::optional<double> Number(std::string_view s) {
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    const std::size_t first = !s.empty() && s.front() == '-' ? 1 : 0;
    if (first >= s.size() ||
        !(std::isdigit(static_cast<unsigned char>(s[first])) || s[first] == '.'))
        return std::nullopt;
    return ParseDecimal(s);
}

bool SaveFile(const std::string& workingDir, const Settings& settings) {
    // The new file takes the old one's place in one step (platform/files.hpp), so a full disk or
    // an end of the program half way leaves the previous settings whole. A folder named for
    // the settings is made when they are first saved.
    const fs::path folder = workingDir.empty() ? fs::path(".") : PathOf(workingDir);
    std::string error;
    return files::MakeFolder(TextOf(folder), error) &&
           files::ReplaceWhole(TextOf(folder / kFileName), FormatSettings(settings), error);
}

}  // namespace

// clang-format off
const Speed kSpeeds[5] = {
    {BoxOf<&OptionsScreen::DefSpeed>, 1, 1, 39},  // "x0": the default
    {BoxOf<&OptionsScreen::Frame2>,   2, 1, 30},  // "x2": faster
    {BoxOf<&OptionsScreen::Frame3>,   3, 2, 25},  // "x3": fastest, each step doubled
    {BoxOf<&OptionsScreen::Slow2>,    5, 1, 46},  // "x2": slower
    {BoxOf<&OptionsScreen::Slow3>,    6, 1, 54},  // "x3": slowest
};
// clang-format on

std::string FormatSettings(const Settings& settings) {
    auto line = [](std::optional<int> value) {
        return value ? " " + std::to_string(*value) + " \r\n" : std::string("\r\n");
    };
    std::string text = line(settings.speed);
    for (int option : settings.options) text += line(option);
    return text;
}

ParsedSettings ParseSettings(std::string_view text) {
    ParsedSettings parsed;
    std::size_t count = 0;
    bool allNumbers = true;
    auto take = [&](std::string_view field) {
        if (count >= parsed.values.size()) return;  // values after the last are ignored
        field = TrimBlanks(field);
        if (!field.empty()) {
            parsed.values[count] = Number(field);
            if (!parsed.values[count]) allNumbers = false;
        }
        ++count;
    };

    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != ',' && c != '\r' && c != '\n') continue;
        take(text.substr(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // What follows the last separator is a value only when something is there.
    if (!TrimBlanks(text.substr(start)).empty()) take(text.substr(start));

    parsed.complete = count >= parsed.values.size() && allNumbers;
    return parsed;
}

namespace {

// What the reader does with the text it was given: the check boxes, the speed, the message.
void TakeSettings(Game& game, const SettingsText& read, std::int16_t Cknt) {
    // Read what can be read, remembering whether anything failed.
    ParsedSettings parsed;
    if (read.text) parsed = ParseSettings(*read.text);
    const bool failed = !read.folderFound || !parsed.complete;

    // "x0", then the stored speed; each box's handler clears the others.
    game.SetValue(game.Options().DefSpeed(), 1);
    if (const auto& code = parsed.values[0]) {
        for (const Speed& speed : kSpeeds)
            if (*code == speed.code) game.SetValue(speed.box(game.Options()), 1);
    }

    // The play options: checked only by a value of exactly 1.
    for (Box box : kPlayOptions) game.SetValue(box(game.Options()), 0);
    for (std::size_t i = 0; i < kPlayOptionCount; ++i) {
        const auto& value = parsed.values[i + 1];
        if (value && *value == 1) game.SetValue(kPlayOptions[i](game.Options()), 1);
    }

    // The play field's speed from the speed boxes.
    State& s = game.state;
    s.PShValMax = 60;
    OptionsScreen& o = game.Options();
    bool anyFaster = false;
    for (const Speed& speed : kSpeeds)
        if (speed.code != 1 && speed.box(o).Value == 1) anyFaster = true;
    for (const Speed& speed : kSpeeds) {
        const bool applies =
            speed.code == 1 ? (o.DefSpeed().Value == 1 || !anyFaster) : speed.box(o).Value == 1;
        if (applies) {
            s.Mult = speed.Mult;
            s.TDel = speed.TDel;
        }
    }

    // Only the title screen's read tells the player of a missing or damaged file.
    if (Cknt == 1 && failed) game.platform.MessageBox("Drownlight", kCannotRead);
}

}  // namespace

void LoadInVariables(Game& game, std::int16_t Cknt) {
    const SettingsText read = game.platform.ReadSettings([&game] {
        // The file lives in the current directory, whichever that is, unless the player
        // named a folder for it.
        std::error_code ec;
        const fs::path folder = game.settingsDir.empty()
                                    ? fs::current_path(ec)
                                    : fs::absolute(PathOf(game.settingsDir), ec);
        game.WorkingDir = ec ? std::string() : TextOf(folder);
        const std::string path = TextOf(PathOf(game.WorkingDir) / kFileName);
        files::MakeWritable(path);
        return SettingsText{!ec, files::ReadBeginning(path, kSettingsReadLimit)};
    });
    TakeSettings(game, read, Cknt);
}

void TakeUnsavedChoices(Game& game, const Settings& choices) {
    // Read back as the file would have been: through the window layer, so a recording keeps
    // them like any read.
    const SettingsText read = game.platform.ReadSettings([&choices] {
        return SettingsText{true, FormatSettings(choices)};
    });
    TakeSettings(game, read, 0);
    if (game.unsavedChoicesTold) return;
    game.unsavedChoicesTold = true;
    game.platform.MessageBox("Drownlight", kCannotSave);
}

bool WriteSettings(Game& game, const Settings& settings) {
    return game.platform.WriteSettings([&] { return SaveFile(game.WorkingDir, settings); });
}

}  // namespace drownlight
