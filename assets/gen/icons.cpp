// The icons and sprite pictures, read from the 32 x 32 text maps in assets/icons.
//
// A map file has a `palette` section (one line a colour: a character and a hex colour, or
// `clear`) and a `pixels` section of 32 rows of 32 characters; `.` is always clear. A file may
// start with `base other.txt`: it then takes the other map, replaces the colours it names and
// lays its own pixels over it, `.` leaving the base's pixel. The sub's four heading pictures are
// one map turned by quarter turns, so they are the same sub facing four ways.
#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "assets/gen/generate.hpp"

namespace drownlight::gen {

namespace {

constexpr int kSize = 32;

struct Map {
    std::map<char, std::array<std::uint8_t, 4>> palette;
    std::array<std::string, kSize> rows;
};

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what) {
    throw std::runtime_error(file.string() + ": " + what);
}

Map LoadMap(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) Fail(file, "cannot read");
    Map map;
    for (auto& row : map.rows) row.assign(kSize, '.');
    map.palette['.'] = {0, 0, 0, 0};
    std::string line, section;
    int row = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("base ", 0) == 0) {
            map = LoadMap(file.parent_path() / line.substr(5));
        } else if (line == "palette" || line == "pixels") {
            section = line;
        } else if (section == "palette") {
            std::istringstream words(line.substr(1));
            std::string colour;
            words >> colour;
            if (colour == "clear") {
                map.palette[line[0]] = {0, 0, 0, 0};
            } else {
                const auto hex = std::stoul(colour, nullptr, 16);
                map.palette[line[0]] = {static_cast<std::uint8_t>(hex >> 16),
                                        static_cast<std::uint8_t>(hex >> 8),
                                        static_cast<std::uint8_t>(hex), 255};
            }
        } else if (section == "pixels") {
            if (row >= kSize || line.size() != kSize) Fail(file, "rows must be 32 by 32");
            for (int x = 0; x < kSize; ++x) {
                if (line[x] != '.') map.rows[row][x] = line[x];
            }
            ++row;
        }
    }
    if (row != kSize) Fail(file, "rows must be 32 by 32");
    return map;
}

// Turned clockwise by a quarter turn `turns` times.
Map Turn(Map map, int turns) {
    for (int t = 0; t < turns; ++t) {
        Map turned = map;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) turned.rows[y][x] = map.rows[kSize - 1 - x][y];
        }
        map = turned;
    }
    return map;
}

Rgba Paint(const Map& map, const std::filesystem::path& file) {
    Rgba picture{kSize, kSize, std::vector<std::uint8_t>(kSize * kSize * 4)};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const auto colour = map.palette.find(map.rows[y][x]);
            if (colour == map.palette.end()) {
                Fail(file, std::string("no colour for '") + map.rows[y][x] + "'");
            }
            for (int i = 0; i < 4; ++i) picture.pixels[(y * kSize + x) * 4 + i] = colour->second[i];
        }
    }
    return picture;
}

struct Recipe {
    int number;
    const char* file;
    int quarterTurns;
};

// The bar of `sub-bar.txt` points up; turned, it points right, down and left.
constexpr Recipe kRecipes[] = {
    {1, "emblem.txt", 0},
    {2, "sub-bar.txt", 2},
    {3, "sub-bar.txt", 3},
    {4, "sub-bar.txt", 1},
    {5, "sub.txt", 0},
    {6, "burst.txt", 0},
    {7, "hunter.txt", 0},
    {8, "hunter-torpedo.txt", 0},
    {10, "sub-bar.txt", 0},
    {101, "mine.txt", 0},
    {102, "exploding-mine.txt", 0},
    {103, "player-torpedo.txt", 0},
    {105, "coin.txt", 0},
};

}  // namespace

std::vector<NumberedPicture> MakeIcons(const std::filesystem::path& folder) {
    std::vector<NumberedPicture> pictures;
    for (const Recipe& r : kRecipes) {
        const auto file = folder / r.file;
        pictures.push_back({r.number, Paint(Turn(LoadMap(file), r.quarterTurns), file)});
    }
    return pictures;
}

}  // namespace drownlight::gen
