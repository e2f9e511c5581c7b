// CFG.INI: read into the options screen's check boxes at every start-up and after every Start,
// written by Start.
#include "screens/settings.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "game/game.hpp"
#include "screens/boxes.hpp"
#include "screens/decimal.hpp"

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
    return ParseDecimal(s);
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

// The one temporary file beside CFG.INI, opened empty and locked; -1 when the folder takes
// none. Its name is always the same, so a save cut short (the program killed half way) leaves
// at most this one file behind, and the next save takes it over. The lock keeps two programs
// saving into one folder at the same moment out of each other's file: a file that was renamed
// to CFG.INI while this one waited for its lock is not the temporary any more, and the name is
// opened again. It is emptied only once it is held.
int OpenTemporary(const fs::path& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Never through a link, and never waiting on a pipe someone left under that name.
        const int fd = ::open(temporary.c_str(),
                              O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd < 0) {
            // Only a regular file of ours belongs under that name: anything else is removed.
            if ((errno == ELOOP || errno == ENXIO) && ::unlink(temporary.c_str()) == 0) continue;
            return -1;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error != EWOULDBLOCK) return -1;
            ::usleep(10000);  // another save is under way: it takes a few milliseconds
            continue;
        }
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) != 0 || ::lstat(temporary.c_str(), &named) != 0 ||
            opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) {
            ::close(fd);  // renamed or removed while this one waited
            continue;
        }
        const bool regular = S_ISREG(opened.st_mode);
        if (regular && ::ftruncate(fd, 0) == 0) return fd;
        ::close(fd);
        if (regular || ::unlink(temporary.c_str()) != 0) return -1;
    }
    return -1;
}

void ReplaceFile(const std::string& workingDir, const Settings& settings) {
    // The new file is written beside the old one and then takes its place, so a full disk or an
    // end of the program half way leaves the previous settings whole. Nothing is reported.
    const fs::path folder = workingDir.empty() ? fs::path(".") : fs::path(workingDir);
    const fs::path path = folder / kFileName;
    MakeWritable(path);
    // A folder named for the settings is made when they are first saved.
    std::error_code ec;
    fs::create_directories(folder, ec);

    const fs::path temporary = folder / (std::string(kFileName) + ".tmp");
    const int fd = OpenTemporary(temporary);
    if (fd < 0) return;
    const bool written = WriteAll(fd, FormatSettings(settings)) && ::fsync(fd) == 0;
    // Renamed (or removed) while still locked, so that no other save empties it in between.
    const bool saved = written && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!saved) ::unlink(temporary.c_str());
    ::close(fd);
    if (!saved) return;
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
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

void LoadInVariables(Game& game, std::int16_t Cknt) {
    const SettingsText read = game.platform.ReadSettings([&game] {
        // The file lives in the current directory, whichever that is, unless the player
        // named a folder for it.
        std::error_code ec;
        const fs::path folder =
            game.settingsDir.empty() ? fs::current_path(ec) : fs::absolute(game.settingsDir, ec);
        game.WorkingDir = ec ? std::string() : folder.string();
        const fs::path path = fs::path(game.WorkingDir) / kFileName;
        MakeWritable(path);
        return SettingsText{!ec, ReadBeginning(path)};
    });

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

void WriteSettings(Game& game, const Settings& settings) {
    game.platform.WriteSettings([&] { ReplaceFile(game.WorkingDir, settings); });
}

}  // namespace drownlight
