// The desktop program's window layer over SDL2: one window per loaded screen (made when the
// screen is first shown), drawn by the ScreenPainter (platform/paint) into the window's own
// pixels; keys, clicks and close requests handed to the program; the timer loop; the clock; the
// message box; the pointer; random draws; the sound player and the joystick.
//
// Sizes: the game works in pixels of 15 twips. Each game pixel becomes scale x scale desktop
// pixels, the scale being the largest at which the tallest screen fits in 85% of the
// desktop's height, or the one asked for (see SdlOptions and pixel_scale.hpp). The desktop is
// reported to the game in game pixels (desktop pixels / scale, times 15 twips), so the game's
// placement of its screens, done in twips, lands where it should on the real desktop.
//
// Drawing: by default the painter draws into each window's own surface (no renderer, no OpenGL
// loaded), only what changed, and only the changed parts are sent to the display. A renderer
// asked for in SDL_RENDER_DRIVER gets the screen's pixels streamed into a texture instead. A window
// given another size than asked for (fullscreen, a window manager's resize) shows its screen at the
// largest whole scale that fits, centred, with black around it. Alt+Enter and F11 switch the
// shown screens between their windows and the desktop's full screen.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/hit_test.hpp"
#include "platform/key_repeat.hpp"
#include "platform/paint/screen_painter.hpp"
#include "platform/pixel_scale.hpp"
#include "platform/platform.hpp"
#include "platform/sdl/sdl_joystick.hpp"
#include "platform/sdl/sdl_menu_input.hpp"
#include "platform/sdl/sdl_sound.hpp"
#include "platform/sdl/sdl_text_raster.hpp"

namespace drownlight {

// How the program was asked to show itself (from the command line).
struct SdlOptions {
    bool fullscreen = false;  // start with the screens shown fullscreen
    int scale = 0;            // a whole scale to draw at; 0 picks it from the desktop's size
    // The scale asked for is kept only where every screen fits the desktop's usable area, else
    // the largest that fits is taken (as for the player's --scale). Without, it is kept as asked
    // (the tests draw at larger scales than their small virtual desktop takes).
    bool fitScale = false;
};

class SdlPlatform : public Platform {
  public:
    explicit SdlPlatform(SdlOptions options = {});
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Opens the display, the fonts and the sound. False, with the reason, when there is no
    // display to open: the game cannot run then. A video driver without a screen (dummy,
    // offscreen) counts as no display unless SDL_VIDEODRIVER asked for it.
    bool Open(std::string& error);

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
    void MessageBoxFor(const std::string& title, const std::string& text, std::int64_t ms) override;
    bool MovePointer(const Screen& screen, int x, int y) override;
    bool SetKeyRepeat(int delayMs, int intervalMs) override;
    void Reseed() override;
    double Random() override;
    void PlaySound(std::span<const std::uint8_t> wav, bool wait) override;
    bool JoystickPresent(int id) override;
    bool JoystickRead(int id, JoystickReading& reading) override;
    void Run(const LoopHooks& hooks) override;

    // The windows' caption (before the first screen loads).
    void SetCaption(const std::string& caption) { caption_ = caption; }
    // Keys from every screen's window, not only the play field's, go to the sink (a playback
    // ends on Escape wherever it is pressed).
    void TakeKeysFromEveryWindow() { keysFromEveryWindow_ = true; }

    // The scale the game is drawn at: the one asked for (see fitScale), or the one chosen from
    // the desktop's size, never larger than the one at which every screen fits its usable area.
    int Scale() const { return scale_.scale; }
    // The desktop less its panels, in desktop pixels.
    SDL_Rect UsableArea() const { return usable_; }

    // For the tests and benchmarks.
    // The screen's window: none until the screen is first shown.
    SDL_Window* WindowOf(const Screen& screen) const;
    SdlSound* Sound() { return sound_.get(); }
    // The mouse is over a button that shows the coin pointer.
    bool CoinPointerShown() const { return coinShown_; }
    // Draws what changed in every shown window (and moves, shows or hides windows as their
    // screens say).
    void PaintAll();
    // The scale and the place a screen is drawn at in its window (window pixels).
    int DrawScale(const Screen& screen) const;
    SDL_Rect DrawArea(const Screen& screen) const;
    bool Fullscreen() const { return fullscreen_; }
    // The areas the last paint drew in the screen's window; nullptr while it has no painter.
    const std::vector<PixelBox>* LastDrawn(const Screen& screen) const;
    // Whether drawing goes through an accelerated renderer (only when SDL_RENDER_DRIVER asks).
    bool Accelerated() const { return accelerated_; }
    // The title and options screens' keyboard and pad focus (nullptr before Open).
    const SdlMenuInput* Menus() const { return menus_.get(); }

  private:
    struct ScreenWindow {
        Screen* screen = nullptr;
        SDL_Window* window = nullptr;
        std::unique_ptr<ScreenPainter> painter;
        Uint32 id = 0;
        bool shown = false;
        bool fullscreen = false;
        int x = 0, y = 0, width = 0, height = 0;  // as asked for, window pixels
        SDL_Surface* surface = nullptr;           // the window's pixels (drawn in software)
        // The screen's pixels when the window's cannot take the painter's as they are; with
        // an accelerated renderer, streamed into its texture.
        std::vector<std::uint32_t> frame;
        SDL_Renderer* renderer = nullptr;
        SDL_Texture* texture = nullptr;
        int outputW = 0, outputH = 0;  // the size drawn for
        PixelScale drawScale;          // the screen's scale in the window
        SDL_Rect area{};               // where it lies in the window
        bool fresh = true;  // all of it is to be drawn and sent (shown, resized, uncovered)
        bool made = false;  // the window was made (or could not be)
        ~ScreenWindow();
        void Release();  // the painter with its pictures, the frame and any renderer
    };

    void Close();
    void HandleEvent(const SDL_Event& event);
    void HandleKey(const SDL_KeyboardEvent& key, bool down);
    void HandleMouse(const SDL_Event& event);
    void RepeatKeys();
    // Waits for events until the deadline (a MonotonicNs reading, or -1 for none), handling
    // and painting what arrives.
    void WaitForEvents(std::int64_t deadlineNs);
    bool DrainEvents();
    // Makes the screen's window, the first time it is shown.
    void MakeWindow(ScreenWindow& window);
    void Sync(ScreenWindow& window);
    void Paint(ScreenWindow& window);
    // Fits the screen into the window's present size; false when there is nothing to draw on.
    bool Layout(ScreenWindow& window);
    // Shows the window, with the keyboard focus unless the player is in another application.
    void Show(ScreenWindow& window);
    void SetFullscreen(ScreenWindow& window, bool on);
    void ToggleFullscreen();
    // The window, shown and drawn no more, lets go of its pixels and textures.
    void Shrink(ScreenWindow& window);
    ScreenWindow* FindWindow(Uint32 id);
    bool IsPlayField(const ScreenWindow* window) const;
    bool IsShownPlayField(const ScreenWindow* window) const;
    // The topmost shown button or check box under a point of the window, or -1.
    int HitTest(const ScreenWindow& window, int x, int y) const;
    void KeepJoystickEventsOff();
    // Reads the pad for the title or options screen that has the keyboard; returns when to read
    // it next (a MonotonicNs reading), or -1.
    std::int64_t ReadMenuPad();

    SdlOptions options_;
    std::string caption_ = "Drownlight";
    bool keysFromEveryWindow_ = false;
    bool open_ = false;
    bool videoInitialised_ = false;
    std::string driver_;
    bool waitsForEvents_ = true;    // the driver can sleep until an event arrives
    bool canWarp_ = true;           // the driver lets a program move the pointer
    bool accelerated_ = false;      // drawn through a renderer the user chose, whole each time
    bool fullscreen_ = false;       // the shown screens fill the desktop
    std::int64_t lastEventNs_ = 0;  // when the display last sent something
    int displaySocket_ = -1;        // the X connection, waited on between ticks
    SDL_Rect desktop_{0, 0, 640, 480};
    SDL_Rect usable_{0, 0, 640, 480};
    PixelScale scale_;
    std::unique_ptr<SdlTextRaster> text_;
    std::unique_ptr<SdlSound> sound_;
    std::unique_ptr<SdlJoystickDevice> joystick_;
    std::unique_ptr<SdlMenuInput> menus_;
    std::map<const Screen*, std::unique_ptr<ScreenWindow>> windows_;
    KeyRepeat repeat_;
    std::mt19937 generator_;
    SDL_Surface* icon_ = nullptr;
    SDL_Cursor* coinCursor_ = nullptr;
    SDL_Cursor* arrowCursor_ = nullptr;
    bool coinShown_ = false;
    bool firstPainted_ = false;             // a screen has been drawn on the display
    std::vector<std::uint8_t> laterSound_;  // a sound to start once one has
    ClickTracker clicks_;
    // The player has turned to another application: the keyboard focus left our windows for
    // one that is not ours. Screens shown meanwhile do not take the focus.
    bool away_ = false;
    bool focusLostOwed_ = false;  // a play field was shown without the focus
};

}  // namespace drownlight
