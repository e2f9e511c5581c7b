// CFG.INI: read into the options screen's check boxes at every start-up and after every Start,
// written by Start.
#include "screens/settings.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "game/game.hpp"

namespace drownlight {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "CFG.INI";
constexpr const char* kCannotRead =
    "Cannot Find Or Access CFG.INI... Using 'Normal Default' settings.";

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
    double value = 0;
    const auto [end, error] =
        std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (error != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// A file the player made read-only is made writable again, so that Start can rewrite it.
void MakeWritable(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::is_regular_file(status)) return;
    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
        fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
}

// The beginning of the file, at most kSettingsReadLimit bytes; nothing when it is missing, is
// not a plain file (a folder, a pipe, a device) or cannot be read.
std::optional<std::string> ReadBeginning(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(kSettingsReadLimit, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) return std::nullopt;
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A new file beside CFG.INI that nobody else is using; -1 when the folder takes none.
int CreateTemporary(const fs::path& folder, fs::path& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder / (std::string(kFileName) + "." + std::to_string(::getpid()) + "." +
                              std::to_string(attempt) + ".tmp");
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

// clang-format off
const Speed kSpeeds[5] = {
    {&OptionsScreen::DefSpeed, 1, 1, 39},  // "x0": the default
    {&OptionsScreen::Frame2,   2, 1, 30},  // "x2": faster
    {&OptionsScreen::Frame3,   3, 2, 25},  // "x3": fastest, each step doubled
    {&OptionsScreen::Slow2,    5, 1, 46},  // "x2": slower
    {&OptionsScreen::Slow3,    6, 1, 54},  // "x3": slowest
};
// clang-format on

// The play options, in the file's lines 2 to 6.
const Box kPlayOptions[5] = {&OptionsScreen::Check1, &OptionsScreen::Hyperspc,
                             &OptionsScreen::Check3, &OptionsScreen::Check4,
                             &OptionsScreen::Check5};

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
        if (count >= parsed.values.size()) return;  // values after the sixth are ignored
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

void LoadInVariables(Game& game, std::int16_t Cknt) {
    // 1. The file lives in the current directory, whichever that is.
    std::error_code ec;
    const fs::path folder = fs::current_path(ec);
    game.WorkingDir = ec ? std::string() : folder.string();
    const fs::path path = fs::path(game.WorkingDir) / kFileName;

    // 2-6. Read what can be read, remembering whether anything failed.
    MakeWritable(path);
    ParsedSettings parsed;
    if (const auto text = ReadBeginning(path)) parsed = ParseSettings(*text);
    const bool failed = ec || !parsed.complete;

    // 7-8. "x0", then the stored speed; each box's handler clears the others.
    game.SetValue(game.Options().DefSpeed(), 1);
    if (const auto& code = parsed.values[0]) {
        for (const Speed& speed : kSpeeds)
            if (*code == speed.code) game.SetValue((game.Options().*speed.box)(), 1);
    }

    // 9. The play options: checked only by a value of exactly 1.
    for (Box box : kPlayOptions) game.SetValue((game.Options().*box)(), 0);
    // (Each box is taken from the table before the call: GCC 12's bounds check miscompiles a
    // call through an indexed member-function pointer at -O0.)
    for (std::size_t i = 0; i < 5; ++i) {
        const auto& value = parsed.values[i + 1];
        const Box box = kPlayOptions[i];
        if (value && *value == 1) game.SetValue((game.Options().*box)(), 1);
    }

    // 10-11. The play field's speed from the speed boxes.
    State& s = game.state;
    s.PShValMax = 60;
    OptionsScreen& o = game.Options();
    bool anyFaster = false;
    for (const Speed& speed : kSpeeds)
        if (speed.code != 1 && (o.*speed.box)().Value == 1) anyFaster = true;
    for (const Speed& speed : kSpeeds) {
        const bool applies =
            speed.code == 1 ? (o.DefSpeed().Value == 1 || !anyFaster) : (o.*speed.box)().Value == 1;
        if (applies) {
            s.Mult = speed.Mult;
            s.TDel = speed.TDel;
        }
    }

    // 12.
    if (Cknt == 1 && failed) game.platform.MessageBox("Drownlight", kCannotRead);
}

void WriteSettings(Game& game, const Settings& settings) {
    // The new file is written beside the old one and then takes its place, so a full disk or an
    // end of the program half way leaves the previous settings whole. Nothing is reported.
    const fs::path folder = game.WorkingDir.empty() ? fs::path(".") : fs::path(game.WorkingDir);
    const fs::path path = folder / kFileName;
    MakeWritable(path);

    fs::path temporary;
    const int fd = CreateTemporary(folder, temporary);
    if (fd < 0) return;
    const bool written = WriteAll(fd, FormatSettings(settings)) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return;
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace drownlight
