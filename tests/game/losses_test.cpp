#include "game/losses.hpp"

#include <vector>

#include "assets/resources.hpp"
#include "game/keydown.hpp"
#include "game/volley.hpp"
#include "input/keys.hpp"
#include "platform/sound_length.hpp"
#include "tests/game/recording.hpp"

namespace drownlight::testing {
namespace {

using Sounds = std::vector<std::pair<int, int>>;

class LossesTest : public RecordingGameTest {
  protected:
    PlayField& pf = Running();

    LossesTest() { platform.sounds.clear(); }

    std::int64_t Sound18Ms() { return SoundLengthMs(SoundResource(18)); }
};

TEST_F(LossesTest, MineHitScoresAndSendsTheMineBack) {
    struct Case {
        int score, top, wantScore, wantTop;
    } cases[] = {{0, 0, 40, 40}, {100, 500, 140, 500}, {480, 500, 520, 520}, {460, 500, 500, 500}};
    for (const Case& c : cases) {
        s.Score = c.score;
        s.TopScore = c.top;
        s.Weapons = 10;
        Form_KeyDown(game, keys::Space, 0);
        s.MineIdx = 7;
        pf.Aster1(7).Left = 2000;
        pf.Aster1(7).Top = 3000;
        platform.QueueDraw(0.5);
        platform.sounds.clear();
        bool burstShownAtPump = false;
        platform.onPump = [&] {
            const Element& burst = pf.Aster2(7);
            burstShownAtPump = burst.Visible && burst.Left == 2000 && burst.Top == 3000;
        };
        const std::int64_t start = platform.clock;
        AsteroidHit(game);
        platform.onPump = nullptr;

        EXPECT_TRUE(burstShownAtPump);
        EXPECT_FALSE(pf.Aster2(7).Visible);
        EXPECT_EQ(platform.clock - start, 51);  // the 50 ms hold, ended at the first reading past
        EXPECT_EQ(platform.sounds, (Sounds{{20, 1}}));
        EXPECT_EQ(pf.Aster1(7).Left, -400);
        EXPECT_EQ(pf.Aster1(7).Top, 2751);
        EXPECT_EQ(s.Score, c.wantScore);
        EXPECT_EQ(s.TopScore, c.wantTop);
        EXPECT_EQ(pf.ScoreLbl().Caption, std::to_string(c.wantScore));
        EXPECT_EQ(pf.TopScoreLbl().Caption, std::to_string(c.wantTop));
        EXPECT_EQ(s.VolleyOut, False);
        EXPECT_FALSE(pf.PF2EB().Visible);
    }
}

TEST_F(LossesTest, HitWithNoMineNamedDoesNothing) {
    s.MineIdx = 13;  // as a pass leaves it
    s.Score = 7;
    AsteroidHit(game);
    EXPECT_EQ(s.Score, 7);
    EXPECT_TRUE(platform.sounds.empty());
}

TEST_F(LossesTest, ScoreStopsAtItsLimit) {
    s.MineIdx = 0;
    s.Score = 2147483640;
    AsteroidHit(game);
    EXPECT_EQ(s.Score, 2147483647);
    EXPECT_EQ(pf.ScoreLbl().Caption, "2147483647");
}

// A key queued while a burst runs is taken at the burst's event pump, after its wait.
TEST_F(LossesTest, KeyQueuedDuringAMineBurstActsAtItsPump) {
    s.MineIdx = 3;
    s.Heading = 0;
    const std::int64_t start = platform.clock;
    std::vector<std::int64_t> pumpsWithKeyWaiting;
    platform.onPump = [&] {
        if (!platform.armedKeys.empty()) pumpsWithKeyWaiting.push_back(platform.clock - start);
    };
    WithQueuedKeys({keys::Left}, [&] { AsteroidHit(game); });
    EXPECT_EQ(pumpsWithKeyWaiting, (std::vector<std::int64_t>{51}));
    EXPECT_EQ(s.Heading, 1);
}

TEST_F(LossesTest, LossWithLivesLeft) {
    for (int cheat : {0, 1}) {
        game.Options().Check1().Value = cheat;
        s.Lives = 3;
        s.Weapons = 12;
        Form_KeyDown(game, keys::Space, 0);
        pf.Ship().Left = 1000;
        pf.Ship().Top = 900;
        s.Heading = 2;
        s.ShieldUp = False;
        s.ShieldAge = 33;
        pf.PShield().Visible = false;
        platform.sounds.clear();
        std::vector<int> frames;  // the sub's picture at each pump, repeats dropped
        platform.onPump = [&] {
            if (frames.empty() || frames.back() != pf.Ship().Picture)
                frames.push_back(pf.Ship().Picture);
        };
        const std::int64_t start = platform.clock;
        PlayerKilled(game);
        platform.onPump = nullptr;

        // Seven flickers between the sub and the burst, sound 18 at each, once more waited out.
        EXPECT_EQ(frames, (std::vector<int>{5, 6, 5, 6, 5, 6, 5, 6, 5, 6, 5, 6, 5, 6}));
        Sounds want(7, {18, 1});
        want.push_back({18, 0});
        EXPECT_EQ(platform.sounds, want);
        // Waits of 8 x i ms twice per frame, then 50 ms: each ends at the first reading past.
        EXPECT_EQ(platform.clock - start, 462 + Sound18Ms() + 51);

        EXPECT_EQ(pf.Ship().Picture, pictures::SubAtRest);
        EXPECT_EQ(pf.Ship().Left, 3600);
        EXPECT_EQ(pf.Ship().Top, 2400);
        EXPECT_EQ(s.Heading, 0);
        EXPECT_TRUE(pf.PShield().Visible);
        EXPECT_EQ(pf.PShield().Left, 3600);
        EXPECT_EQ(pf.PShield().Top, 2400);
        EXPECT_EQ(s.ShieldUp, True);
        EXPECT_EQ(s.ShieldAge, 0);
        EXPECT_EQ(s.Lives, 2);
        EXPECT_EQ(pf.LivesLbl().Caption, "2");
        EXPECT_EQ(s.Weapons, cheat ? 200 : 99);
        EXPECT_EQ(pf.WeapLbl().Caption, cheat ? "200" : "99");
        EXPECT_EQ(s.VolleyOut, False);
        EXPECT_FALSE(pf.PF1WB().Visible);
        EXPECT_EQ(s.GameOver, False);
        EXPECT_FALSE(pf.Gover().Visible);
        EXPECT_TRUE(game.options.Loaded);
    }
}

TEST_F(LossesTest, LastLossEndsTheGame) {
    for (int lives : {1, 0}) {
        Running();
        game.Options().Check1().Value = 0;
        s.Lives = lives;
        s.Weapons = 5;
        bool battery99WhileGameOverUp = false;
        bool gameOverShown = false;
        std::int64_t shownAt = -1, hiddenAt = -1;
        platform.onPump = [&] {
            if (pf.Gover().Visible) {
                gameOverShown = true;
                shownAt = platform.clock;
                battery99WhileGameOverUp = pf.WeapLbl().Caption == "99";
                EXPECT_EQ(pf.Gover().Left, 1950);
                EXPECT_EQ(pf.Gover().Width, 3750);
            } else if (gameOverShown && hiddenAt < 0) {
                hiddenAt = platform.clock;
            }
        };
        PlayerKilled(game);
        platform.onPump = nullptr;

        EXPECT_EQ(s.Lives, 0);  // never below 0
        EXPECT_EQ(pf.LivesLbl().Caption, "0");
        EXPECT_TRUE(gameOverShown);
        EXPECT_TRUE(battery99WhileGameOverUp);
        EXPECT_EQ(hiddenAt - shownAt, 2801);
        EXPECT_FALSE(pf.Gover().Visible);
        EXPECT_EQ(s.Weapons, 0);
        EXPECT_EQ(pf.WeapLbl().Caption, "99");
        EXPECT_EQ(s.GameOver, True);
        EXPECT_FALSE(game.options.Loaded);
        // The play field stays until the next tick closes it.
        EXPECT_TRUE(game.playFld.Loaded);
        Tick();
        EXPECT_TRUE(game.univTS.Visible);
        EXPECT_FALSE(game.playFld.Visible);
    }
}

// Keys taken at the burst's pumps: a volley fired from where the sub burst is ended again with
// the battery refilled; a turn is undone; Escape ends the game.
TEST_F(LossesTest, KeysDuringTheSubsBurst) {
    s.Lives = 3;
    s.Weapons = 40;
    pf.Ship().Left = 1000;
    WithQueuedKeys({keys::Space, keys::Up}, [&] { PlayerKilled(game); });
    EXPECT_EQ(s.Weapons, 99);
    EXPECT_EQ(s.VolleyOut, False);
    EXPECT_FALSE(pf.PF3NB().Visible);
    EXPECT_EQ(s.Heading, 0);
    EXPECT_EQ(pf.Ship().Picture, pictures::SubAtRest);
    EXPECT_EQ(s.GameOver, False);

    WithQueuedKeys({keys::Escape}, [&] { PlayerKilled(game); });
    EXPECT_EQ(s.Lives, 1);
    EXPECT_EQ(s.GameOver, True);
    // Escape unloaded the options screen; the battery refill after it reads the cheat box, which
    // loads the screen again, hidden, in its design state: the refill is the plain 99.
    EXPECT_EQ(s.Weapons, 99);
}

}  // namespace
}  // namespace drownlight::testing
