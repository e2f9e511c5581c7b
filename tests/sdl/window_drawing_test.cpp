// What the window layer shows, read back from the windows' own pixels on the dummy video driver:
// drawn bit by bit, a window holds exactly what drawing its screen whole gives; a window of
// another size shows its screen at the largest whole scale that fits, centred, black around;
// Alt+Enter and F11 switch to and from fullscreen without the game seeing them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/program.hpp"
#include "bench/running_game.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "platform/sdl/sdl_text_raster.hpp"
#include "tests/paint/canvas.hpp"
#include "tests/sdl/dummy_video.hpp"

namespace drownlight::testing {
namespace {

struct Keys : EventSink {
    std::vector<int> codes;
    void OnKeyDown(int code) override { codes.push_back(code); }
    void OnClick(Screen&, int) override {}
    void OnCloseRequest() override {}
};

class WindowDrawingTest : public ::testing::Test {
  protected:
    void Open(SdlOptions options) {
        UseDummyDrivers();
        platform = std::make_unique<SdlPlatform>(options);
        std::string error;
        ASSERT_TRUE(platform->Open(error)) << error;
        program = std::make_unique<Program>(*platform);
        program->Start();
    }
    void TearDown() override {
        program.reset();
        platform.reset();
    }

    // The window's pixels where its screen is drawn differ nowhere from the screen drawn whole
    // afresh, and everything around that is black. Returns the first difference.
    std::string CompareWithWholeDrawing(const Screen& screen) {
        SDL_Surface* window = SDL_GetWindowSurface(platform->WindowOf(screen));
        if (!window) return "no window surface";
        const SDL_Rect area = platform->DrawArea(screen);
        const ChannelOrder order{window->format->Rshift, window->format->Gshift,
                                 window->format->Bshift, window->format->Amask};
        Canvas whole(area.w, area.h, platform->DrawScale(screen), text, DecodePicture, order);
        whole.Paint(screen);
        for (int y = 0; y < window->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const std::uint8_t*>(window->pixels) + y * window->pitch);
            for (int x = 0; x < window->w; ++x) {
                const bool inside =
                    x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
                const Color expected = inside ? whole.At(x - area.x, y - area.y) : Color{0, 0, 0};
                if (!(order.Unpack(row[x]) == expected))
                    return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") " +
                           (inside ? "inside" : "outside") + " the screen";
            }
        }
        return "";
    }

    SdlTextRaster text;
    std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<Program> program;
};

// A scripted game: steering, volleys, the shield, mines bursting and levels passing. After every
// tick the play field's window, drawn only where something changed, is the whole frame.
class IncrementalDrawingTest : public WindowDrawingTest,
                               public ::testing::WithParamInterface<int> {};

TEST_P(IncrementalDrawingTest, AfterEveryTickTheWindowHoldsTheWholeFrame) {
    Open(SdlOptions{false, GetParam()});
    Game& game = program->game;
    bench::StartRunning(game);
    const int steps[] = {37, 32, 38, 32, 39, 39, 32, 40, 16, 32, 37, 38};
    int partial = 0;
    for (int tick = 0; tick < 400; ++tick) {
        bench::KeepRunning(game);
        if (tick % 5 == 0) program->OnKeyDown(steps[(tick / 5) % std::size(steps)]);
        program->Tick();
        platform->PaintAll();
        const std::string difference = CompareWithWholeDrawing(game.playFld);
        ASSERT_EQ(difference, "") << "tick " << tick;
        const auto* drawn = platform->LastDrawn(game.playFld);
        ASSERT_NE(drawn, nullptr);
        const SDL_Rect area = platform->DrawArea(game.playFld);
        for (const PixelBox& r : *drawn) partial += r.Area() < area.w * area.h;
    }
    // Most frames were drawn in parts: the comparison above tested the parts.
    EXPECT_GT(partial, 200);

    // Nothing changes: nothing is drawn.
    platform->PaintAll();
    EXPECT_TRUE(platform->LastDrawn(game.playFld)->empty());
}

INSTANTIATE_TEST_SUITE_P(Scales, IncrementalDrawingTest, ::testing::Values(1, 2));

TEST_F(WindowDrawingTest, AResizedWindowShowsItsScreenScaledAndCentred) {
    Open(SdlOptions{false, 1});
    Screen& title = program->game.UnivTS();
    platform->PaintAll();
    SDL_Window* window = platform->WindowOf(title);
    ASSERT_NE(window, nullptr);
    // The title screen is 401 x 428 game pixels. Struct rows: window size, scale, place.
    struct Row {
        int w, h, scale, x, y;
    };
    const Row rows[] = {{1000, 950, 2, 99, 47}, {401, 428, 1, 0, 0},     {1300, 860, 2, 249, 2},
                        {1203, 1284, 3, 0, 0},  {802, 855, 1, 200, 213}, {401, 428, 1, 0, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.w) + " x " + std::to_string(row.h));
        SDL_SetWindowSize(window, row.w, row.h);  // as a window manager might
        platform->PumpEvents();
        EXPECT_EQ(platform->DrawScale(title), row.scale);
        const SDL_Rect area = platform->DrawArea(title);
        EXPECT_EQ(area.x, row.x);
        EXPECT_EQ(area.y, row.y);
        EXPECT_EQ(CompareWithWholeDrawing(title), "");
    }
}

TEST_F(WindowDrawingTest, ClicksAndThePointerFollowTheScaledScreen) {
    Open(SdlOptions{false, 1});
    Screen& title = program->game.UnivTS();
    platform->PaintAll();
    SDL_Window* window = platform->WindowOf(title);
    SDL_SetWindowSize(window, 1000, 950);  // scale 2 at (99, 47)
    platform->PumpEvents();
    struct Clicks : Keys {
        std::vector<int> hits;
        void OnClick(Screen&, int index) override { hits.push_back(index); }
    } sink;
    platform->SetSink(&sink);
    // The exit button at game pixel (380, 288).
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 99 + 380 * 2;
        e.button.y = 47 + 288 * 2;
        SDL_PushEvent(&e);
    }
    platform->PumpEvents();
    ASSERT_EQ(sink.hits.size(), 1u);
    const Element& hit = title.at(sink.hits[0]);
    EXPECT_EQ(hit.Kind, ElementKind::Button);
    EXPECT_TRUE(hit.Left <= 380 * 15 && 380 * 15 < hit.Left + hit.Width) << hit.Name;
    EXPECT_TRUE(hit.Top <= 288 * 15 && 288 * 15 < hit.Top + hit.Height) << hit.Name;
}

TEST_F(WindowDrawingTest, AltEnterAndF11SwitchFullscreenWithoutTheGameSeeingThem) {
    Open(SdlOptions{false, 1});
    Keys keys;
    platform->SetSink(&keys);
    Game& game = program->game;
    bench::StartRunning(game);
    platform->PaintAll();
    SDL_Window* window = platform->WindowOf(game.playFld);
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    auto press = [&](SDL_Scancode code, Uint16 mod) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.windowID = SDL_GetWindowID(window);
            e.key.keysym.scancode = code;
            e.key.keysym.mod = mod;
            SDL_PushEvent(&e);
        }
        platform->PumpEvents();
    };
    // The window's size, the scale and where the play field (498 x 376) lies.
    auto expectShown = [&](bool fullscreen) {
        EXPECT_EQ(platform->Fullscreen(), fullscreen);
        EXPECT_EQ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                      SDL_WINDOW_FULLSCREEN_DESKTOP,
                  fullscreen);
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        const int scale = fullscreen ? std::min(desktop.w / 498, desktop.h / 376) : 1;
        EXPECT_EQ(w, fullscreen ? desktop.w : 498);
        EXPECT_EQ(h, fullscreen ? desktop.h : 376);
        EXPECT_EQ(platform->DrawScale(game.playFld), scale);
        const SDL_Rect area = platform->DrawArea(game.playFld);
        EXPECT_EQ(area.x, (w - 498 * scale) / 2);
        EXPECT_EQ(area.y, (h - 376 * scale) / 2);
        EXPECT_EQ(CompareWithWholeDrawing(game.playFld), "");
    };
    press(SDL_SCANCODE_F11, KMOD_NONE);
    expectShown(true);
    press(SDL_SCANCODE_RETURN, KMOD_LALT);
    expectShown(false);
    press(SDL_SCANCODE_KP_ENTER, KMOD_RALT);
    expectShown(true);
    press(SDL_SCANCODE_F11, KMOD_NONE);
    expectShown(false);
    EXPECT_TRUE(keys.codes.empty());
    press(SDL_SCANCODE_RETURN, KMOD_NONE);  // Enter alone is the game's
    EXPECT_EQ(keys.codes, std::vector<int>{13});
}

TEST_F(WindowDrawingTest, StartsFullscreenWhenAskedAndAScaleCanBeChosen) {
    Open(SdlOptions{true, 1});
    Screen& title = program->game.UnivTS();
    platform->PaintAll();
    EXPECT_TRUE(SDL_GetWindowFlags(platform->WindowOf(title)) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_EQ(CompareWithWholeDrawing(title), "");
    EXPECT_EQ(platform->Scale(), 1);
}

// A screen hidden for a game lets go of its window's pixels and textures, and gets them back
// when shown again.
TEST_F(WindowDrawingTest, AHiddenScreenKeepsNoPixels) {
    Open(SdlOptions{false, 2});
    Screen& title = program->game.UnivTS();
    platform->PaintAll();
    SDL_Window* window = platform->WindowOf(title);
    ASSERT_NE(platform->LastDrawn(title), nullptr);
    title.Visible = false;
    platform->PaintAll();
    EXPECT_EQ(platform->LastDrawn(title), nullptr);  // no painter
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 802);  // its size stays
    title.Visible = true;
    platform->PaintAll();
    EXPECT_EQ(CompareWithWholeDrawing(title), "");
}

}  // namespace
}  // namespace drownlight::testing
