/*
 * Reads the kept games' folder, lists it as text, picks a game to play back and prunes the folder.
 * KeptGames reads each ".replay" file and either summarizes it or keeps the reason it cannot be
 * read. It sorts the result by start time, then name; KeptGamesText, PickKeptGame and
 * PruneKeptGames all rely on that earliest-first order. GameFileName and IsGameFileName share one
 * naming scheme, so pruning touches only files named the way the game names its own.
 */
#include "app/replay_library.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <set>

#include "platform/files.hpp"

namespace drownlight {

namespace {

constexpr std::string_view kExtension = ".replay";
// "2026-06-13_14-05-22": the local date and time, sortable.
constexpr std::string_view kNamePattern = "dddd-dd-dd_dd-dd-dd";

std::string LocalTime(std::int64_t seconds, const char* format) {
    const auto t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // A time that cannot be converted, or text too long for the buffer (strftime gives 0), is
    // shown as "?".
    if (!::localtime_r(&t, &local)) return "?";
    char text[64];
    return std::strftime(text, sizeof text, format, &local) ? text : "?";
}

// For example, 3725000 ms is 3725 s, shown as "1:02:05"; 125000 ms is shown as "2:05".
// Milliseconds below a whole second are dropped.
std::string Length(std::uint64_t ms) {
    const std::uint64_t seconds = ms / 1000;
    char text[32];
    if (seconds >= 3600) {
        std::snprintf(text, sizeof text, "%llu:%02llu:%02llu",
                      static_cast<unsigned long long>(seconds / 3600),
                      static_cast<unsigned long long>(seconds / 60 % 60),
                      static_cast<unsigned long long>(seconds % 60));
    } else {
        std::snprintf(text, sizeof text, "%llu:%02llu",
                      static_cast<unsigned long long>(seconds / 60),
                      static_cast<unsigned long long>(seconds % 60));
    }
    return text;
}

bool Playable(const KeptGame& game, std::uint64_t rules) {
    return game.summary && game.summary->header.rules == rules;
}

// Whether the game may remove the file: one of its own, under the name it was given.
bool Ours(const KeptGame& game) {
    // The shown name stored in the file must equal the file's own name. A kept game that was
    // copied or renamed therefore no longer counts, and is never removed.
    return IsGameFileName(game.name) && game.summary && game.summary->game &&
           game.summary->shownName == game.name;
}

}  // namespace

std::int64_t KeptGame::Started() const {
    return summary && summary->game ? summary->game->started : 0;
}

std::int64_t KeptGame::Score() const {
    return summary && summary->game ? summary->game->score : 0;
}

std::vector<KeptGame> KeptGames(const std::string& folder) {
    std::vector<KeptGame> games;
    for (const std::string& name : files::PlainFiles(folder)) {
        // A file named just ".replay" is skipped, as is any file without that ending.
        if (name.size() <= kExtension.size() || !name.ends_with(kExtension)) continue;
        KeptGame game;
        game.name = name;
        game.path = folder + "/" + name;
        std::vector<std::uint8_t> bytes;
        // A file that cannot be read is still listed, without a summary and with its problem, so
        // the listing can say why it cannot be played.
        if (!files::ReadWhole(game.path, replay::kMaxFileBytes, bytes, game.problem)) {
            games.push_back(std::move(game));
            continue;
        }
        try {
            game.summary = replay::Summarize(bytes);
        } catch (const replay::ReplayError& e) {
            game.problem = e.what();
        }
        games.push_back(std::move(game));
    }
    // Games without a summary start at 0, so they sort first. The name breaks ties between games
    // that began in the same second.
    std::sort(games.begin(), games.end(), [](const KeptGame& a, const KeptGame& b) {
        return std::pair(a.Started(), a.name) < std::pair(b.Started(), b.name);
    });
    return games;
}

std::string KeptGamesText(const std::vector<KeptGame>& games, std::uint64_t rules) {
    std::string text = "Date                   Score  Level  Length  File\n";
    for (const KeptGame& game : games) {
        char line[128];
        const auto& played = game.summary ? game.summary->game : std::nullopt;
        if (played) {
            std::snprintf(line, sizeof line, "%-19s %8lld %6lld %7s  ",
                          LocalTime(played->started, "%Y-%m-%d %H:%M:%S").c_str(),
                          static_cast<long long>(played->score),
                          static_cast<long long>(played->level), Length(played->lengthMs).c_str());
        } else {
            std::snprintf(line, sizeof line, "%-19s %8s %6s %7s  ", "-", "-", "-", "-");
        }
        text += line + game.path;
        // Only the first matching note is added: unreadable, then other rules, then not ended.
        if (!game.summary) {
            text += "  (cannot be played: " + game.problem + ")";
        } else if (game.summary->header.rules != rules) {
            text += "  (recorded by other game rules, " +
                    replay::FingerprintText(game.summary->header.rules) + ")";
        } else if (!played || !played->over) {
            text += "  (cut short)";
        }
        text += '\n';
    }
    return text;
}

std::string PickKeptGame(const std::vector<KeptGame>& games, std::string_view which,
                         std::uint64_t rules, std::string& error) {
    const KeptGame* pick = nullptr;
    int others = 0;
    for (const KeptGame& game : games) {  // the earliest first: a later one of equal score wins
        if (!Playable(game, rules) || !game.summary->game) {
            // Only summarized files that fail the rules check or hold no game are counted;
            // unreadable ones are not.
            others += game.summary ? 1 : 0;
            continue;
        }
        // With "last", each playable game replaces the pick, so the final pick is the latest in
        // the order. Otherwise `>=` lets the later of equal scores win.
        if (!pick || which == "last" || game.Score() >= pick->Score()) pick = &game;
    }
    if (pick) return pick->path;
    error = "no kept game to play";
    if (others > 0)
        error += " (" + std::to_string(others) + " recorded by other versions of the game's rules)";
    return {};
}

std::string GameFileName(std::int64_t started, int tie) {
    std::string name = LocalTime(started, "%Y-%m-%d_%H-%M-%S");
    // Tie 0 adds nothing, tie 1 adds "-2" and tie 2 adds "-3", so the second file of a second is
    // "...-2.replay".
    if (tie > 0) name += "-" + std::to_string(tie + 1);
    return name + std::string(kExtension);
}

bool IsGameFileName(std::string_view name) {
    // The length test comes before indexing, so every pattern position below exists.
    if (!name.ends_with(kExtension) || name.size() < kNamePattern.size() + kExtension.size())
        return false;
    name.remove_suffix(kExtension.size());
    for (std::size_t i = 0; i < kNamePattern.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(name[i])) != 0;
        // 'd' positions must hold a digit; every other position must match the pattern's character
        // exactly.
        if (kNamePattern[i] == 'd' ? !digit : name[i] != kNamePattern[i]) return false;
    }
    const std::string_view tie = name.substr(kNamePattern.size());
    if (tie.empty()) return true;
    // A tie suffix is '-' followed by one or more digits: "-2" passes, "-" alone fails.
    return tie.size() >= 2 && tie[0] == '-' && std::all_of(tie.begin() + 1, tie.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) != 0;
           });
}

void PruneKeptGames(const std::string& folder, int keepLast, int keepBest) {
    std::vector<KeptGame> ours;
    for (KeptGame& game : KeptGames(folder))
        if (Ours(game)) ours.push_back(std::move(game));
    std::set<std::string> kept;
    // The latest games (the list runs from the earliest) ...
    for (std::size_t i = 0; i < ours.size(); ++i)
        if (ours.size() - i <= static_cast<std::size_t>(keepLast)) kept.insert(ours[i].name);
    // ... and the best, the later of equal scores first.
    std::vector<const KeptGame*> best;
    for (const KeptGame& game : ours) best.push_back(&game);
    // The sort is by score, then by start time, descending. A keepBest of 0 keeps none of them on
    // this account.
    std::stable_sort(best.begin(), best.end(), [](const KeptGame* a, const KeptGame* b) {
        return std::pair(a->Score(), a->Started()) > std::pair(b->Score(), b->Started());
    });
    for (std::size_t i = 0; i < best.size() && i < static_cast<std::size_t>(keepBest); ++i)
        kept.insert(best[i]->name);
    for (const KeptGame& game : ours)
        if (!kept.count(game.name)) files::RemoveUnlessInUse(game.path);
}

}  // namespace drownlight
