// The play field's own repeat of a held key.
#include "platform/sdl/key_repeat.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/sdl_keys.hpp"

namespace drownlight {
namespace {

// The repeats seen when the loop checks at each of `checks` (ms).
std::vector<std::pair<std::int64_t, int>> Repeats(KeyRepeat& r,
                                                  const std::vector<std::int64_t>& checks) {
    std::vector<std::pair<std::int64_t, int>> seen;
    for (std::int64_t t : checks)
        if (const int code = r.Due(t)) seen.emplace_back(t, code);
    return seen;
}

TEST(KeyRepeatTest, FirstAfterTheDelayThenEveryInterval) {
    KeyRepeat r;
    r.Set(250, 33);
    r.Press(37, 1000);
    EXPECT_EQ(r.Deadline(), 1250);
    std::vector<std::int64_t> everyMs;
    for (std::int64_t t = 1000; t <= 1400; ++t) everyMs.push_back(t);
    const auto seen = Repeats(r, everyMs);
    const std::vector<std::pair<std::int64_t, int>> expected = {
        {1250, 37}, {1283, 37}, {1316, 37}, {1349, 37}, {1382, 37}};
    EXPECT_EQ(seen, expected);
}

TEST(KeyRepeatTest, LateChecksGiveOneRepeatAndNoBurst) {
    KeyRepeat r;
    r.Set(250, 33);
    r.Press(32, 0);
    // The loop was held for a second: one repeat, then the schedule starts again from there.
    EXPECT_EQ(r.Due(1000), 32);
    EXPECT_EQ(r.Due(1000), 0);
    EXPECT_EQ(r.Deadline(), 1033);
    EXPECT_EQ(r.Due(1032), 0);
    EXPECT_EQ(r.Due(1033), 32);
    // Slightly late: the next deadline keeps its place, no drift.
    EXPECT_EQ(r.Due(1070), 32);
    EXPECT_EQ(r.Deadline(), 1099);
}

TEST(KeyRepeatTest, TheLastKeyPressedRepeatsUntilItIsReleased) {
    KeyRepeat r;
    r.Set(100, 50);
    r.Press(38, 0);
    r.Press(32, 10);  // Space pressed while Up is held: Space repeats
    EXPECT_EQ(r.Due(100), 0);
    EXPECT_EQ(r.Due(110), 32);
    r.Release(38);  // another key up: Space goes on
    EXPECT_EQ(r.Due(160), 32);
    r.Release(32);
    EXPECT_EQ(r.Deadline(), -1);
    EXPECT_EQ(r.Due(1000), 0);
    r.Press(16, 2000);
    r.ReleaseAll();  // focus lost
    EXPECT_EQ(r.Due(3000), 0);
}

TEST(KeyRepeatTest, NothingRepeatsUntilTheGameAsks) {
    KeyRepeat r;
    r.Press(40, 0);
    EXPECT_FALSE(r.Enabled());
    EXPECT_EQ(r.Deadline(), -1);
    EXPECT_EQ(r.Due(100000), 0);
}

TEST(KeyCodesTest, ScancodesBecomeTheGamesVirtualKeys) {
    struct Row {
        SDL_Scancode scancode;
        int code;
    };
    const Row rows[] = {
        {SDL_SCANCODE_LEFT, 37},   {SDL_SCANCODE_UP, 38},     {SDL_SCANCODE_RIGHT, 39},
        {SDL_SCANCODE_DOWN, 40},   {SDL_SCANCODE_LSHIFT, 16}, {SDL_SCANCODE_RSHIFT, 16},
        {SDL_SCANCODE_SPACE, 32},  {SDL_SCANCODE_ESCAPE, 27}, {SDL_SCANCODE_PAUSE, 19},
        {SDL_SCANCODE_RETURN, 13}, {SDL_SCANCODE_A, 'A'},     {SDL_SCANCODE_Z, 'Z'},
        {SDL_SCANCODE_1, '1'},     {SDL_SCANCODE_0, '0'},     {SDL_SCANCODE_F1, 112},
        {SDL_SCANCODE_F12, 123},   {SDL_SCANCODE_MUTE, 0}};
    for (const Row& row : rows)
        EXPECT_EQ(VirtualKeyOf(row.scancode), row.code) << SDL_GetScancodeName(row.scancode);
}

// The keypad's arrows steer with NumLock off; with it on they are digits the game ignores.
// Other modifiers held meanwhile change nothing.
TEST(KeyCodesTest, KeypadArrowsWithNumLockOff) {
    struct Row {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        int withoutNumLock, withNumLock;
    };
    const Row rows[] = {
        {SDL_SCANCODE_KP_4, SDLK_KP_4, 37, 0},
        {SDL_SCANCODE_KP_8, SDLK_KP_8, 38, 0},
        {SDL_SCANCODE_KP_6, SDLK_KP_6, 39, 0},
        {SDL_SCANCODE_KP_2, SDLK_KP_2, 40, 0},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, 36, 0},
        {SDL_SCANCODE_KP_3, SDLK_KP_3, 34, 0},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, 45, 0},
        {SDL_SCANCODE_KP_5, SDLK_KP_5, 12, 0},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 13, 13},
        // The arrow keys themselves do not care for NumLock.
        {SDL_SCANCODE_LEFT, SDLK_LEFT, 37, 37},
    };
    for (const Row& row : rows) {
        for (const Uint16 others : {KMOD_NONE, KMOD_LSHIFT, KMOD_CAPS}) {
            SDL_Keysym key{};
            key.scancode = row.scancode;
            key.sym = row.sym;
            key.mod = others;
            EXPECT_EQ(VirtualKeyOf(key), row.withoutNumLock) << SDL_GetScancodeName(row.scancode);
            key.mod = static_cast<Uint16>(others | KMOD_NUM);
            EXPECT_EQ(VirtualKeyOf(key), row.withNumLock) << SDL_GetScancodeName(row.scancode);
        }
    }
}

}  // namespace
}  // namespace drownlight
