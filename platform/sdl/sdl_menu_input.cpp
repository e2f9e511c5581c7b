#include "platform/sdl/sdl_menu_input.hpp"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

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

class SdlMenuInput::BoxAnswer {
  public:
    BoxAnswer(SdlJoystickDevice& device, std::function<void()> answer) {
        // Pads are looked for from the game's first look on (at the play field's load); the
        // reader does not start SDL's joystick layer on a thread of its own.
        if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return;
        // The box has the keyboard, not a window of the game's: SDL would drop the pad's input.
        const char* before = SDL_GetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
        if (before) background_ = before;
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        thread_ = std::thread([this, &device, answer = std::move(answer)] {
            Read(device, answer);
            SDL_TLSCleanup();  // SDL frees what it keeps per thread for its own threads only
        });
    }
    ~BoxAnswer() {
        if (!thread_.joinable()) return;
        {
            const std::lock_guard<std::mutex> hold(lock_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
        if (background_.empty()) {
            SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
        } else {
            SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, background_.c_str());
        }
    }
    BoxAnswer(const BoxAnswer&) = delete;
    BoxAnswer& operator=(const BoxAnswer&) = delete;

  private:
    // Sleeps for `ns`; false once told to stop.
    bool Wait(std::int64_t ns) {
        std::unique_lock<std::mutex> hold(lock_);
        return !wake_.wait_for(hold, std::chrono::nanoseconds(ns), [this] { return stop_; });
    }

    void Read(SdlJoystickDevice& device, const std::function<void()>& answer) {
        MenuPad pad;
        std::vector<MenuCommand> commands;
        bool found = false;
        while (Wait(found ? kPadReadNs : 0)) {
            if (!found) {
                found = device.Present(0);
                if (!found && !Wait(kPadLookNs)) return;
                continue;
            }
            PadReading reading;
            if (!device.ReadPad(0, reading)) {
                found = false;
                continue;
            }
            pad.Read(reading, 0, commands);  // a direction answers nothing: no time needed
            for (MenuCommand command : commands) {
                if (command == MenuCommand::Press || command == MenuCommand::Accept ||
                    command == MenuCommand::Cancel) {
                    answer();
                    return;
                }
            }
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::string background_;
    std::thread thread_;
};

std::unique_ptr<SdlMenuInput::BoxAnswer, SdlMenuInput::EndBoxAnswer> SdlMenuInput::AnswerBoxWithPad(
    std::function<void()> answer) {
    return std::unique_ptr<BoxAnswer, EndBoxAnswer>(new BoxAnswer(device_, std::move(answer)));
}

void SdlMenuInput::EndBoxAnswer::operator()(BoxAnswer* answer) const {
    delete answer;
}

}  // namespace drownlight
