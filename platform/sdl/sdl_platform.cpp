#include "platform/sdl/sdl_platform.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <thread>

#include "assets/resources.hpp"
#include "platform/hit_test.hpp"
#include "platform/monotonic_clock.hpp"
#include "platform/sdl/quiet_libraries.hpp"
#include "platform/sdl/sdl_event_wait.hpp"
#include "platform/sdl/sdl_keys.hpp"
#include "platform/sdl/sdl_video_start.hpp"
#include "platform/sdl/stop_signals.hpp"
#include "platform/sdl/x11_display.hpp"
#include "platform/sound_length.hpp"

namespace drownlight {

namespace {

// The play field's screen name: keys belong to it alone.
constexpr const char* kPlayField = "PlayFld";
// The class of the game's windows, as the menu entry names it.
constexpr const char* kWindowClass = "drownlight";
// A box shown for a while is looked at this often, and its process looked for this many times.
constexpr std::int64_t kBoxLookMs = 10;
constexpr int kBoxLooks = 300;
// SDL settles a change of keyboard focus on X only when events are next read, a little later:
// for a while after the display sent something, the loop looks up four times a second even
// with nothing due. Otherwise it sleeps until the display or the timer wakes it.
constexpr std::int64_t kIdleWaitNs = 250000000;
constexpr std::int64_t kSettleNs = 600000000;
// The last stretch before a deadline is slept precisely rather than waited for events, as the
// event wait counts in whole milliseconds.
constexpr std::int64_t kPreciseSleepNs = 2000000;
// Drivers that cannot sleep until an event arrives look for events this often.
constexpr std::int64_t kPollNs = 10000000;

// A picture resource as a surface of its own (nullptr when there is none).
SDL_Surface* PictureSurface(int number) {
    const PictureImage image = DecodePicture(number);
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4)
        return nullptr;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    for (int row = 0; row < image.height; ++row)
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + row * surface->pitch,
                    image.rgba.data() + static_cast<std::size_t>(row) * image.width * 4,
                    static_cast<std::size_t>(image.width) * 4);
    return surface;
}

// Alt+Enter and F11 switch to and from fullscreen; they are the window layer's, not the game's.
bool IsFullscreenKey(const SDL_Keysym& key) {
    const bool enter = key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
    return key.scancode == SDL_SCANCODE_F11 || (enter && (key.mod & KMOD_ALT) != 0);
}

// Memory a closed window and its textures gave back goes back to the system, not only to the
// allocator's free lists.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// The channel order of a window's pixels, when the painter can draw into them as they are: 32
// bits a pixel, 8 bits a colour.
std::optional<ChannelOrder> OrderOf(const SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface ? surface->format : nullptr;
    if (!f || f->BytesPerPixel != 4 || f->Rloss != 0 || f->Gloss != 0 || f->Bloss != 0 ||
        f->Rshift % 8 != 0 || f->Gshift % 8 != 0 || f->Bshift % 8 != 0)
        return std::nullopt;
    return ChannelOrder{f->Rshift, f->Gshift, f->Bshift, f->Amask};
}

bool DriverIs(const std::string& driver, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (driver == name) return true;
    return false;
}

}  // namespace

SdlPlatform::ScreenWindow::~ScreenWindow() {
    Release();
    if (window) SDL_DestroyWindow(window);
}

void SdlPlatform::ScreenWindow::Release() {
    painter.reset();
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    surface = nullptr;
    std::vector<std::uint32_t>().swap(frame);
    fresh = true;
}

SdlPlatform::SdlPlatform(SdlOptions options) : options_(options), fullscreen_(options.fullscreen) {
    generator_.seed(
        static_cast<std::uint32_t>(MonotonicNs() ^ static_cast<std::int64_t>(time(nullptr))));
}

SdlPlatform::~SdlPlatform() {
    Close();
}

void SdlPlatform::Close() {
    windows_.clear();
    joystick_.reset();
    menus_.reset();
    sound_.reset();
    text_.reset();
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
    // The windows' class is the game's name whatever the program file is called, so that docks
    // match them to the menu entry (its StartupWMClass); a class the player set is kept.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
    QuietLibraries();
    if (!StartVideo(error)) return false;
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
    if (driver_ == "x11") CatchDisplayErrors();
    waitsForEvents_ = !DriverIs(driver_, {"offscreen", "dummy"});
    canWarp_ = !DriverIs(driver_, {"offscreen", "dummy", "wayland"});

    if (SDL_GetDisplayBounds(0, &desktop_) != 0) desktop_ = SDL_Rect{0, 0, 640, 480};
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        desktop_.w = mode.w;
        desktop_.h = mode.h;
    }
    // No scale larger than the one at which every screen fits the part of the desktop that its
    // panels leave free (unless the caller insists): windows, or their title bars, would lie out
    // of reach.
    usable_ = desktop_;
    if (SDL_GetDisplayUsableBounds(0, &usable_) != 0 || usable_.w <= 0 || usable_.h <= 0)
        usable_ = desktop_;
    const int fits = LargestFittingScale(usable_.w, usable_.h);
    if (options_.scale <= 0) {
        scale_.scale = std::min(ChooseScale(desktop_.h), fits);
    } else {
        scale_.scale = options_.fitScale ? std::min(options_.scale, fits) : options_.scale;
    }
    // The processor draws this game, only what changes, into each window's own pixels, cheaper
    // than any graphics card can be reached (docs/DEVELOPING.md, "Why the processor draws");
    // without the hint SDL would put a window's pixels in an OpenGL texture and load OpenGL for
    // it. A renderer named in SDL_RENDER_DRIVER (opengl, ...) is used as asked, whole frames.
    const char* renderDriver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    accelerated_ = renderDriver && *renderDriver && std::strcmp(renderDriver, "software") != 0;
    if (!accelerated_)
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);

    text_ = std::make_unique<SdlTextRaster>();
    sound_ = std::make_unique<SdlSound>();
    joystick_ = std::make_unique<SdlJoystickDevice>();
    menus_ = std::make_unique<SdlMenuInput>();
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
    // The window is made when the screen is first shown: the screens the title loads hidden
    // (the play field, the options) cost its start nothing.
    windows_.emplace(&screen, std::move(w));
}

void SdlPlatform::MakeWindow(ScreenWindow& w) {
    w.made = true;
    const Screen& s = *w.screen;
    w.width = scale_.Span(0, s.ClientWidth);
    w.height = scale_.Span(0, s.ClientHeight);
    w.x = desktop_.x + static_cast<int>(std::floor(s.Left * scale_.scale / kTwipsPerGamePixel));
    w.y = desktop_.y + static_cast<int>(std::floor(s.Top * scale_.scale / kTwipsPerGamePixel));
    // Made hidden, fixed in size; Sync shows it. Its pixels and painter are made when it is
    // first drawn.
    w.window = SDL_CreateWindow(caption_.c_str(), w.x, w.y, std::max(w.width, 1),
                                std::max(w.height, 1), SDL_WINDOW_HIDDEN);
    if (!w.window) return;
    w.id = SDL_GetWindowID(w.window);
    if (displaySocket_ < 0) displaySocket_ = DisplaySocket(w.window);
    if (icon_) SDL_SetWindowIcon(w.window, icon_);
}

void SdlPlatform::ScreenUnloaded(Screen& screen) {
    clicks_.Forget(screen);
    if (menus_) menus_->Forget(screen);
    windows_.erase(&screen);
    ReturnFreedMemory();
}

void SdlPlatform::Sync(ScreenWindow& w) {
    if (!w.made && w.screen->Visible) MakeWindow(w);
    if (!w.window) return;
    const Screen& s = *w.screen;
    const int x =
        desktop_.x + static_cast<int>(std::floor(s.Left * scale_.scale / kTwipsPerGamePixel));
    const int y =
        desktop_.y + static_cast<int>(std::floor(s.Top * scale_.scale / kTwipsPerGamePixel));
    // A fullscreen window keeps the whole desktop; its screen's place and size are taken up
    // when it goes back to a window.
    if (x != w.x || y != w.y) {
        w.x = x;
        w.y = y;
        if (!w.fullscreen) SDL_SetWindowPosition(w.window, x, y);
    }
    const int width = scale_.Span(0, s.ClientWidth), height = scale_.Span(0, s.ClientHeight);
    if (width != w.width || height != w.height) {
        w.width = width;
        w.height = height;
        if (!w.fullscreen) SDL_SetWindowSize(w.window, std::max(width, 1), std::max(height, 1));
    }
    if (s.Visible != w.shown) {
        w.shown = s.Visible;
        if (w.shown) {
            if (fullscreen_ != w.fullscreen) SetFullscreen(w, fullscreen_);
            Show(w);
            w.fresh = true;
        } else {
            if (menus_) menus_->Forget(*w.screen);
            SDL_HideWindow(w.window);
            Shrink(w);
        }
    }
}

void SdlPlatform::Show(ScreenWindow& w) {
    // A screen that appears while the player is with the game takes the keyboard.
    if (!away_) {
        AskFocusWhenShown(w.window, true);
        SDL_ShowWindow(w.window);
        SDL_RaiseWindow(w.window);
        return;
    }
    // One that appears while the player is in another application leaves them there and asks
    // for attention; a game shown so starts paused, as if the player had just turned away.
    AskFocusWhenShown(w.window, false);
    {
        const KeepKeyboardFocus keep(w.window);
        SDL_ShowWindow(w.window);
    }
    SDL_FlashWindow(w.window, SDL_FLASH_UNTIL_FOCUSED);
    if (IsPlayField(&w)) focusLostOwed_ = true;
}

void SdlPlatform::Shrink(ScreenWindow& w) {
    w.Release();
    if (accelerated_ || w.fullscreen) return;
    // SDL keeps a window's pixels until they are asked for at another size: ask for them at
    // the smallest, then give the window its size back (its pixels are made when next drawn).
    SDL_SetWindowSize(w.window, 1, 1);
    SDL_GetWindowSurface(w.window);
    SDL_SetWindowSize(w.window, std::max(w.width, 1), std::max(w.height, 1));
    ReturnFreedMemory();
}

void SdlPlatform::SetFullscreen(ScreenWindow& w, bool on) {
    if (!on && (SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN) != 0) {
        if (SDL_SetWindowFullscreen(w.window, 0) == 0) w.fullscreen = false;
    } else if (!on) {
        w.fullscreen = false;
    } else if (WindowManagerRuns(w.window)) {
        // The desktop's own resolution: no change of video mode.
        if (SDL_SetWindowFullscreen(w.window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0)
            w.fullscreen = true;
    } else {
        // Nobody acts on a request for fullscreen without a window manager (and SDL would draw
        // for a size the window never gets): the window itself covers the desktop, above the
        // others.
        SDL_SetWindowPosition(w.window, desktop_.x, desktop_.y);
        SDL_SetWindowSize(w.window, desktop_.w, desktop_.h);
        if (SDL_GetWindowFlags(w.window) & SDL_WINDOW_SHOWN) SDL_RaiseWindow(w.window);
        w.fullscreen = true;
    }
    if (!w.fullscreen) {
        // Back to the screen's own size and place, whether or not a window manager remembers.
        SDL_SetWindowSize(w.window, std::max(w.width, 1), std::max(w.height, 1));
        SDL_SetWindowPosition(w.window, w.x, w.y);
    }
    w.fresh = true;
}

void SdlPlatform::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    for (auto& [screen, w] : windows_)
        if (w->window && w->shown) SetFullscreen(*w, fullscreen_);
}

bool SdlPlatform::Layout(ScreenWindow& w) {
    int width = 0, height = 0;
    if (accelerated_) {
        if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED);
        if (!w.renderer) return false;
        SDL_GetRendererOutputSize(w.renderer, &width, &height);
    } else {
        SDL_Surface* surface = SDL_GetWindowSurface(w.window);
        if (!surface) return false;
        if (surface != w.surface || surface->w != w.outputW || surface->h != w.outputH) {
            // New pixels (first drawing, or a new size): all of them drawn afresh.
            w.Release();
            w.surface = surface;
        }
        width = surface->w;
        height = surface->h;
    }
    if (w.painter && width == w.outputW && height == w.outputH) return true;

    // The largest whole scale at which the screen fits, centred.
    const Screen& s = *w.screen;
    PixelScale fit{1};
    for (PixelScale next{2};
         next.Span(0, s.ClientWidth) <= width && next.Span(0, s.ClientHeight) <= height;
         ++next.scale)
        fit = next;
    const int cw = fit.Span(0, s.ClientWidth), ch = fit.Span(0, s.ClientHeight);
    w.area = SDL_Rect{std::max((width - cw) / 2, 0), std::max((height - ch) / 2, 0), cw, ch};
    w.outputW = width;
    w.outputH = height;
    if (!w.painter || fit.scale != w.drawScale.scale) {
        w.drawScale = fit;
        w.painter = std::make_unique<ScreenPainter>(fit, *text_);
    }
    // The painter draws into the window's own pixels where it can; otherwise into a frame of the
    // screen's own, copied to the window (pixels of another make) or streamed to the renderer.
    std::vector<std::uint32_t>().swap(w.frame);
    if (w.texture) SDL_DestroyTexture(w.texture);
    w.texture = nullptr;
    if (accelerated_ || !OrderOf(w.surface)) {
        w.frame.assign(static_cast<std::size_t>(std::max(cw, 1)) * std::max(ch, 1), 0);
        if (accelerated_) {
            w.texture =
                SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  std::max(cw, 1), std::max(ch, 1));
            if (!w.texture) return false;
        }
    }
    w.fresh = true;
    return true;
}

void SdlPlatform::Paint(ScreenWindow& w) {
    if (!Layout(w)) return;
    const bool bars = w.area.w < w.outputW || w.area.h < w.outputH;
    if (w.fresh) {
        w.painter->Invalidate();
        if (bars && w.surface) SDL_FillRect(w.surface, nullptr, 0);  // black around the screen
    }
    const SDL_Rect& a = w.area;
    PixelTarget target{reinterpret_cast<std::uint8_t*>(w.frame.data()), a.w * 4, a.w, a.h,
                       kDesktopOrder};
    const bool direct = w.frame.empty();
    if (direct) {
        if (SDL_MUSTLOCK(w.surface) && SDL_LockSurface(w.surface) != 0) return;
        target.pixels = static_cast<std::uint8_t*>(w.surface->pixels) +
                        static_cast<std::ptrdiff_t>(a.y) * w.surface->pitch + a.x * 4;
        target.pitch = w.surface->pitch;
        target.order = *OrderOf(w.surface);
    }
    const std::vector<PixelBox>& drawn = w.painter->Paint(*w.screen, target);
    if (direct && SDL_MUSTLOCK(w.surface)) SDL_UnlockSurface(w.surface);
    if (drawn.empty() && !w.fresh) return;

    if (accelerated_) {
        // What such a renderer shows after a present is not kept: the changed boxes go into
        // the texture, and the whole window is drawn from it, black around.
        for (const PixelBox& b : drawn) {
            const SDL_Rect r{b.x, b.y, b.w, b.h};
            SDL_UpdateTexture(w.texture, &r,
                              w.frame.data() + static_cast<std::ptrdiff_t>(b.y) * a.w + b.x,
                              a.w * 4);
        }
        SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
        SDL_RenderClear(w.renderer);
        SDL_RenderCopy(w.renderer, w.texture, nullptr, &a);
        SDL_RenderPresent(w.renderer);
        w.fresh = false;
        return;
    }
    if (!direct) {
        // Pixels of another make: SDL converts the boxes drawn as it copies them.
        SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(w.frame.data(), a.w, a.h, 32,
                                                                a.w * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!frame) return;
        SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
        for (const PixelBox& b : drawn) {
            SDL_Rect from{b.x, b.y, b.w, b.h}, to{a.x + b.x, a.y + b.y, b.w, b.h};
            SDL_BlitSurface(frame, &from, w.surface, &to);
        }
        SDL_FreeSurface(frame);
    }
    if (w.fresh) {
        SDL_UpdateWindowSurface(w.window);
    } else {
        std::vector<SDL_Rect> rects;
        for (const PixelBox& b : drawn) rects.push_back(SDL_Rect{a.x + b.x, a.y + b.y, b.w, b.h});
        SDL_UpdateWindowSurfaceRects(w.window, rects.data(), static_cast<int>(rects.size()));
    }
    w.fresh = false;
}

void SdlPlatform::PaintAll() {
    bool painted = false;
    for (auto& [screen, w] : windows_) {
        Sync(*w);
        if (w->shown && w->window) {
            Paint(*w);
            painted = true;
        }
    }
    if (painted && !firstPainted_) {
        firstPainted_ = true;
        if (!laterSound_.empty() && sound_) sound_->Play(laterSound_, false);
        laterSound_ = {};
    }
}

int SdlPlatform::DrawScale(const Screen& screen) const {
    const auto found = windows_.find(&screen);
    return found == windows_.end() || !found->second->painter ? scale_.scale
                                                              : found->second->drawScale.scale;
}

const std::vector<PixelBox>* SdlPlatform::LastDrawn(const Screen& screen) const {
    const auto found = windows_.find(&screen);
    return found == windows_.end() || !found->second->painter ? nullptr
                                                              : &found->second->painter->Drawn();
}

SDL_Rect SdlPlatform::DrawArea(const Screen& screen) const {
    const auto found = windows_.find(&screen);
    if (found == windows_.end() || !found->second->painter)
        return SDL_Rect{0, 0, scale_.Span(0, screen.ClientWidth),
                        scale_.Span(0, screen.ClientHeight)};
    return found->second->area;
}

SdlPlatform::ScreenWindow* SdlPlatform::FindWindow(Uint32 id) {
    for (auto& [screen, w] : windows_)
        if (w->window && w->id == id) return w.get();
    return nullptr;
}

bool SdlPlatform::IsPlayField(const ScreenWindow* w) const {
    return w && w->screen->Name == kPlayField;
}

bool SdlPlatform::IsShownPlayField(const ScreenWindow* w) const {
    return IsPlayField(w) && w->screen->Visible;
}

int SdlPlatform::HitTest(const ScreenWindow& w, int x, int y) const {
    // Window pixels to the screen's drawing, wherever it lies in its window and at its scale.
    if (!w.painter) return drownlight::HitTest(*w.screen, scale_, x, y);
    return drownlight::HitTest(*w.screen, w.drawScale, x - w.area.x, y - w.area.y);
}

void SdlPlatform::HandleKey(const SDL_KeyboardEvent& key, bool down) {
    if (IsFullscreenKey(key.keysym)) {
        if (down && !key.repeat) ToggleFullscreen();
        return;
    }
    const int code = VirtualKeyOf(key.keysym);
    if (code == 0) return;
    if (!down) {
        repeat_.Release(code);
        return;
    }
    // Keys are the shown play field's (all of them during a playback); the title and options
    // screens take theirs as a dialog does. A key that reaches a window its screen has just
    // hidden goes nowhere.
    ScreenWindow* w = FindWindow(key.windowID);
    if (!keysFromEveryWindow_ && !IsShownPlayField(w)) {
        if (w && !IsPlayField(w) && w->screen->Visible && menus_)
            menus_->Key(*w->screen, code, key, sink_);
        return;
    }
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
    const int hit = HitTest(*w, x, y);
    switch (event.type) {
        case SDL_MOUSEMOTION: {
            const bool coin = CoinPointerOver(screen, hit);
            if (coin != coinShown_) {
                coinShown_ = coin;
                // A desktop without colour pointers keeps its own.
                if (coinCursor_ && arrowCursor_) SDL_SetCursor(coin ? coinCursor_ : arrowCursor_);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            clicks_.Press(screen, hit);
            if (!IsPlayField(w) && menus_) menus_->PointerDown(screen, hit);
            break;
        case SDL_MOUSEBUTTONUP:
            if (const int clicked = clicks_.Release(screen, hit); clicked >= 0 && sink_)
                sink_->OnClick(screen, clicked);
            break;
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
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                if (FindWindow(event.window.windowID)) away_ = false;
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                       event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                // Gone to another application, unless the focus went to a window of ours.
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST &&
                    FindWindow(event.window.windowID))
                    away_ = SDL_GetKeyboardFocus() == nullptr;
                repeat_.ReleaseAll();  // the key-up will go elsewhere
                if (sink_ && IsPlayField(FindWindow(event.window.windowID))) sink_->OnFocusLost();
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                       event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Uncovered or resized: drawn and sent whole at the next paint.
                if (ScreenWindow* w = FindWindow(event.window.windowID)) w->fresh = true;
            }
            break;
        case SDL_SYSWMEVENT:
            // Another program destroyed one of our windows (xdotool windowclose, xkill): a
            // request to close, taken at once. Letting the window go through SDL could wait
            // forever for it to be hidden, and a close request saves nothing anyway.
            for (auto& [screen, w] : windows_)
                if (event.syswm.msg && WindowDestroyed(*event.syswm.msg, w->window))
                    EndProgramNow(0);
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
    if (!IsShownPlayField(focused)) {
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
    if (any) lastEventNs_ = MonotonicNs();
    if (focusLostOwed_) {
        // A play field shown without the focus: handed over as the display's own focus loss is.
        focusLostOwed_ = false;
        if (sink_) sink_->OnFocusLost();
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
    const bool settling = now - lastEventNs_ < kSettleNs;
    if (deadlineNs < 0 && settling) deadlineNs = now + kIdleWaitNs;
    const std::int64_t remaining = deadlineNs < 0 ? kIdleWaitNs : deadlineNs - now;
    if (deadlineNs >= 0 && remaining <= 0) return;
    if (deadlineNs >= 0 && remaining <= kPreciseSleepNs) {
        SleepUntilNs(deadlineNs);
        return;
    }
    // Wake a little early; the rest of the way to a deadline is slept exactly. With nothing
    // due, the wait has no end (-1).
    const std::int64_t waitNs = deadlineNs < 0 ? -1 : remaining - kPreciseSleepNs / 2;
    if (displaySocket_ >= 0) {
        // A stop signal wakes the wait too; the loop then takes it as a close request.
        if (!WaitForSocket(displaySocket_, StopSignalWakeFd(), waitNs)) return;
        if (StopSignal() != 0) TakeStopSignalWake();
    } else if (waitsForEvents_) {
        SDL_Event event;
        const int waitMs =
            waitNs < 0 ? -1 : static_cast<int>(std::max<std::int64_t>(waitNs / 1000000, 1));
        if (SDL_WaitEventTimeout(&event, waitMs)) {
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

std::int64_t SdlPlatform::ReadMenuPad() {
    if (!menus_ || keysFromEveryWindow_) return -1;
    SDL_Window* focus = SDL_GetKeyboardFocus();
    ScreenWindow* w = focus ? FindWindow(SDL_GetWindowID(focus)) : nullptr;
    Screen* screen = w && w->shown && !IsPlayField(w) ? w->screen : nullptr;
    const std::int64_t next = menus_->ReadPad(screen, MonotonicNs(), sink_);
    if (screen) PaintAll();  // what the pad moved or pressed
    return next;
}

void SdlPlatform::Run(const LoopHooks& hooks) {
    std::int64_t next = -1;  // the timer's next deadline, ns; -1 while it is stopped
    int running = 0;         // the interval it runs at
    // When to read the pad for the title or options screen; -1: look at every turn of the loop.
    std::int64_t padNext = -1;
    PaintAll();
    ReturnFreedMemory();  // what making the first screens took and let go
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

        if (padNext < 0 || MonotonicNs() >= padNext) {
            padNext = ReadMenuPad();
            if (hooks.finished()) break;
        }

        std::int64_t deadline = next;
        auto wakeAt = [&deadline](std::int64_t ns) {
            if (ns >= 0) deadline = deadline < 0 ? ns : std::min(deadline, ns);
        };
        wakeAt(padNext);
        if (const std::int64_t repeatMs = repeat_.Deadline(); repeatMs >= 0)
            wakeAt(repeatMs * 1000000);
        // The sound device rests once it has played everything, so that its thread does not
        // wake the program while nothing plays; with no game running it is closed a while
        // later.
        const bool closeSound = interval <= 0;
        if (sound_) wakeAt(sound_->NextRestNs(closeSound));
        WaitForEvents(deadline);
        if (sound_) sound_->Rest(MonotonicNs(), closeSound);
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
    const UninterruptibleWait box;  // a stop signal meanwhile ends the program, box and all
    const MessageBoxWatch watch(caption);
    // A, B, Start or Back on the pad answer it as Enter does.
    const auto pad = menus_ ? menus_->AnswerBoxWithPad([&watch] { watch.Answer(); }) : nullptr;
    // A box taken down by a stop signal is no failure to show it; one that another program
    // destroyed counts as answered.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(),
                                 parent) != 0 &&
        StopSignal() == 0 && !watch.Destroyed())
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

void SdlPlatform::MessageBoxFor(const std::string& title, const std::string& text,
                                std::int64_t ms) {
    // SDL's boxes cannot be taken down by the program that shows them: on X (and under
    // Wayland, through zenity) SDL shows them from a process of its own, which is ended when the
    // time is up. The box is shown from a thread of its own meanwhile.
    const std::string caption = title.empty() ? caption_ : title;
    const UninterruptibleWait box;  // a stop signal meanwhile ends the program, box and all
    std::atomic<bool> done{false};
    std::thread shower([&] {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(),
                                 nullptr);
        // A box taken down leaves SDL's error text in this thread's storage, which SDL frees
        // for its own threads only.
        SDL_TLSCleanup();
        done = true;
    });
    const std::int64_t due = NowMs() + ms;
    while (!done && NowMs() < due) SleepUntilMs(std::min(due, NowMs() + kBoxLookMs));
    // Its process may not be there yet: looked for until the box is gone. A box SDL shows in
    // this process waits for the viewer.
    for (int look = 0; look < kBoxLooks && !done; ++look) {
        KillChildProcesses();
        SleepUntilMs(NowMs() + kBoxLookMs);
    }
    shower.join();
}

bool SdlPlatform::MovePointer(const Screen& screen, int x, int y) {
    const auto found = windows_.find(&screen);
    if (!canWarp_ || found == windows_.end()) return false;
    ScreenWindow& w = *found->second;
    Sync(w);  // the screen may have been shown (its window made) or moved since the last paint
    if (!w.window) return false;
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(w.window, &wx, &wy);
    const PixelScale scale = w.painter ? w.drawScale : scale_;
    if (w.painter) {
        wx += w.area.x;
        wy += w.area.y;
    }
    return SDL_WarpMouseGlobal(wx + scale.Game(x), wy + scale.Game(y)) == 0;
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
    // A sound in the background before anything is on the display (the title's tune, played
    // as the title loads) starts once the first screen is drawn: the drawing does not wait for
    // the decoding and the device. A sound played meanwhile takes its place, as it would cut it
    // off anyway.
    if (!firstPainted_ && !wait && sound_) {
        laterSound_.assign(wav.begin(), wav.end());
        return;
    }
    laterSound_ = {};
    if (sound_) {
        sound_->Play(wav, wait);
    } else if (wait) {
        SleepUntilNs(MonotonicNs() + SoundLengthMs(wav) * 1000000);
    }
}

bool SdlPlatform::JoystickPresent(int id) {
    return joystick_ && joystick_->Present(id);
}

bool SdlPlatform::JoystickRead(int id, JoystickReading& reading) {
    return joystick_ && joystick_->Read(id, reading);
}

}  // namespace drownlight
