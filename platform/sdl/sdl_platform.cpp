#include "platform/sdl/sdl_platform.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "assets/resources.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/sdl/sdl_clock.hpp"
#include "platform/sdl/sdl_event_wait.hpp"
#include "platform/sdl/sdl_keys.hpp"

namespace drownlight {

namespace {

// The play field's screen name: keys belong to it alone.
constexpr const char* kPlayField = "PlayFld";
// While nothing is due the loop still looks up four times a second: SDL settles a change of
// keyboard focus on X only when events are next read.
constexpr std::int64_t kIdleWaitNs = 250000000;
// The last stretch before a deadline is slept precisely rather than waited for events, as the
// event wait counts in whole milliseconds.
constexpr std::int64_t kPreciseSleepNs = 2000000;
// Drivers that cannot sleep until an event arrives look for events this often.
constexpr std::int64_t kPollNs = 10000000;

// A picture resource as a surface of its own (nullptr when there is none).
SDL_Surface* PictureSurface(int number) {
    const PictureData data = PictureResource(number);
    if (data.width <= 0 || data.height <= 0 ||
        data.rgba.size() < static_cast<std::size_t>(data.width) * data.height * 4)
        return nullptr;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, data.width, data.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    for (int row = 0; row < data.height; ++row)
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + row * surface->pitch,
                    data.rgba.data() + static_cast<std::size_t>(row) * data.width * 4,
                    static_cast<std::size_t>(data.width) * 4);
    return surface;
}

// Whether OpenGL here is drawn by the processor (llvmpipe and its kin, as in a virtual machine
// or on Xvfb). SDL's own software renderer then draws this game at a fraction of the cost.
bool OpenGlIsSoftware() {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) return false;
    bool software = false;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const unsigned char* (*)(unsigned int);
        constexpr unsigned int kGlRenderer = 0x1F01;
        if (auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
            const char* name = reinterpret_cast<const char*>(getString(kGlRenderer));
            const std::string renderer = name ? name : "";
            for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
                software = software || renderer.find(soft) != std::string::npos;
        }
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return software;
}

bool DriverIs(const std::string& driver, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (driver == name) return true;
    return false;
}

}  // namespace

SdlPlatform::ScreenWindow::~ScreenWindow() {
    painter.reset();  // its textures belong to the renderer
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
}

SdlPlatform::SdlPlatform(SdlOptions options) : options_(options) {
    generator_.seed(
        static_cast<std::uint32_t>(MonotonicNs() ^ static_cast<std::int64_t>(time(nullptr))));
}

SdlPlatform::~SdlPlatform() {
    Close();
}

void SdlPlatform::Close() {
    windows_.clear();
    joystick_.reset();
    sound_.reset();
    fonts_.reset();
    if (coinCursor_) SDL_FreeCursor(coinCursor_);
    if (arrowCursor_) SDL_FreeCursor(arrowCursor_);
    if (icon_) SDL_FreeSurface(icon_);
    coinCursor_ = arrowCursor_ = nullptr;
    icon_ = nullptr;
    // Everything SDL opened for us (video, sound, the joystick) ends here.
    if (videoInitialised_) SDL_Quit();
    videoInitialised_ = false;
    open_ = false;
}

bool SdlPlatform::Open(std::string& error) {
    // The window manager may close a window; the program decides what that means, and a
    // click that brings a window forward also presses what it lands on.
    SDL_SetHint("SDL_QUIT_ON_LAST_WINDOW_CLOSE", "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    videoInitialised_ = true;
    const char* current = SDL_GetCurrentVideoDriver();
    driver_ = current ? current : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (DriverIs(driver_, {"offscreen", "dummy"}) && !(asked && *asked)) {
        // SDL falls back to a driver without a screen: nobody would see the game.
        error = "no display found (SDL chose its " + driver_ + " video driver)";
        Close();
        return false;
    }
    waitsForEvents_ = !DriverIs(driver_, {"offscreen", "dummy"});
    canWarp_ = !DriverIs(driver_, {"offscreen", "dummy", "wayland"});

    if (SDL_GetDisplayBounds(0, &desktop_) != 0) desktop_ = SDL_Rect{0, 0, 640, 480};
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        desktop_.w = mode.w;
        desktop_.h = mode.h;
    }
    scale_.scale = ChooseScale(desktop_.h);
    // Unless the user chose a renderer, draw with the graphics card where there is one.
    const char* renderDriver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (!(renderDriver && *renderDriver) && waitsForEvents_ && OpenGlIsSoftware()) {
        softwareRenderer_ = true;
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }

    fonts_ = std::make_unique<FontCache>();
    sound_ = std::make_unique<SdlSound>();
    joystick_ = std::make_unique<SdlJoystickDevice>();
    icon_ = PictureSurface(pictures::Emblem);
    if (SDL_Surface* coin = PictureSurface(pictures::CoinPointer)) {
        // The coin's hot spot is its centre: the coin goes into the slot.
        coinCursor_ = SDL_CreateColorCursor(coin, coin->w / 2, coin->h / 2);
        SDL_FreeSurface(coin);
    }
    arrowCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    KeepJoystickEventsOff();
    open_ = true;
    return true;
}

void SdlPlatform::KeepJoystickEventsOff() {
    // With joystick events on, SDL looks for them every millisecond instead of sleeping. The
    // game reads the joystick itself at each tick.
    if (SDL_JoystickEventState(SDL_QUERY) != SDL_IGNORE) SDL_JoystickEventState(SDL_IGNORE);
    if (SDL_GameControllerEventState(SDL_QUERY) != SDL_IGNORE)
        SDL_GameControllerEventState(SDL_IGNORE);
}

int SdlPlatform::DesktopWidthTwips() {
    return desktop_.w / scale_.scale * kTwipsPerGamePixel;
}

int SdlPlatform::DesktopHeightTwips() {
    return desktop_.h / scale_.scale * kTwipsPerGamePixel;
}

SDL_Window* SdlPlatform::WindowOf(const Screen& screen) const {
    const auto found = windows_.find(&screen);
    return found == windows_.end() ? nullptr : found->second->window;
}

void SdlPlatform::ScreenLoaded(Screen& screen) {
    if (!open_ || windows_.count(&screen)) return;
    auto w = std::make_unique<ScreenWindow>();
    w->screen = &screen;
    w->width = scale_.Span(0, screen.ClientWidth);
    w->height = scale_.Span(0, screen.ClientHeight);
    w->x =
        desktop_.x + static_cast<int>(std::floor(screen.Left * scale_.scale / kTwipsPerGamePixel));
    w->y =
        desktop_.y + static_cast<int>(std::floor(screen.Top * scale_.scale / kTwipsPerGamePixel));
    // Created hidden, fixed in size; shown when the screen says so.
    w->window = SDL_CreateWindow(caption_.c_str(), w->x, w->y, std::max(w->width, 1),
                                 std::max(w->height, 1), SDL_WINDOW_HIDDEN);
    if (w->window) {
        w->id = SDL_GetWindowID(w->window);
        if (displaySocket_ < 0) displaySocket_ = DisplaySocket(w->window);
        if (icon_) SDL_SetWindowIcon(w->window, icon_);
        // No vsync: a present must not hold up the tick.
        if (!softwareRenderer_)
            w->renderer = SDL_CreateRenderer(w->window, -1, SDL_RENDERER_ACCELERATED);
        if (!w->renderer) w->renderer = SDL_CreateRenderer(w->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (w->renderer) w->painter = std::make_unique<ScreenPainter>(w->renderer, scale_, *fonts_);
    windows_.emplace(&screen, std::move(w));
}

void SdlPlatform::ScreenUnloaded(Screen& screen) {
    if (pressedScreen_ == &screen) pressedScreen_ = nullptr;
    windows_.erase(&screen);
}

void SdlPlatform::Sync(ScreenWindow& w) {
    if (!w.window) return;
    const Screen& s = *w.screen;
    const int x =
        desktop_.x + static_cast<int>(std::floor(s.Left * scale_.scale / kTwipsPerGamePixel));
    const int y =
        desktop_.y + static_cast<int>(std::floor(s.Top * scale_.scale / kTwipsPerGamePixel));
    if (x != w.x || y != w.y) {
        w.x = x;
        w.y = y;
        SDL_SetWindowPosition(w.window, x, y);
    }
    const int width = scale_.Span(0, s.ClientWidth), height = scale_.Span(0, s.ClientHeight);
    if (width != w.width || height != w.height) {
        w.width = width;
        w.height = height;
        SDL_SetWindowSize(w.window, std::max(width, 1), std::max(height, 1));
    }
    if (s.Visible != w.shown) {
        w.shown = s.Visible;
        if (w.shown) {
            SDL_ShowWindow(w.window);
            SDL_RaiseWindow(w.window);  // a screen that appears takes the keyboard
        } else {
            SDL_HideWindow(w.window);
        }
    }
}

void SdlPlatform::PaintAll() {
    for (auto& [screen, w] : windows_) {
        Sync(*w);
        if (!w->shown || !w->painter) continue;
        w->painter->Paint(*w->screen);
        SDL_RenderPresent(w->renderer);
    }
}

SdlPlatform::ScreenWindow* SdlPlatform::FindWindow(Uint32 id) {
    for (auto& [screen, w] : windows_)
        if (w->window && w->id == id) return w.get();
    return nullptr;
}

bool SdlPlatform::IsPlayField(const ScreenWindow* w) const {
    return w && w->screen->Name == kPlayField;
}

int SdlPlatform::HitTest(const Screen& screen, int x, int y) const {
    // In window pixels, converted as the drawing does, so what is hit is what is seen.
    for (int i = static_cast<int>(screen.Elements.size()) - 1; i >= 0; --i) {
        const Element& e = screen.at(i);  // the last drawn lies on top
        if (!e.Visible || (e.Kind != ElementKind::Button && e.Kind != ElementKind::CheckBox))
            continue;
        if (x >= scale_.Px(e.Left) && x < scale_.Px(e.Left + e.Width) && y >= scale_.Px(e.Top) &&
            y < scale_.Px(e.Top + e.Height))
            return i;
    }
    return -1;
}

void SdlPlatform::HandleKey(const SDL_KeyboardEvent& key, bool down) {
    const int code = VirtualKeyOf(key.keysym.scancode);
    if (code == 0) return;
    if (!down) {
        repeat_.Release(code);
        return;
    }
    // Keys are the play field's; the other screens take none (unless a playback asked for all).
    if (!keysFromEveryWindow_ && !IsPlayField(FindWindow(key.windowID))) return;
    if (key.repeat) {
        // The desktop's own repeat stands in only while the game has not asked for its own.
        if (!repeat_.Enabled() && sink_) sink_->OnKeyDown(code);
        return;
    }
    repeat_.Press(code, NowMs());
    if (sink_) sink_->OnKeyDown(code);
}

void SdlPlatform::HandleMouse(const SDL_Event& event) {
    ScreenWindow* w = nullptr;
    int x = 0, y = 0;
    if (event.type == SDL_MOUSEMOTION) {
        w = FindWindow(event.motion.windowID);
        x = event.motion.x;
        y = event.motion.y;
    } else {
        if (event.button.button != SDL_BUTTON_LEFT) return;
        w = FindWindow(event.button.windowID);
        x = event.button.x;
        y = event.button.y;
    }
    if (!w) return;
    Screen& screen = *w->screen;
    const int hit = HitTest(screen, x, y);
    switch (event.type) {
        case SDL_MOUSEMOTION: {
            const bool coin = hit >= 0 && screen.at(hit).PointerOver;
            if (coin != coinShown_) {
                coinShown_ = coin;
                // A desktop without colour pointers keeps its own.
                if (coinCursor_ && arrowCursor_) SDL_SetCursor(coin ? coinCursor_ : arrowCursor_);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            pressedScreen_ = &screen;
            pressedIndex_ = hit;
            break;
        case SDL_MOUSEBUTTONUP: {
            // A click is a press and a release on the same button or check box.
            const bool click = pressedScreen_ == &screen && hit >= 0 && hit == pressedIndex_;
            pressedScreen_ = nullptr;
            pressedIndex_ = -1;
            if (click && sink_) sink_->OnClick(screen, hit);
            break;
        }
        default:
            break;
    }
}

void SdlPlatform::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            if (sink_) sink_->OnCloseRequest();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE && FindWindow(event.window.windowID)) {
                if (sink_) sink_->OnCloseRequest();
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                repeat_.ReleaseAll();  // the key-up will go elsewhere
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key, event.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            HandleMouse(event);
            break;
        default:
            break;
    }
}

void SdlPlatform::RepeatKeys() {
    if (repeat_.Deadline() < 0) return;
    SDL_Window* focus = SDL_GetKeyboardFocus();
    const ScreenWindow* focused = focus ? FindWindow(SDL_GetWindowID(focus)) : nullptr;
    if (!IsPlayField(focused)) {
        repeat_.ReleaseAll();
        return;
    }
    const int code = repeat_.Due(NowMs());
    if (code != 0 && sink_) sink_->OnKeyDown(code);
}

bool SdlPlatform::DrainEvents() {
    bool any = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        HandleEvent(event);
        any = true;
    }
    return any;
}

void SdlPlatform::PumpEvents() {
    if (!open_) return;
    DrainEvents();
    RepeatKeys();
    PaintAll();
}

void SdlPlatform::WaitForEvents(std::int64_t deadlineNs) {
    KeepJoystickEventsOff();
    // What the display has already sent comes first (drawing may have read events ahead).
    if (DrainEvents()) {
        PaintAll();
        return;
    }
    const std::int64_t now = MonotonicNs();
    const std::int64_t remaining = deadlineNs < 0 ? kIdleWaitNs : deadlineNs - now;
    if (remaining <= 0) return;
    if (deadlineNs >= 0 && remaining <= kPreciseSleepNs) {
        SleepUntilNs(deadlineNs);
        return;
    }
    // Wake a little early; the rest of the way to a deadline is slept exactly.
    const std::int64_t waitNs = deadlineNs < 0 ? remaining : remaining - kPreciseSleepNs / 2;
    if (displaySocket_ >= 0) {
        if (!WaitForSocket(displaySocket_, waitNs)) return;
    } else if (waitsForEvents_) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event,
                                 static_cast<int>(std::max<std::int64_t>(waitNs / 1000000, 1)))) {
            HandleEvent(event);
            DrainEvents();
            PaintAll();
        }
        return;
    } else {
        SleepUntilNs(now + std::min(remaining, kPollNs));
    }
    if (DrainEvents()) PaintAll();
}

void SdlPlatform::Run(const LoopHooks& hooks) {
    std::int64_t next = -1;  // the timer's next deadline, ns; -1 while it is stopped
    int running = 0;         // the interval it runs at
    PaintAll();
    while (!hooks.finished()) {
        const int interval = hooks.timerInterval();
        const std::int64_t period = static_cast<std::int64_t>(interval) * 1000000;
        if (interval <= 0) {
            next = -1;
        } else if (next < 0 || interval != running) {
            next = MonotonicNs() + period;  // the timer (re)starts: one interval from now
        }
        running = interval;

        if (next >= 0 && MonotonicNs() >= next) {
            hooks.tick();
            if (hooks.finished()) break;
            PaintAll();
            // Deadlines follow one another without drift; a tick that ran past the next
            // deadline (a level end holds the tick for seconds) starts the count afresh.
            const std::int64_t after = MonotonicNs();
            next += period;
            if (next <= after) next = after + period;
            continue;
        }

        std::int64_t deadline = next;
        if (const std::int64_t repeatMs = repeat_.Deadline(); repeatMs >= 0) {
            const std::int64_t repeatNs = repeatMs * 1000000;
            deadline = deadline < 0 ? repeatNs : std::min(deadline, repeatNs);
        }
        WaitForEvents(deadline);
        if (repeat_.Deadline() >= 0 && repeat_.Deadline() <= NowMs()) {
            RepeatKeys();
            PaintAll();
        }
    }
}

std::int64_t SdlPlatform::NowMs() {
    return MonotonicMs();
}

void SdlPlatform::SleepUntilMs(std::int64_t deadline) {
    SleepUntilNs(deadline * 1000000);
}

void SdlPlatform::MessageBox(const std::string& title, const std::string& text) {
    SDL_Window* parent = SDL_GetKeyboardFocus();
    const std::string caption = title.empty() ? caption_ : title;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(),
                                 parent) != 0)
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

bool SdlPlatform::MovePointer(const Screen& screen, int x, int y) {
    const auto found = windows_.find(&screen);
    if (!canWarp_ || found == windows_.end() || !found->second->window) return false;
    ScreenWindow& w = *found->second;
    Sync(w);  // the screen may have been shown or moved since the last paint
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(w.window, &wx, &wy);
    return SDL_WarpMouseGlobal(wx + scale_.Game(x), wy + scale_.Game(y)) == 0;
}

bool SdlPlatform::SetKeyRepeat(int delayMs, int intervalMs) {
    repeat_.Set(delayMs, intervalMs);
    return true;
}

void SdlPlatform::Reseed() {
    generator_.seed(
        static_cast<std::uint32_t>(MonotonicNs() ^ static_cast<std::int64_t>(time(nullptr))));
}

double SdlPlatform::Random() {
    return static_cast<double>(generator_()) / 4294967296.0;
}

void SdlPlatform::PlaySound(std::span<const std::uint8_t> wav, bool wait) {
    if (sound_) {
        sound_->Play(wav, wait);
    } else if (wait) {
        SleepUntilNs(MonotonicNs() + HeadlessPlatform::SoundLengthMs(wav) * 1000000);
    }
}

bool SdlPlatform::JoystickPresent(int id) {
    return joystick_ && joystick_->Present(id);
}

bool SdlPlatform::JoystickRead(int id, JoystickReading& reading) {
    return joystick_ && joystick_->Read(id, reading);
}

}  // namespace drownlight
