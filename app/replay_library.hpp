// The kept games: one recording per game in the kept games' folder, each named by the date and
// time its game began. The folder is the player's too: files the game did not name, or that
// the player renamed, are listed and played but never removed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/replay/replay_file.hpp"

namespace drownlight {

struct KeptGame {
    std::string path;
    std::string name;                            // the file's own name
    std::optional<replay::FileSummary> summary;  // none when it cannot be read
    std::string problem;                         // why not, in words
    // When its game began (seconds since 1970), its score; 0 when the file does not say.
    std::int64_t Started() const;
    std::int64_t Score() const;
};

// Every recording in the folder (*.replay), the earliest game first.
std::vector<KeptGame> KeptGames(const std::string& folder);

// What --replays prints: a line for each game (date, score, level, length, file) under a
// heading, and what keeps one from being played.
std::string KeptGamesText(const std::vector<KeptGame>& games, std::uint64_t rules);

// "best": the kept game these rules can play with the highest score (the latest of equal ones);
// "last": the latest. Its path, or empty with the reason.
std::string PickKeptGame(const std::vector<KeptGame>& games, std::string_view which,
                         std::uint64_t rules, std::string& error);

// The file name of a game begun at `started` (seconds since 1970, named in local time); `tie`
// tells apart games begun in the same second (0 for the first).
std::string GameFileName(std::int64_t started, int tie);
// Whether the name is one GameFileName gives.
bool IsGameFileName(std::string_view name);

// Removes the game's own files (still under the name it gave them, readable and not being
// written) that are neither among the `keepLast` latest games nor the `keepBest` best by score.
void PruneKeptGames(const std::string& folder, int keepLast, int keepBest);

}  // namespace drownlight
