// The SDL window layer on the dummy video driver: windows that follow their screens, keys,
// clicks and close requests handed to the program, the timer loop, and the program without a
// display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/resources.hpp"
#include "platform/monotonic_clock.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "sound/sounds.hpp"
#include "tests/sdl/dummy_video.hpp"

namespace drownlight::testing {
namespace {

struct Recorder : EventSink {
    std::vector<int> keys;
    std::vector<std::pair<Screen*, int>> clicks;
    int closes = 0;
    int focusLosses = 0;
    void OnKeyDown(int code) override { keys.push_back(code); }
    void OnClick(Screen& screen, int index) override { clicks.emplace_back(&screen, index); }
    void OnCloseRequest() override { ++closes; }
    void OnFocusLost() override { ++focusLosses; }
};

Screen MakeScreen(const char* name, int width, int height) {
    Screen s;
    s.Name = name;
    s.ClientWidth = width;
    s.ClientHeight = height;
    s.Loaded = true;
    return s;
}

class SdlPlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UseDummyDrivers();
        std::string error;
        ASSERT_TRUE(platform.Open(error)) << error;
        platform.SetSink(&sink);
    }
    // The platform shuts SDL down itself, after its windows.

    // A screen loaded and shown, as the ones that take events are: its window is made then.
    void Show(Screen& screen) {
        platform.ScreenLoaded(screen);
        screen.Visible = true;
        platform.PumpEvents();
    }
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    void Key(const Screen& screen, SDL_Scancode code, bool down = true, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(platform.WindowOf(screen));
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        e.key.repeat = repeat ? 1 : 0;
        Push(e);
    }
    // A window event of the screen's window, taken at a pump.
    void WindowEvent(const Screen& screen, SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        e.window.windowID = SDL_GetWindowID(platform.WindowOf(screen));
        Push(e);
        platform.PumpEvents();
    }
    void Mouse(const Screen& screen, Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(platform.WindowOf(screen));
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }

    SdlPlatform platform;
    Recorder sink;
};

TEST_F(SdlPlatformTest, DesktopIsReportedInGamePixels) {
    SDL_DisplayMode mode{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
    EXPECT_EQ(platform.Scale(), ChooseScale(mode.h));
    EXPECT_EQ(platform.TwipsPerPixelX(), 15);
    EXPECT_EQ(platform.TwipsPerPixelY(), 15);
    EXPECT_EQ(platform.DesktopWidthTwips(), mode.w / platform.Scale() * 15);
    EXPECT_EQ(platform.DesktopHeightTwips(), mode.h / platform.Scale() * 15);
}

// A scale asked for to fit (the player's --scale) falls back to the largest at which every
// screen fits the desktop's usable area, the dummy driver's 1024 x 768: scale 1; one asked for
// as it is stays; the scale chosen from the desktop's size fits too.
TEST(SdlScaleChoiceTest, AScaleTooLargeForTheDesktopFallsBack) {
    UseDummyDrivers();
    struct Case {
        SdlOptions options;
        int scale;
    } cases[] = {{{false, 3, true}, 1},  {{false, 16, true}, 1}, {{false, 1, true}, 1},
                 {{false, 2, false}, 2}, {{false, 0, true}, 1},  {{false, 0, false}, 1}};
    for (const Case& c : cases) {
        SdlPlatform platform(c.options);
        std::string error;
        ASSERT_TRUE(platform.Open(error)) << error;
        const SDL_Rect usable = platform.UsableArea();
        EXPECT_EQ(usable.w, 1024);
        EXPECT_EQ(usable.h, 768);
        EXPECT_EQ(platform.Scale(), c.scale) << "asked " << c.options.scale;
    }
}

// A loaded screen gets its window when it is first shown (the screens loaded hidden at the start
// cost nothing until then); the window keeps to the screen's place and size from then on.
TEST_F(SdlPlatformTest, AWindowPerShownScreenFollowingItsScreen) {
    Screen field = MakeScreen("PlayFld", 7470, 5640);
    platform.ScreenLoaded(field);
    platform.PumpEvents();
    EXPECT_EQ(platform.WindowOf(field), nullptr);

    field.Left = 3000;  // game pixel 200
    field.Top = 1500.5;
    field.Visible = true;
    platform.PumpEvents();
    SDL_Window* window = platform.WindowOf(field);
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Drownlight");
    const Uint32 flags = SDL_GetWindowFlags(window);
    EXPECT_TRUE(flags & SDL_WINDOW_SHOWN);
    EXPECT_FALSE(flags & SDL_WINDOW_RESIZABLE);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 498 * platform.Scale());
    EXPECT_EQ(h, 376 * platform.Scale());
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    EXPECT_EQ(x, 200 * platform.Scale());
    EXPECT_EQ(y, 100 * platform.Scale());

    field.Visible = false;
    field.Left = 1500;  // moved while hidden: the window follows
    platform.PumpEvents();
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN);
    SDL_GetWindowPosition(window, &x, &y);
    EXPECT_EQ(x, 100 * platform.Scale());
    field.Visible = true;  // shown again: the same window
    platform.PumpEvents();
    EXPECT_EQ(platform.WindowOf(field), window);
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN);

    platform.ScreenUnloaded(field);
    EXPECT_EQ(platform.WindowOf(field), nullptr);
}

TEST_F(SdlPlatformTest, KeysReachTheGameOnlyFromThePlayField) {
    Screen field = MakeScreen("PlayFld", 7470, 5640);
    Screen title = MakeScreen("UnivTS", 6015, 6420);
    Show(field);
    Show(title);
    Key(field, SDL_SCANCODE_LEFT);
    Key(field, SDL_SCANCODE_RSHIFT);
    Key(field, SDL_SCANCODE_MUTE);  // no code: dropped
    Key(title, SDL_SCANCODE_SPACE);
    Key(field, SDL_SCANCODE_SPACE);
    Key(field, SDL_SCANCODE_P);  // a second Pause key
    Key(field, SDL_SCANCODE_PAUSE);
    platform.PumpEvents();
    EXPECT_EQ(sink.keys, (std::vector<int>{37, 16, 32, 19, 19}));

    // A key that reaches the play field's window after its screen was hidden goes nowhere: the
    // desktop hands over keys only from the play field the player sees.
    field.Visible = false;
    Key(field, SDL_SCANCODE_LEFT);
    platform.PumpEvents();
    EXPECT_EQ(sink.keys.size(), 5u);
}

// The play field losing the focus or being minimised is told to the program. (The held key's
// repeat that stops with it is KeyRepeat's ReleaseAll, tested with the repeat.)
TEST_F(SdlPlatformTest, ThePlayFieldsFocusLossIsTold) {
    Screen field = MakeScreen("PlayFld", 7470, 5640);
    Screen title = MakeScreen("UnivTS", 6015, 6420);
    Show(field);
    Show(title);
    WindowEvent(title, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(sink.focusLosses, 0);
    WindowEvent(field, SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(sink.focusLosses, 1);
    WindowEvent(field, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(sink.focusLosses, 2);
}

// A play field shown while the player is in another program (the focus left the game's
// windows, and no window of the game's has it) is told to the program as a focus loss, once, at
// the pump after it was shown; one shown while the player is with the game is not.
TEST_F(SdlPlatformTest, APlayFieldShownWhileThePlayerIsAwayIsToldAsAFocusLoss) {
    Screen options = MakeScreen("Options", 7395, 6495);
    Screen field = MakeScreen("PlayFld", 7470, 5640);
    platform.ScreenLoaded(options);
    platform.ScreenLoaded(field);
    auto showField = [&] {
        field.Visible = true;
        platform.PumpEvents();  // shown as the pump paints
        platform.PumpEvents();
        platform.PumpEvents();
        field.Visible = false;
        platform.PumpEvents();
    };
    options.Visible = true;
    platform.PumpEvents();
    showField();
    EXPECT_EQ(sink.focusLosses, 0) << "with the player";

    WindowEvent(options, SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_EQ(SDL_GetKeyboardFocus(), nullptr);
    EXPECT_EQ(sink.focusLosses, 0) << "the options screen's own loss is not the game's";
    field.Visible = true;
    platform.PumpEvents();
    EXPECT_EQ(sink.focusLosses, 0) << "told before it was shown";
    platform.PumpEvents();
    EXPECT_EQ(sink.focusLosses, 1) << "shown while the player is away";
    platform.PumpEvents();
    EXPECT_EQ(sink.focusLosses, 1) << "told twice";
    field.Visible = false;
    platform.PumpEvents();

    WindowEvent(options, SDL_WINDOWEVENT_FOCUS_GAINED);
    showField();
    EXPECT_EQ(sink.focusLosses, 1) << "back with the game";
}

TEST_F(SdlPlatformTest, TheDesktopsRepeatsStandInUntilTheGameRepeatsKeysItself) {
    Screen field = MakeScreen("PlayFld", 7470, 5640);
    Show(field);
    Key(field, SDL_SCANCODE_UP);
    Key(field, SDL_SCANCODE_UP, true, true);
    platform.PumpEvents();
    EXPECT_EQ(sink.keys, (std::vector<int>{38, 38}));

    sink.keys.clear();
    EXPECT_TRUE(platform.SetKeyRepeat(250, 33));
    Key(field, SDL_SCANCODE_UP, true, true);
    Key(field, SDL_SCANCODE_UP, true, true);
    platform.PumpEvents();
    EXPECT_TRUE(sink.keys.empty());
}

TEST_F(SdlPlatformTest, ClicksOnButtonsAndCheckBoxesGoToTheTopmost) {
    Screen options = MakeScreen("Options", 7395, 6495);
    options.Visible = true;
    Element box;
    box.Kind = ElementKind::CheckBox;
    box.Left = 360;
    box.Top = 4200;  // pixels 24..57 x 280..293 at scale 1
    box.Width = 495;
    box.Height = 195;
    options.Elements.push_back(box);
    Element label;  // labels take no clicks
    label.Kind = ElementKind::Label;
    label.Left = 0;
    label.Top = 0;
    label.Width = 7395;
    label.Height = 6495;
    options.Elements.push_back(label);
    Element button;
    button.Kind = ElementKind::Button;
    button.Left = 240;
    button.Top = 4200;
    button.Width = 300;  // overlaps the check box's left part, and lies above it
    button.Height = 195;
    options.Elements.push_back(button);
    Show(options);

    const int u = platform.Scale();
    auto click = [&](int x, int y) {
        Mouse(options, SDL_MOUSEBUTTONDOWN, x * u, y * u);
        Mouse(options, SDL_MOUSEBUTTONUP, x * u, y * u);
    };
    click(50, 285);   // the check box alone
    click(25, 285);   // where the button covers it
    click(100, 100);  // the label: nothing
    // Pressed on the check box, released on the button: no click.
    Mouse(options, SDL_MOUSEBUTTONDOWN, 50 * u, 285 * u);
    Mouse(options, SDL_MOUSEBUTTONUP, 20 * u, 285 * u);
    platform.PumpEvents();
    ASSERT_EQ(sink.clicks.size(), 2u);
    EXPECT_EQ(sink.clicks[0], std::make_pair(&options, 0));
    EXPECT_EQ(sink.clicks[1], std::make_pair(&options, 2));

    options.Elements[0].Visible = false;  // a hidden check box takes no click
    click(50, 285);
    platform.PumpEvents();
    EXPECT_EQ(sink.clicks.size(), 2u);

    // Nor does a screen hidden by the handler of a click before, its window still up.
    options.Visible = false;
    click(25, 285);
    platform.PumpEvents();
    EXPECT_EQ(sink.clicks.size(), 2u);
}

TEST_F(SdlPlatformTest, ACloseRequestReachesTheProgram) {
    Screen title = MakeScreen("UnivTS", 6015, 6420);
    Show(title);
    WindowEvent(title, SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(sink.closes, 1);
}

TEST_F(SdlPlatformTest, CoinPointerOverAButtonThatAsksForIt) {
    Screen title = MakeScreen("UnivTS", 6015, 6420);
    Element begin;
    begin.Kind = ElementKind::Button;
    begin.Left = 2223;
    begin.Top = 4257;  // pixels 148..269 x 283..307 at scale 1
    begin.Width = 1815;
    begin.Height = 358;
    begin.PointerOver = true;
    title.Elements.push_back(begin);
    begin.PointerOver = false;
    begin.Left = 5520;  // the exit button: the ordinary pointer
    begin.Top = 4200;
    begin.Width = 375;
    begin.Height = 255;
    title.Elements.push_back(begin);
    Show(title);
    auto coinAt = [&](int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(platform.WindowOf(title));
        e.motion.x = x * platform.Scale();
        e.motion.y = y * platform.Scale();
        Push(e);
        platform.PumpEvents();
        return platform.CoinPointerShown();
    };
    EXPECT_TRUE(coinAt(200, 290));
    EXPECT_FALSE(coinAt(380, 288));
    EXPECT_TRUE(coinAt(148, 283));  // the button's corner
    EXPECT_FALSE(coinAt(147, 283));
    title.Elements[0].Visible = false;
    EXPECT_FALSE(coinAt(200, 290));
}

TEST_F(SdlPlatformTest, MessageWithoutAMessageBoxGoesToTheErrorStream) {
    // The dummy driver has no message boxes.
    ::testing::internal::CaptureStderr();
    platform.MessageBox("Drownlight", "Cannot Find Or Access CFG.INI...");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Drownlight: Cannot Find Or Access CFG.INI...\n");
}

TEST_F(SdlPlatformTest, PointerCannotBeMovedWithoutADisplay) {
    Screen field = MakeScreen("PlayFld", 7470, 5640);
    EXPECT_FALSE(platform.MovePointer(field, 520, 347));  // no window
    platform.ScreenLoaded(field);
    EXPECT_FALSE(platform.MovePointer(field, 520, 347));  // hidden so far: still no window
    Show(field);
    EXPECT_FALSE(platform.MovePointer(field, 520, 347));  // the dummy driver has no pointer
}

// A sound in the background asked for before anything is on the display (the title's tune)
// starts once the first screen has been drawn; a later one replaces it; a waiting one plays at
// once, as the game waits on it. After the first drawing, sounds start when asked for.
TEST_F(SdlPlatformTest, TheFirstSoundsInTheBackgroundWaitForTheFirstDrawing) {
    const auto tune = SoundResource(sounds::TitleTune);
    const auto chime = SoundResource(sounds::ShieldRaised);
    ASSERT_FALSE(tune.empty());
    ASSERT_FALSE(chime.empty());
    SdlSound& sound = *platform.Sound();
    Screen title = MakeScreen("UnivTS", 6015, 6420);
    platform.ScreenLoaded(title);
    platform.PlaySound(chime, false);
    platform.PlaySound(tune, false);
    platform.PumpEvents();  // nothing shown yet: nothing drawn
    EXPECT_FALSE(sound.DeviceOpen());
    EXPECT_EQ(sound.QueuedBytes(), 0u);

    // Bytes of a sound on the device (the dummy driver's 44.1 kHz, 16-bit stereo).
    auto deviceBytes = [](std::span<const std::uint8_t> wav) {
        SDL_AudioSpec device{};
        device.freq = 44100;
        device.format = AUDIO_S16SYS;
        device.channels = 2;
        return static_cast<std::uint32_t>(DecodeWav(wav, &device).samples.size());
    };
    ASSERT_GT(deviceBytes(tune), 2 * deviceBytes(chime));
    title.Visible = true;
    platform.PumpEvents();
    // The tune (2.5 s), less what the device has taken since: more than the chime holds.
    EXPECT_GT(sound.QueuedBytes(), deviceBytes(chime));

    platform.PlaySound(chime, false);  // after the first drawing: at once
    EXPECT_LE(sound.QueuedBytes(), deviceBytes(chime));
    EXPECT_GT(sound.QueuedBytes(), 0u);
}

TEST(SdlPlatformStartTest, AWaitingSoundBeforeTheFirstDrawingPlaysAtOnce) {
    UseDummyDrivers();
    SdlPlatform platform;
    std::string error;
    ASSERT_TRUE(platform.Open(error)) << error;
    const auto chime = SoundResource(sounds::ShieldRaised);
    const std::int64_t start = MonotonicNs();
    platform.PlaySound(chime, true);
    const DecodedSound decoded = DecodeWav(chime, nullptr);
    EXPECT_GE(MonotonicNs() - start, decoded.lengthNs);
    EXPECT_TRUE(platform.Sound()->DeviceOpen());
}

TEST_F(SdlPlatformTest, ClockSleepsToItsDeadlineAndRandomDrawsStayInRange) {
    const std::int64_t start = platform.NowMs();
    platform.SleepUntilMs(start + 20);
    EXPECT_GE(platform.NowMs(), start + 20);
    platform.SleepUntilMs(start);  // passed: at once
    double low = 1, high = 0;
    for (int i = 0; i < 1000; ++i) {
        const double r = platform.Random();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        low = std::min(low, r);
        high = std::max(high, r);
    }
    EXPECT_LT(low, 0.05);
    EXPECT_GT(high, 0.95);
}

// The loop keeps to its deadlines, and a tick that overruns them is followed by a fresh count
// rather than a burst of ticks making up for it.
TEST_F(SdlPlatformTest, TimerLoopTicksOnDeadlinesWithoutCatchingUp) {
    std::vector<std::int64_t> ticks;
    int interval = 20;
    LoopHooks hooks;
    hooks.finished = [&] { return ticks.size() >= 8; };
    hooks.timerInterval = [&] { return interval; };
    hooks.tick = [&] {
        ticks.push_back(MonotonicNs());
        if (ticks.size() == 3) SleepUntilNs(MonotonicNs() + 150000000);  // a long sequence
    };
    const std::int64_t start = MonotonicNs();
    platform.Run(hooks);
    ASSERT_EQ(ticks.size(), 8u);
    // Each tick comes on or after its own deadline, counted from the start and, after the long
    // tick, from its end (at least 150 ms after that tick began): a tick that came late never
    // makes the ones after it come early in a catch-up burst. Lateness from a busy machine only
    // makes these hold more easily; measured from a late tick, the next may come a little sooner.
    const std::int64_t step = 19000000;  // 20 ms less a millisecond of clock rounding
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_GE(ticks[i] - start, static_cast<std::int64_t>(i + 1) * step) << "tick " << i;
    EXPECT_GE(ticks[3] - ticks[2], 150000000 + step);  // one interval after the long tick ended
    for (std::size_t i = 4; i < ticks.size(); ++i)
        EXPECT_GE(ticks[i] - ticks[2], 150000000 + static_cast<std::int64_t>(i - 2) * step)
            << "tick " << i;
}

// A new interval starts the count afresh from the moment it is set, as the game's timer does.
TEST_F(SdlPlatformTest, ANewIntervalRestartsTheTimer) {
    std::vector<std::int64_t> ticks;
    int interval = 15;
    LoopHooks hooks;
    hooks.finished = [&] { return ticks.size() >= 4; };
    hooks.timerInterval = [&] { return interval; };
    hooks.tick = [&] {
        ticks.push_back(MonotonicNs());
        if (ticks.size() == 2) interval = 60;
    };
    platform.Run(hooks);
    ASSERT_EQ(ticks.size(), 4u);
    EXPECT_GE(ticks[2] - ticks[1], 59000000);
    // The next deadline follows from the one before, not from when a late tick ran.
    EXPECT_GE(ticks[3] - ticks[1], 2 * 59000000);
}

TEST_F(SdlPlatformTest, LoopWithTheTimerStoppedWaitsForEvents) {
    struct Ender : EventSink {
        bool ended = false;
        void OnKeyDown(int) override {}
        void OnClick(Screen&, int) override {}
        void OnCloseRequest() override { ended = true; }
    } ender;
    platform.SetSink(&ender);
    int ticks = 0;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    platform.Run({[&] { return ender.ended; }, [] { return 0; }, [&] { ++ticks; }});
    EXPECT_TRUE(ender.ended);
    EXPECT_EQ(ticks, 0);
}

// Runs a shell command, giving what it wrote and its exit status.
std::string RunCommand(const std::string& command, int& status) {
    FILE* out = popen(command.c_str(), "r");
    if (!out) return {};
    std::string text;
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), out)) text += buffer.data();
    const int wait = pclose(out);
    status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    return text;
}

// Run the desktop program as a player would, with no display to open: one line on standard
// error (and nothing from the libraries) and status 1, whether SDL is left to choose its
// driver or told to use X.
TEST(ProgramWithoutDisplayTest, SaysSoOnOneLineAndFails) {
    for (const char* driver : {"SDL_VIDEODRIVER=x11", "-u SDL_VIDEODRIVER"}) {
        int status = 0;
        const std::string text =
            RunCommand(std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR ") +
                           driver + " SDL_AUDIODRIVER=dummy '" + DROWNLIGHT_APP + "' 2>&1",
                       status);
        EXPECT_EQ(status, 1) << driver;
        EXPECT_EQ(text.rfind("drownlight: cannot open a display: ", 0), 0u) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
}

// Both programs answer their command lines without opening a display: help and version on
// standard output with status 0; a bad command line on standard error, in two lines as GNU tools
// have it (what was wrong, then where help is), with status 2 (1 for drownlight-sim, whose 2
// means a scenario line it cannot parse).
TEST(ProgramCommandLineTest, HelpVersionAndBadOptions) {
    const std::string game = DROWNLIGHT_APP, sim = DROWNLIGHT_SIM;
    const std::string tryGame = "\nTry 'drownlight --help' for more information.\n";
    const std::string trySim = "\nTry 'drownlight-sim --help' for more information.\n";
    struct Case {
        const std::string& program;
        const char* args;
        int status;
        std::string text;  // the whole output, or its start for help and version
    } cases[] = {
        {game, "--help", 0, "Usage: drownlight [OPTION]...\n"},
        {game, "-h", 0, "Usage: drownlight [OPTION]...\n"},
        {game, "--version", 0, "drownlight 1."},
        {game, "--fullscreen --bogus", 2, "drownlight: unknown option '--bogus'" + tryGame},
        {game, "--scale 0", 2, "drownlight: --scale takes a whole number from 1 to 16" + tryGame},
        {game, "--settings-dir", 2, "drownlight: option '--settings-dir' needs a value" + tryGame},
        {sim, "--help", 0, "Usage: drownlight-sim [SCENARIO_FILE]\n"},
        {sim, "-h", 0, "Usage: drownlight-sim [SCENARIO_FILE]\n"},
        {sim, "--version", 0, "drownlight-sim 1."},
        {sim, "--bogus", 1, "drownlight-sim: unknown option '--bogus'" + trySim},
        {sim, "a.scn b.scn", 1, "drownlight-sim: one scenario file at most" + trySim},
        {sim, "--replay x.replay --dump-at 0", 1,
         "drownlight-sim: --dump-at takes a tick number from 1" + trySim},
    };
    for (const Case& c : cases) {
        // Standard output is shut for the bad options: what they say goes to standard error.
        const std::string redirect = c.status == 0 ? " 2>/dev/null" : " 2>&1 >/dev/null";
        int status = 0;
        const std::string text =
            RunCommand("env -u DISPLAY '" + c.program + "' " + c.args + redirect, status);
        EXPECT_EQ(status, c.status) << c.program << " " << c.args;
        if (c.status == 0)
            EXPECT_EQ(text.rfind(c.text, 0), 0u) << c.program << " " << c.args << ": " << text;
        else
            EXPECT_EQ(text, c.text) << c.program << " " << c.args;
    }
}

// --help names the folder CFG.INI would be kept in this time: the program's own folder (the
// build tree, which the tests may write to), or the one the command line names, made whole.
TEST(ProgramCommandLineTest, HelpSaysWhereTheSettingsAre) {
    const std::string program = DROWNLIGHT_APP;
    // As the system names it, links resolved.
    const std::string own = std::filesystem::canonical(program).parent_path().string();
    struct Case {
        std::string args;
        std::string folder;
    } cases[] = {
        {"--help", own},
        {"--settings-dir /tmp/../tmp/saves/ --help", "/tmp/saves"},
        {"--settings-dir . --help", "/"},  // run from the root folder, below
        {"--user-settings --help", "/config-home/drownlight"},
    };
    for (const Case& c : cases) {
        int status = 0;
        const std::string text = RunCommand(
            "cd / && env XDG_CONFIG_HOME=/config-home '" + program + "' " + c.args, status);
        EXPECT_EQ(status, 0) << c.args;
        EXPECT_NE(text.find("This time that is:\n  " + c.folder + "\n"), std::string::npos)
            << c.args << ": " << text;
    }
}

}  // namespace
}  // namespace drownlight::testing
