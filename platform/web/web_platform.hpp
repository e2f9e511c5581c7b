// The browser's window layer: each loaded screen is a canvas in its own positioned frame on the
// page, drawn by the ScreenPainter (platform/paint) into a frame of RGBA pixels of which only
// the boxes that changed are put on the canvas; keys, clicks and the page's end handed to the
// program; the timer loop; the clock; the message box as a modal dialog; random draws; sounds
// through Web Audio; CFG.INI kept in the browser's storage.
//
// The page's event handlers only queue what happened. The game's loop, its waits inside a tick
// and its waiting sounds sleep with Asyncify (the page runs meanwhile), and the queued events
// reach the program at its pumps, as on the desktop.
//
// Sizes: the browser's viewport, in CSS pixels, is the desktop (page_layout.hpp). Each game pixel
// becomes scale x scale CSS pixels, the scale chosen as the desktop program chooses it, or below
// one where the game's own size does not fit; a new viewport places and scales the screens anew.
// The game itself is told the desktop the page had when it opened, for the whole run, so that
// a recording's desktop stays the one its game was placed on.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/hit_test.hpp"
#include "platform/key_repeat.hpp"
#include "platform/menu_focus.hpp"
#include "platform/menu_pad.hpp"
#include "platform/paint/screen_painter.hpp"
#include "platform/pixel_scale.hpp"
#include "platform/platform.hpp"
#include "platform/web/page_layout.hpp"
#include "platform/web/stb_text_raster.hpp"

namespace drownlight {

class WebPlatform : public Platform {
  public:
    WebPlatform();
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // Reads the viewport, sets the page's icon and cursor, restores CFG.INI from the browser's
    // storage into the working folder, and starts listening for keys.
    void Open();

    int DesktopWidthTwips() override;
    int DesktopHeightTwips() override;
    int TwipsPerPixelX() override { return kTwipsPerGamePixel; }
    int TwipsPerPixelY() override { return kTwipsPerGamePixel; }
    void ScreenLoaded(Screen& screen) override;
    void ScreenUnloaded(Screen& screen) override;
    void PumpEvents() override;
    std::int64_t NowMs() override;
    void SleepUntilMs(std::int64_t deadline) override;
    void MessageBox(const std::string& title, const std::string& text) override;
    bool MovePointer(const Screen&, int, int) override { return false; }  // browsers refuse
    bool SetKeyRepeat(int delayMs, int intervalMs) override;
    void Reseed() override;
    double Random() override;
    void PlaySound(std::span<const std::uint8_t> wav, bool wait) override;
    // The first game pad the browser shows (device 0), read with the desktop's mapping.
    bool JoystickPresent(int id) override;
    bool JoystickRead(int id, JoystickReading& reading) override;
    void Run(const LoopHooks& hooks) override;

    // What the page's handlers queue.
    struct Event {
        // Blur: the window lost the focus or the page was hidden. Viewport: the page's area
        // for the game changed size.
        enum Kind { KeyDown, KeyUp, MouseDown, MouseUp, MouseMove, Blur, Viewport } kind;
        int screen = -1;  // the canvas's number
        int code = 0;     // key code, or x for the mouse
        int y = 0;
        bool repeat = false;
        bool shift = false;     // held with the key
        bool browsers = false;  // Ctrl, Alt or the system key held: the key is the browser's
    };
    // Also wakes the loop if it sleeps.
    void Queue(const Event& event);
    // A position on a canvas in CSS pixels, in the canvas's own pixels.
    int CanvasPixel(double css) const { return static_cast<int>(css * scale_.scale / page_.view); }
    // Whether keys should be kept from the page (the play field has the keyboard and no message
    // is open).
    bool KeysToGame() const;
    // The title or options screen that has the keyboard and takes its keys and the pad as a
    // dialog does (platform/menu_focus.hpp), or none.
    Screen* MenuScreen() const;
    // Keys from every screen, not only the play field's, go to the sink (a playback ends on
    // Escape wherever it is pressed).
    void TakeKeysFromEveryScreen() { keysFromEveryScreen_ = true; }

    // For the page's tests: the scale, each loaded screen with its elements' names, boxes
    // (twips), visibility and values, the gaps between the latest ticks (ms; a tick the game
    // held past the next deadline starts a new run of gaps), and the drawing's cost so far (how
    // many times the screens were drawn and put on their canvases, and the milliseconds that
    // took), as JSON.
    std::string Describe() const;

  private:
    struct ScreenCanvas {
        Screen* screen = nullptr;
        int id = 0;
        std::unique_ptr<ScreenPainter> painter;
        std::vector<std::uint32_t> frame;  // the screen's pixels, R, G, B, A bytes
        bool shown = false;
        bool coin = false;                        // the coin pointer is shown over it
        int x = 0, y = 0, width = 0, height = 0;  // the frame's corner; the canvas's pixels
        int cssWidth = 0, cssHeight = 0;          // the canvas's size on the page
        bool placed = false;                      // at the viewport's present size
    };

    void Dispatch(const Event& event);
    void HandleKey(const Event& event);
    void HandleMouse(const Event& event);
    bool DrainEvents();
    void RepeatKeys();
    void PaintAll();
    void Sync(ScreenCanvas& canvas);
    ScreenCanvas* Find(int id);
    // Reads the pad for the menu screen that has the keyboard and hands on what it presses;
    // returns when to read it next (ms, as NowMs), or -1: not before such a screen shows.
    double ReadMenuPad();
    // Copies CFG.INI to the browser's storage when the game has rewritten it.
    void KeepSettings();
    // Reads the viewport and scales the screens for it; they are placed anew at the next paint.
    void FitViewport();

    PixelScale scale_;  // the scale the screens are drawn at
    PageScale page_;    // ... and shown at
    int viewportWidth_ = 640, viewportHeight_ = 480;
    int desktopWidthTwips_ = 0, desktopHeightTwips_ = 0;  // the game's desktop
    StbTextRaster text_;
    std::map<const Screen*, ScreenCanvas> canvases_;
    int nextId_ = 1;
    int focused_ = 0;  // the canvas that has the keyboard: the last one shown or clicked
    std::deque<Event> queue_;
    KeyRepeat repeat_;
    std::mt19937 generator_;
    bool messageOpen_ = false;  // the dialog has the keyboard
    bool keysFromEveryScreen_ = false;
    bool padFound_ = false;  // device 0 was there when the game last looked for it
    ClickTracker clicks_;
    MenuFocus menus_;
    MenuPad menuPad_;
    Screen* padScreen_ = nullptr;  // the screen the menus' pad was last read for
    bool menuPadFound_ = false;
    double nextPadLook_ = 0;
    std::vector<MenuCommand> commands_;
    std::vector<int> boxes_;       // the boxes handed to the page: x, y, width, height each
    std::string storedSettings_;   // CFG.INI as last kept in the browser
    std::deque<double> tickGaps_;  // ms between ticks of an unbroken run of the timer
    long long paints_ = 0;         // PaintAll calls that had a screen to show
    double paintMs_ = 0;           // their time: drawing and handing the pixels to the page
};

}  // namespace drownlight
