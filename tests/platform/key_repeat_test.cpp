// The play field's own repeat of a held key.
#include "platform/key_repeat.hpp"

#include <gtest/gtest.h>

#include <vector>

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

}  // namespace
}  // namespace drownlight
