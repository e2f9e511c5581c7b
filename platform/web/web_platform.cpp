#include "platform/web/web_platform.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iterator>

#include "assets/resources.hpp"
#include "platform/sound_length.hpp"
#include "platform/web/web_gamepad.hpp"

// The page's side (index.html defines Module.page): frames, dialog, sound, storage, cursor.
// clang-format off
EM_JS(void, dl_create_screen, (int id), { Module.page.createScreen(id); });
EM_JS(void, dl_remove_screen, (int id), { Module.page.removeScreen(id); });
EM_JS(void, dl_place_screen, (int id, int x, int y, int width, int height, int cssWidth,
                              int cssHeight),
      { Module.page.placeScreen(id, x, y, width, height, cssWidth, cssHeight); });
EM_JS(void, dl_show_screen, (int id, int shown), { Module.page.showScreen(id, shown !== 0); });
EM_JS(void, dl_put_frame, (int id, const void* pixels, int width, int height, const int* boxes,
                          int count), {
    Module.page.putFrame(id, new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4),
                         width, height, HEAP32.subarray(boxes >> 2, (boxes >> 2) + count * 4));
});
EM_JS(void, dl_set_coin, (int id, int on), { Module.page.setCoin(id, on !== 0); });
EM_JS(void, dl_make_images, (const void* emblem, int ew, int eh, const void* coin, int cw,
                             int ch, int hotX, int hotY), {
    const copy = (p, w, h) => p ? new Uint8ClampedArray(HEAPU8.slice(p, p + w * h * 4)) : null;
    Module.page.makeImages(copy(emblem, ew, eh), ew, eh, copy(coin, cw, ch), cw, ch, hotX, hotY);
});
EM_JS(int, dl_viewport_width, (), { return Module.page.viewportWidth(); });
EM_JS(int, dl_viewport_height, (), { return Module.page.viewportHeight(); });
EM_JS(void, dl_show_message, (const char* title, const char* text),
      { Module.page.showMessage(UTF8ToString(title), UTF8ToString(text)); });
EM_JS(int, dl_message_open, (), { return Module.page.messageOpen() ? 1 : 0; });
EM_JS(int, dl_page_away, (), { return Module.page.away() ? 1 : 0; });
EM_JS(int, dl_page_dialog_open, (), { return Module.page.dialogOpen() ? 1 : 0; });
EM_JS(void, dl_play_sound, (const void* wav, int size),
      { Module.page.playSound(HEAPU8.slice(wav, wav + size)); });
EM_JS(int, dl_settings_load, (char* buffer, int capacity), {
    const text = Module.page.loadSettings();
    if (text === null) return -1;
    const n = Math.min(text.length, capacity);
    for (let i = 0; i < n; i++) HEAPU8[buffer + i] = text.charCodeAt(i) & 255;
    return n;
});
// The first connected pad: the layout, two axes, then the buttons' values; 0 when there is none.
EM_JS(int, dl_read_gamepad, (double* out, int buttons), {
    const pad = Module.page.readGamepad(buttons);
    if (!pad) return 0;
    for (let i = 0; i < pad.length; i++) HEAPF64[(out >> 3) + i] = pad[i];
    return 1;
});
EM_JS(void, dl_settings_save, (const char* text, int size), {
    let s = "";
    for (let i = 0; i < size; i++) s += String.fromCharCode(HEAPU8[text + i]);
    Module.page.saveSettings(s);
});
// The loop's sleep: until `ms` have passed (forever when negative) or the page has queued an
// event, whichever comes first. The page's handlers wake it once they have returned.
EM_ASYNC_JS(void, dl_wait_for_events, (double ms), { await Module.page.waitForEvents(ms); });
EM_JS(void, dl_wake, (), { Module.page.wake(); });
// clang-format on

namespace drownlight {

namespace {

constexpr const char* kPlayField = "PlayFld";
constexpr const char* kSettingsFile = "CFG.INI";
// The menus' pad: while one is found it is read this often; without one, looked for this often
// (as on the desktop).
constexpr double kPadReadMs = 20;
constexpr double kPadLookMs = 1000;
// How many tick gaps Describe reports.
constexpr std::size_t kTickGapsKept = 2000;

// The keys the play field takes from the page (the game's own keys), kept from the browser
// (no scrolling with arrows and Space).
bool GameKey(int code) {
    static constexpr int kKeys[] = {37, 38, 39, 40, 16, 32, 27, 19};
    return std::find(std::begin(kKeys), std::end(kKeys), code) != std::end(kKeys);
}

WebPlatform* g_platform = nullptr;

// P pauses as Pause does (many keyboards have no Pause key), as on the desktop; with Ctrl, Alt
// or the system key held it is the browser's.
int VirtualKey(const EmscriptenKeyboardEvent& key) {
    constexpr int kP = 80, kPause = 19;
    const int code = static_cast<int>(key.keyCode);
    const bool plain = !key.ctrlKey && !key.altKey && !key.metaKey;
    return code == kP && plain ? kPause : code;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* key, void*) {
    if (!g_platform || key->keyCode == 0) return EM_FALSE;
    // A dialog of the page's own (the replays list) takes the keys while it is open.
    if (type == EMSCRIPTEN_EVENT_KEYDOWN && dl_page_dialog_open() != 0) return EM_FALSE;
    const int code = VirtualKey(*key);
    const bool browsers = key->ctrlKey || key->altKey || key->metaKey;
    g_platform->Queue(
        {type == EMSCRIPTEN_EVENT_KEYDOWN ? WebPlatform::Event::KeyDown : WebPlatform::Event::KeyUp,
         -1, code, 0, key->repeat != 0, key->shiftKey != 0, browsers});
    // The game's keys, and the menus' keys on the title and options screens, are kept from the
    // browser (no scrolling, no moving the page's focus with Tab).
    if (g_platform->KeysToGame()) return GameKey(code) ? EM_TRUE : EM_FALSE;
    const bool menuKey = !browsers && MenuCommandOfKey(code, key->shiftKey != 0).has_value();
    return menuKey && g_platform->MenuScreen() ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* mouse, void* data) {
    if (!g_platform) return EM_FALSE;
    WebPlatform::Event::Kind kind = WebPlatform::Event::MouseMove;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) kind = WebPlatform::Event::MouseDown;
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) kind = WebPlatform::Event::MouseUp;
    if (kind != WebPlatform::Event::MouseMove && mouse->button != 0) return EM_FALSE;
    const int id = static_cast<int>(reinterpret_cast<std::intptr_t>(data));
    g_platform->Queue({kind, id, g_platform->CanvasPixel(static_cast<double>(mouse->targetX)),
                       g_platform->CanvasPixel(static_cast<double>(mouse->targetY)), false});
    return EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
    if (g_platform) g_platform->Queue({WebPlatform::Event::Blur});
    return EM_FALSE;
}

// A page hidden (another tab in front, the browser minimised, a phone's screen off) is a window
// that lost the focus.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* change, void*) {
    if (g_platform && change->hidden) g_platform->Queue({WebPlatform::Event::Blur});
    return EM_FALSE;
}

bool ReadPad(GamepadSnapshot& pad) {
    double values[3 + GamepadSnapshot::kButtons] = {};
    if (dl_read_gamepad(values, GamepadSnapshot::kButtons) == 0) return false;
    pad.standard = values[0] != 0;
    pad.axes[0] = values[1];
    pad.axes[1] = values[2];
    std::copy(values + 3, values + 3 + GamepadSnapshot::kButtons, pad.buttons);
    return true;
}

std::string JsonText(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}

std::string CanvasSelector(int id) {
    return "#dl-screen-" + std::to_string(id);
}

std::string ReadSettingsFile() {
    std::ifstream in(kSettingsFile, std::ios::binary);
    if (!in) return {};
    std::string text(kSettingsReadLimit, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

}  // namespace

WebPlatform::WebPlatform() {
    Reseed();
}

void WebPlatform::Queue(const Event& event) {
    queue_.push_back(event);
    dl_wake();
}

WebPlatform::~WebPlatform() {
    if (g_platform == this) g_platform = nullptr;
}

void WebPlatform::Open() {
    g_platform = this;
    FitViewport();
    desktopWidthTwips_ = page_.DesktopTwips(viewportWidth_);
    desktopHeightTwips_ = page_.DesktopTwips(viewportHeight_);

    const PictureData emblem = PictureResource(pictures::Emblem);
    const PictureData coin = PictureResource(pictures::CoinPointer);
    dl_make_images(emblem.width > 0 ? emblem.rgba.data() : nullptr, emblem.width, emblem.height,
                   coin.width > 0 ? coin.rgba.data() : nullptr, coin.width, coin.height,
                   CoinPointerHotSpotX, CoinPointerHotSpotY);

    // The stored CFG.INI becomes the working folder's, where the game reads it.
    std::string stored(kSettingsReadLimit, '\0');
    const int size = dl_settings_load(stored.data(), static_cast<int>(stored.size()));
    if (size >= 0) {
        stored.resize(static_cast<std::size_t>(size));
        std::ofstream(kSettingsFile, std::ios::binary | std::ios::trunc) << stored;
        storedSettings_ = stored;
    }

    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(window, nullptr, EM_TRUE, OnKey);
    emscripten_set_blur_callback(window, nullptr, EM_TRUE, OnBlur);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
}

int WebPlatform::DesktopWidthTwips() {
    return desktopWidthTwips_;
}

int WebPlatform::DesktopHeightTwips() {
    return desktopHeightTwips_;
}

void WebPlatform::FitViewport() {
    viewportWidth_ = std::max(dl_viewport_width(), 1);
    viewportHeight_ = std::max(dl_viewport_height(), 1);
    page_ = ChoosePageScale(viewportWidth_, viewportHeight_);
    if (page_.paint != scale_.scale) {
        // Drawn at another scale: new painters, and every canvas drawn again whole.
        scale_.scale = page_.paint;
        for (auto& [screen, c] : canvases_)
            c.painter = std::make_unique<ScreenPainter>(scale_, text_);
    }
    for (auto& [screen, c] : canvases_) c.placed = false;  // placed anew at the next paint
}

void WebPlatform::ScreenLoaded(Screen& screen) {
    if (canvases_.count(&screen)) return;
    ScreenCanvas c;
    c.screen = &screen;
    c.id = nextId_++;
    c.painter = std::make_unique<ScreenPainter>(scale_, text_);
    c.width = c.height = -1;  // placed at the first paint
    dl_create_screen(c.id);
    const std::string selector = CanvasSelector(c.id);
    void* data = reinterpret_cast<void*>(static_cast<std::intptr_t>(c.id));
    emscripten_set_mousedown_callback(selector.c_str(), data, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(selector.c_str(), data, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(selector.c_str(), data, EM_TRUE, OnMouse);
    canvases_.emplace(&screen, std::move(c));
}

void WebPlatform::ScreenUnloaded(Screen& screen) {
    const auto found = canvases_.find(&screen);
    if (found == canvases_.end()) return;
    const int id = found->second.id;
    const std::string selector = CanvasSelector(id);
    emscripten_set_mousedown_callback(selector.c_str(), nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(selector.c_str(), nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(selector.c_str(), nullptr, EM_TRUE, nullptr);
    dl_remove_screen(id);
    clicks_.Forget(screen);
    menus_.Forget(screen);
    if (padScreen_ == &screen) padScreen_ = nullptr;
    if (focused_ == id) focused_ = 0;
    canvases_.erase(found);
}

WebPlatform::ScreenCanvas* WebPlatform::Find(int id) {
    for (auto& [screen, c] : canvases_)
        if (c.id == id) return &c;
    return nullptr;
}

Screen* WebPlatform::MenuScreen() const {
    if (messageOpen_ || keysFromEveryScreen_) return nullptr;
    for (const auto& [screen, c] : canvases_)
        if (c.id == focused_ && c.shown && screen->Name != kPlayField) return c.screen;
    return nullptr;
}

bool WebPlatform::KeysToGame() const {
    if (messageOpen_) return false;
    if (keysFromEveryScreen_) return true;
    for (const auto& [screen, c] : canvases_)
        if (c.id == focused_) return c.shown && screen->Name == kPlayField;
    return false;
}

void WebPlatform::Sync(ScreenCanvas& c) {
    const Screen& s = *c.screen;
    const FramePlace place = PlaceFrame(s, page_, viewportWidth_, viewportHeight_);
    const int width = scale_.Span(0, s.ClientWidth), height = scale_.Span(0, s.ClientHeight);
    if (width != c.width || height != c.height) {
        // A canvas given a new size is emptied: all of it is drawn again.
        c.frame.assign(static_cast<std::size_t>(std::max(width, 1)) * std::max(height, 1), 0);
        c.painter->Invalidate();
    }
    if (!c.placed || place.x != c.x || place.y != c.y || width != c.width || height != c.height ||
        place.width != c.cssWidth || place.height != c.cssHeight) {
        c.placed = true;
        c.x = place.x;
        c.y = place.y;
        c.width = width;
        c.height = height;
        c.cssWidth = place.width;
        c.cssHeight = place.height;
        dl_place_screen(c.id, c.x, c.y, std::max(width, 1), std::max(height, 1),
                        std::max(place.width, 1), std::max(place.height, 1));
    }
    if (s.Visible != c.shown) {
        c.shown = s.Visible;
        dl_show_screen(c.id, c.shown ? 1 : 0);
        if (!c.shown) {
            menus_.Forget(*c.screen);  // shown again, its focus starts afresh
            if (padScreen_ == c.screen) padScreen_ = nullptr;
        }
        if (c.shown) {
            focused_ = c.id;  // a screen that appears takes the keyboard
            // ... unless the player is away: a play field that appears while the page is hidden
            // or without the focus is told so once it shows, as on the desktop (a game starts
            // paused then).
            if (dl_page_away() != 0) Queue({Event::Blur});
        }
    }
}

void WebPlatform::PaintAll() {
    const double start = emscripten_get_now();
    bool any = false;
    for (auto& [screen, c] : canvases_) {
        Sync(c);
        if (!c.shown) continue;
        any = true;
        const int width = std::max(c.width, 1), height = std::max(c.height, 1);
        const PixelTarget target{reinterpret_cast<std::uint8_t*>(c.frame.data()), width * 4, width,
                                 height, kCanvasOrder};
        const std::vector<PixelBox>& drawn = c.painter->Paint(*c.screen, target);
        if (drawn.empty()) continue;
        boxes_.clear();
        for (const PixelBox& b : drawn) boxes_.insert(boxes_.end(), {b.x, b.y, b.w, b.h});
        dl_put_frame(c.id, c.frame.data(), width, height, boxes_.data(),
                     static_cast<int>(drawn.size()));
    }
    if (!any) return;
    ++paints_;
    paintMs_ += emscripten_get_now() - start;
}

void WebPlatform::HandleKey(const Event& event) {
    if (event.kind == Event::KeyUp) {
        repeat_.Release(event.code);
        return;
    }
    if (!KeysToGame()) {
        // The title and options screens take theirs as a dialog does; a held key's repeats move
        // the focus on and press nothing.
        Screen* menu = MenuScreen();
        const auto command = MenuCommandOfKey(event.code, event.shift);
        if (!menu || event.browsers || !command || (event.repeat && !RepeatsWhenHeld(*command)))
            return;
        const int click = menus_.Take(*menu, *command);
        if (click >= 0 && sink_) {
            sink_->OnClick(*menu, click);
            KeepSettings();  // Start writes CFG.INI
        }
        return;
    }
    if (event.repeat) {
        // The browser's own repeat stands in only while the game has not asked for its own.
        if (!repeat_.Enabled() && sink_) sink_->OnKeyDown(event.code);
        return;
    }
    repeat_.Press(event.code, NowMs());
    if (sink_) sink_->OnKeyDown(event.code);
}

void WebPlatform::HandleMouse(const Event& event) {
    ScreenCanvas* c = Find(event.screen);
    if (!c) return;
    Screen& screen = *c->screen;
    const int hit = HitTest(screen, scale_, event.code, event.y);
    switch (event.kind) {
        case Event::MouseMove: {
            const bool coin = CoinPointerOver(screen, hit);
            if (coin != c->coin) {
                c->coin = coin;
                dl_set_coin(c->id, coin ? 1 : 0);
            }
            break;
        }
        case Event::MouseDown:
            focused_ = c->id;
            clicks_.Press(screen, hit);
            if (screen.Name != kPlayField) menus_.PointerDown(screen, hit);
            break;
        case Event::MouseUp:
            if (const int clicked = clicks_.Release(screen, hit); clicked >= 0 && sink_) {
                sink_->OnClick(screen, clicked);
                KeepSettings();  // Start writes CFG.INI
            }
            break;
        default:
            break;
    }
}

void WebPlatform::Dispatch(const Event& event) {
    switch (event.kind) {
        case Event::KeyDown:
        case Event::KeyUp:
            HandleKey(event);
            break;
        case Event::Viewport:
            FitViewport();
            break;
        case Event::Blur:
            repeat_.ReleaseAll();  // the key-up will go elsewhere
            // The player turned away from the play field: a running game pauses, as on the
            // desktop.
            if (sink_ && KeysToGame()) sink_->OnFocusLost();
            break;
        default:
            HandleMouse(event);
            break;
    }
}

bool WebPlatform::DrainEvents() {
    bool any = false;
    // A handler run from here may pump again: take each event off the queue before handling it.
    while (!queue_.empty()) {
        const Event event = queue_.front();
        queue_.pop_front();
        Dispatch(event);
        any = true;
    }
    return any;
}

void WebPlatform::RepeatKeys() {
    if (repeat_.Deadline() < 0) return;
    if (!KeysToGame()) {
        repeat_.ReleaseAll();
        return;
    }
    const int code = repeat_.Due(NowMs());
    if (code != 0 && sink_) sink_->OnKeyDown(code);
}

void WebPlatform::PumpEvents() {
    DrainEvents();
    RepeatKeys();
    PaintAll();
}

void WebPlatform::KeepSettings() {
    const std::string text = ReadSettingsFile();
    if (text.empty() || text == storedSettings_) return;
    storedSettings_ = text;
    dl_settings_save(text.data(), static_cast<int>(text.size()));
}

std::string WebPlatform::Describe() const {
    std::string out = "{\"scale\": " + std::to_string(page_.view) +
                      ", \"paintScale\": " + std::to_string(scale_.scale) + ", \"viewport\": [" +
                      std::to_string(viewportWidth_) + ", " + std::to_string(viewportHeight_) +
                      "], \"screens\": [";
    bool firstScreen = true;
    for (const auto& [screen, c] : canvases_) {
        out += std::string(firstScreen ? "" : ", ") + "{\"name\": " + JsonText(screen->Name) +
               ", \"id\": " + std::to_string(c.id) + ", \"left\": " + std::to_string(screen->Left) +
               ", \"top\": " + std::to_string(screen->Top) +
               ", \"width\": " + std::to_string(screen->ClientWidth) +
               ", \"height\": " + std::to_string(screen->ClientHeight) +
               ", \"shown\": " + (c.shown ? "true" : "false") + ", \"elements\": [";
        firstScreen = false;
        for (std::size_t i = 0; i < screen->Elements.size(); ++i) {
            const Element& e = screen->Elements[i];
            out += std::string(i ? ", " : "") + "{\"name\": " + JsonText(e.Name) +
                   ", \"left\": " + std::to_string(e.Left) + ", \"top\": " + std::to_string(e.Top) +
                   ", \"width\": " + std::to_string(e.Width) +
                   ", \"height\": " + std::to_string(e.Height) +
                   ", \"visible\": " + (e.Visible ? "true" : "false") +
                   ", \"focused\": " + (e.Focused ? "true" : "false") +
                   ", \"value\": " + std::to_string(e.Value) + "}";
        }
        out += "]}";
    }
    out += "], \"tickGaps\": [";
    for (std::size_t i = 0; i < tickGaps_.size(); ++i)
        out += (i ? ", " : "") + std::to_string(tickGaps_[i]);
    return out + "], \"paints\": " + std::to_string(paints_) +
           ", \"paintMs\": " + std::to_string(paintMs_) + "}";
}

std::int64_t WebPlatform::NowMs() {
    return static_cast<std::int64_t>(std::floor(emscripten_get_now()));
}

void WebPlatform::SleepUntilMs(std::int64_t deadline) {
    // The page goes on meanwhile; what it queues waits for the next pump.
    for (;;) {
        const double left = static_cast<double>(deadline) - emscripten_get_now();
        if (left <= 0) return;
        emscripten_sleep(static_cast<unsigned>(std::ceil(left)));
    }
}

void WebPlatform::MessageBox(const std::string& title, const std::string& text) {
    PaintAll();
    dl_show_message(title.empty() ? "Drownlight" : title.c_str(), text.c_str());
    messageOpen_ = true;
    while (dl_message_open()) emscripten_sleep(16);
    messageOpen_ = false;
    // What was pressed to dismiss it belongs to the dialog, not to the game; releases still
    // count.
    std::deque<Event> kept;
    for (const Event& e : queue_)
        if (e.kind == Event::KeyUp || e.kind == Event::Blur || e.kind == Event::MouseMove)
            kept.push_back(e);
    queue_ = kept;
}

bool WebPlatform::SetKeyRepeat(int delayMs, int intervalMs) {
    repeat_.Set(delayMs, intervalMs);
    return true;
}

void WebPlatform::Reseed() {
    generator_.seed(
        static_cast<std::uint32_t>(static_cast<std::int64_t>(emscripten_get_now() * 1000.0) ^
                                   static_cast<std::int64_t>(time(nullptr))));
}

double WebPlatform::Random() {
    return static_cast<double>(generator_()) / 4294967296.0;
}

double WebPlatform::ReadMenuPad() {
    Screen* screen = MenuScreen();
    if (!screen) {
        padScreen_ = nullptr;
        return -1;
    }
    if (screen != padScreen_) {
        menuPad_.Restart();
        padScreen_ = screen;
    }
    const double now = emscripten_get_now();
    GamepadSnapshot pad;
    if (!menuPadFound_ && now < nextPadLook_) return nextPadLook_;
    if (!ReadPad(pad)) {
        menuPadFound_ = false;
        return nextPadLook_ = now + kPadLookMs;
    }
    if (!menuPadFound_) {
        menuPadFound_ = true;
        menuPad_.Restart();  // a pad just found: what it holds counts once let go
    }
    menuPad_.Read(MenuReading(pad), NowMs(), commands_);
    for (const MenuCommand command : commands_) {
        const int click = menus_.Take(*screen, command);
        if (click >= 0 && sink_) {
            sink_->OnClick(*screen, click);
            KeepSettings();
        }
        if (!screen->Loaded || !screen->Visible) break;  // pressed away
    }
    return now + kPadReadMs;
}

bool WebPlatform::JoystickPresent(int id) {
    GamepadSnapshot pad;
    padFound_ = id == 0 && ReadPad(pad);
    return padFound_;
}

bool WebPlatform::JoystickRead(int id, JoystickReading& reading) {
    if (!padFound_ || id != 0) return false;
    GamepadSnapshot pad;
    // Unplugged since it was found: at rest, no button down, as on the desktop.
    reading = ReadPad(pad) ? GameReading(pad) : JoystickReading{};
    return true;
}

void WebPlatform::PlaySound(std::span<const std::uint8_t> wav, bool wait) {
    const double start = emscripten_get_now();
    if (!wav.empty()) dl_play_sound(wav.data(), static_cast<int>(wav.size()));
    if (wait) SleepUntilMs(static_cast<std::int64_t>(std::ceil(start)) + SoundLengthMs(wav));
}

void WebPlatform::Run(const LoopHooks& hooks) {
    double next = -1;  // the timer's next deadline, ms; -1 while it is stopped
    int running = 0;
    double lastTick = -1;  // when the running timer last ticked
    double padNext = -1;   // when to read the menus' pad; -1: at every turn of the loop
    PaintAll();
    while (!hooks.finished()) {
        const int interval = hooks.timerInterval();
        if (interval <= 0) {
            next = -1;
        } else if (next < 0 || interval != running) {
            next = emscripten_get_now() + interval;  // the timer (re)starts: one interval on
            lastTick = -1;
        }
        running = interval;

        // What arrived while the loop slept came before the tick that is due now, as on the
        // desktop, where the loop wakes for each event as it comes: a page hidden just before a
        // tick pauses the game before that tick runs. A handler may start or stop the timer:
        // look at it again.
        if (DrainEvents()) {
            PaintAll();
            continue;
        }
        if (repeat_.Deadline() >= 0 && repeat_.Deadline() <= NowMs()) {
            RepeatKeys();
            PaintAll();
            continue;
        }

        if (next >= 0 && emscripten_get_now() >= next) {
            const double now = emscripten_get_now();
            if (lastTick >= 0) tickGaps_.push_back(now - lastTick);
            if (tickGaps_.size() > kTickGapsKept) tickGaps_.pop_front();
            lastTick = now;
            hooks.tick();
            if (hooks.finished()) break;
            PaintAll();
            // Deadlines follow one another without drift; a tick that ran past the next one (a
            // level's end, or a tab the browser held back) starts the count afresh: no burst.
            const double after = emscripten_get_now();
            next += interval;
            if (next <= after) {
                next = after + interval;
                lastTick = -1;  // a held tick is the game's doing, not the timer's period
            }
            continue;
        }

        // The pad on the title and options screens.
        if (padNext < 0 || emscripten_get_now() >= padNext) {
            const bool menu = MenuScreen() != nullptr;
            padNext = ReadMenuPad();
            if (menu) PaintAll();  // what it moved or pressed
            if (hooks.finished()) break;
        }

        // Asleep until the next tick, key repeat or look at the pad is due, or until the page has
        // something: with no timer running and no pad (the title and options screens) the page
        // looks for a pad once a second and is otherwise woken only by the player.
        double wait = -1;
        auto until = [&](double deadline) {
            if (deadline < 0) return;
            const double left = std::max(deadline - emscripten_get_now(), 0.0);
            wait = wait < 0 ? left : std::min(wait, left);
        };
        until(next);
        until(static_cast<double>(repeat_.Deadline()));
        until(padNext);
        if (wait != 0) dl_wait_for_events(wait < 0 ? -1 : std::ceil(wait));
    }
}

}  // namespace drownlight

// The tests' look inside the running page (UTF8ToString(Module._drownlight_describe())).
extern "C" EMSCRIPTEN_KEEPALIVE const char* drownlight_describe() {
    static std::string text;
    text = drownlight::g_platform ? drownlight::g_platform->Describe() : "{}";
    return text.c_str();
}

// The page's on-screen controls: a key pressed (down 1) or let go (down 0), handed to the game as
// the keyboard's keys are.
extern "C" EMSCRIPTEN_KEEPALIVE void drownlight_key(int down, int code) {
    using Event = drownlight::WebPlatform::Event;
    if (drownlight::g_platform)
        drownlight::g_platform->Queue({down ? Event::KeyDown : Event::KeyUp, -1, code, 0, false});
}

// The page's area for the game changed size.
extern "C" EMSCRIPTEN_KEEPALIVE void drownlight_viewport_changed() {
    if (drownlight::g_platform)
        drownlight::g_platform->Queue({drownlight::WebPlatform::Event::Viewport});
}
