#include "platform/replay/replay_player.hpp"

#include <algorithm>

namespace drownlight {

using replay::Tag;

namespace {
constexpr int kEscape = 27;
// While it waits for the next record's time the player looks at its own input this often.
constexpr std::int64_t kPaceSliceMs = 20;
}  // namespace

ReplayPlayer::ReplayPlayer(Platform& inner, replay::Recording recording)
    : inner_(inner), recording_(std::move(recording)) {
    inner_.SetSink(this);
    startMs_ = inner_.NowMs();
}

void ReplayPlayer::Fail(const std::string& why) {
    if (fault_.empty())
        fault_ = "the game parted from the recording at stream byte " +
                 std::to_string(in_.Offset()) + ": " + why;
}

bool ReplayPlayer::Next(std::initializer_list<Tag> expected, Tag& tag, const char* what) {
    if (!fault_.empty()) return false;
    if (in_.AtEnd()) {
        Fail(std::string("it asked for ") + what + " after the last record");
        return false;
    }
    tag = in_.PeekTag();  // the whole file was checked before playing: reads cannot fail
    if (std::find(expected.begin(), expected.end(), tag) == expected.end()) {
        Fail(std::string("it asked for ") + what);
        return false;
    }
    in_.TakeTag();
    return true;
}

void ReplayPlayer::ScreenLoaded(Screen& screen) {
    screens_[screen.Name] = &screen;
    inner_.ScreenLoaded(screen);
}

void ReplayPlayer::ScreenUnloaded(Screen& screen) {
    screens_.erase(screen.Name);
    inner_.ScreenUnloaded(screen);
}

void ReplayPlayer::OnKeyDown(int virtualKey) {
    if (virtualKey == kEscape) stopped_ = true;
}

void ReplayPlayer::Deliver(const replay::Event& event) {
    if (!sink_) return;
    switch (event.tag) {
        case Tag::Key:
            sink_->OnKeyDown(event.key);
            break;
        case Tag::Click: {
            const auto found = screens_.find(event.screen);
            if (found == screens_.end()) {
                Fail("a click on " + event.screen + ", which is not loaded");
                return;
            }
            sink_->OnClick(*found->second, event.index);
            break;
        }
        case Tag::Close:
            sink_->OnCloseRequest();
            break;
        case Tag::FocusLost:
            sink_->OnFocusLost();
            break;
        default:
            break;
    }
}

void ReplayPlayer::PumpEvents() {
    inner_.PumpEvents();  // draws; the player's own input goes to OnKeyDown and the like
    Tag tag{};
    if (!Next({Tag::Pump, Tag::PumpEmpty}, tag, "an event pump") || tag == Tag::PumpEmpty) return;
    // The events of this pump up to its end; their handlers take their own records meanwhile.
    while (fault_.empty()) {
        if (!Next({Tag::Key, Tag::Click, Tag::Close, Tag::FocusLost, Tag::PumpEnd}, tag,
                  "an event pump's events"))
            return;
        if (tag == Tag::PumpEnd) return;
        const replay::Event event = replay::ReadTimed(in_, tag);
        recordedMs_ += static_cast<std::int64_t>(event.ms);
        Deliver(event);
    }
}

bool ReplayPlayer::MovePointer(const Screen& screen, int x, int y) {
    inner_.MovePointer(screen, x, y);  // the pointer goes where the player saw it go
    Tag tag{};
    return Next({Tag::PointerYes, Tag::PointerNo}, tag, "a pointer placement") &&
           tag == Tag::PointerYes;
}

bool ReplayPlayer::SetKeyRepeat(int delayMs, int intervalMs) {
    inner_.SetKeyRepeat(delayMs, intervalMs);
    Tag tag{};
    return Next({Tag::RepeatYes, Tag::RepeatNo}, tag, "a key repeat") && tag == Tag::RepeatYes;
}

double ReplayPlayer::Random() {
    Tag tag{};
    if (!Next({Tag::Draw32, Tag::Draw64}, tag, "a random draw")) return 0.0;
    return in_.Draw(tag);
}

bool ReplayPlayer::JoystickPresent(int) {
    Tag tag{};
    return Next({Tag::JoyPresent, Tag::JoyAbsent}, tag, "the joystick's presence") &&
           tag == Tag::JoyPresent;
}

bool ReplayPlayer::JoystickRead(int, JoystickReading& reading) {
    Tag tag{};
    if (!Next({Tag::JoyFail, Tag::JoySame, Tag::JoyRead}, tag, "a joystick reading")) return false;
    if (tag == Tag::JoyFail) return false;
    if (tag == Tag::JoyRead) {
        lastReading_ = in_.Reading();
        haveReading_ = true;
    } else if (!haveReading_) {
        Fail("a repeated joystick reading with none before it");
        return false;
    }
    reading = lastReading_;
    return true;
}

SettingsText ReplayPlayer::ReadSettings(const std::function<SettingsText()>&) {
    if (!startingGiven_ && recording_.startingSettings) {
        startingGiven_ = true;
        return *recording_.startingSettings;
    }
    startingGiven_ = true;
    Tag tag{};
    if (!Next({Tag::Settings}, tag, "the settings file")) return SettingsText{true, {}};
    return in_.SettingsRead();
}

void ReplayPlayer::WaitUntil(std::int64_t recordedMs) {
    const std::int64_t due = startMs_ + recordedMs;
    for (;;) {
        inner_.PumpEvents();
        if (stopped_) return;
        const std::int64_t now = inner_.NowMs();
        if (now >= due) return;
        inner_.SleepUntilMs(std::min(due, now + kPaceSliceMs));
    }
}

void ReplayPlayer::Run(const LoopHooks& hooks) {
    while (!hooks.finished() && !stopped_ && fault_.empty() && !in_.AtEnd()) {
        Tag tag{};
        if (!Next({Tag::Tick, Tag::Key, Tag::Click, Tag::Close, Tag::FocusLost}, tag,
                  "a tick or an event"))
            return;
        const replay::Event event = replay::ReadTimed(in_, tag);
        recordedMs_ += static_cast<std::int64_t>(event.ms);
        WaitUntil(recordedMs_);
        if (stopped_) return;
        if (tag == Tag::Tick) {
            hooks.tick();
        } else {
            Deliver(event);
        }
    }
}

}  // namespace drownlight
