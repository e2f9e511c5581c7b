// The window layer: everything the game needs from the machine. Three backends implement it: the
// SDL one behind the desktop program (platform/sdl), the headless one behind drownlight-sim and
// the tests (platform/headless) and the browser's (platform/web); the recorder and player
// (platform/replay) wrap any of them. What more than one backend needs lives beside this file:
// the screen painter (platform/paint), the hit test, the pixel scale, key repeat, the clock and
// the sound length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/screen.hpp"

namespace drownlight {

// Where the window layer delivers input. The program implements it and routes each event to the
// screen's handler.
class EventSink {
  public:
    virtual ~EventSink() = default;
    virtual void OnKeyDown(int virtualKey) = 0;
    // A click on element `index` of `screen` (a button or a check box).
    virtual void OnClick(Screen& screen, int index) = 0;
    // The desktop asked a window to close (there is no close box, but a window manager may
    // still ask).
    virtual void OnCloseRequest() = 0;
    // The play field lost the keyboard focus or was minimised: the player has turned away.
    virtual void OnFocusLost() {}
};

struct JoystickReading {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t buttons = 0;  // button 1 is bit 0
};

// The settings file as the game read it: whether the folder it lives in was found, and the
// beginning of its text (nothing when it could not be read).
struct SettingsText {
    bool folderFound = true;
    std::optional<std::string> text;
};

// The most of CFG.INI that is read: far more than six values ever need, and a damaged or huge
// file cannot hold the program up.
inline constexpr std::size_t kSettingsReadLimit = 64 * 1024;

// What the backend's main loop asks of the program between events.
struct LoopHooks {
    std::function<bool()> finished;      // the program has ended
    std::function<int()> timerInterval;  // Timer1's interval, 0 while stopped or unloaded
    std::function<void()> tick;          // run one tick
};

class Platform {
  public:
    virtual ~Platform() = default;

    void SetSink(EventSink* sink) { sink_ = sink; }

    // Desktop metrics.
    virtual int DesktopWidthTwips() = 0;
    virtual int DesktopHeightTwips() = 0;
    virtual int TwipsPerPixelX() = 0;
    virtual int TwipsPerPixelY() = 0;

    // Screens. The program owns the Screen objects; the backend keeps a window for each loaded
    // screen and reads the screen's properties whenever it draws.
    virtual void ScreenLoaded(Screen& screen) = 0;
    virtual void ScreenUnloaded(Screen& screen) = 0;

    // Repaint what changed and hand queued input to the sink, then return.
    virtual void PumpEvents() = 0;

    // A monotonic millisecond clock, and a sleep until a reading of it.
    virtual std::int64_t NowMs() = 0;
    virtual void SleepUntilMs(std::int64_t deadline) = 0;

    // A modal message box with an OK button; returns once dismissed.
    virtual void MessageBox(const std::string& title, const std::string& text) = 0;
    // The box shown for `ms` and then taken down by itself: a playback shows the game's boxes
    // for as long as they were up when it was played. A layer that cannot take a box down only
    // lets the time pass.
    virtual void MessageBoxFor(const std::string& /*title*/, const std::string& /*text*/,
                               std::int64_t ms) {
        SleepUntilMs(NowMs() + ms);
    }

    // Move the mouse pointer to a point of the screen's client area, in pixels of the game
    // (twips / twips per pixel). False when the platform refuses.
    virtual bool MovePointer(const Screen& screen, int x, int y) = 0;
    // Told of every pointer placement the game asks for, in twips of the client area.
    virtual void NotePointer(int /*xTwips*/, int /*yTwips*/) {}

    // The play field's own key repeat for held keys: first repeat after delayMs, then one every
    // intervalMs. False when the backend cannot repeat keys itself.
    virtual bool SetKeyRepeat(int /*delayMs*/, int /*intervalMs*/) { return false; }

    // Random draws r in [0, 1), and a reseed from the clock.
    virtual void Reseed() = 0;
    virtual double Random() = 0;

    // Sound. NoteSound is told of every PlayWave call as the caller made it (mode 7 when the
    // caller gave none), before anything else happens. PlaySound plays a whole WAV image: in the
    // background, or returning when it has played. A new sound cuts off the one playing.
    virtual void NoteSound(int /*number*/, int /*mode*/) {}
    virtual void PlaySound(std::span<const std::uint8_t> wav, bool wait) = 0;

    // Joystick device `id`: presence, and a reading of its position and buttons.
    virtual bool JoystickPresent(int id) = 0;
    virtual bool JoystickRead(int id, JoystickReading& reading) = 0;

    // The settings file passes through here, so that a recording keeps what the game read and
    // whether its choices could be saved, and a playback hands both back without touching the
    // player's file. `read` and `write` do the file's own work; `write` says whether it saved.
    virtual SettingsText ReadSettings(const std::function<SettingsText()>& read) { return read(); }
    virtual bool WriteSettings(const std::function<bool()>& write) { return write(); }

    // The desktop program's main loop: sleeps between events and ticks until finished().
    virtual void Run(const LoopHooks& hooks) = 0;

  protected:
    EventSink* sink_ = nullptr;
};

}  // namespace drownlight
