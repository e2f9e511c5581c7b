#include "platform/sdl/sdl_menu_input.hpp"

namespace drownlight {

void SdlMenuInput::Key(Screen& screen, int virtualKey, const SDL_KeyboardEvent& key,
                       EventSink* sink) {
    // Ctrl, Alt and the system key with a key are the desktop's, not a dialog's.
    if ((key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) return;
    const auto command = MenuCommandOfKey(virtualKey, (key.keysym.mod & KMOD_SHIFT) != 0);
    if (!command || (key.repeat != 0 && !RepeatsWhenHeld(*command))) return;
    Take(screen, *command, sink);
}

void SdlMenuInput::Forget(Screen& screen) {
    focus_.Forget(screen);
    if (padScreen_ == &screen) padScreen_ = nullptr;
}

void SdlMenuInput::Take(Screen& screen, MenuCommand command, EventSink* sink) {
    const int click = focus_.Take(screen, command);
    if (click >= 0 && sink) sink->OnClick(screen, click);
}

std::int64_t SdlMenuInput::ReadPad(Screen* screen, std::int64_t nowNs, EventSink* sink) {
    if (!screen) {
        padScreen_ = nullptr;
        return -1;
    }
    if (screen != padScreen_) {
        pad_.Restart();
        padScreen_ = screen;
    }
    if (!found_) {
        if (nowNs < nextLookNs_) return nextLookNs_;
        nextLookNs_ = nowNs + kPadLookNs;
        found_ = device_.Present(0);
        if (!found_) return nextLookNs_;
        pad_.Restart();  // a pad just found: what it holds counts once let go
    }
    PadReading reading;
    if (!device_.ReadPad(0, reading)) {
        found_ = false;
        return nextLookNs_ = nowNs + kPadLookNs;
    }
    pad_.Read(reading, nowNs / 1000000, commands_);
    for (MenuCommand command : commands_) {
        Take(*screen, command, sink);
        if (!screen->Loaded || !screen->Visible) break;  // pressed away
    }
    return nowNs + kPadReadNs;
}

}  // namespace drownlight
