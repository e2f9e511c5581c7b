#include "platform/replay/replay_player.hpp"

#include <algorithm>

namespace drownlight {

using replay::Tag;

namespace {
constexpr int kEscape = 27;
// While it waits for the next record's time the player looks at its own input this often.
constexpr std::int64_t kPaceSliceMs = 20;
constexpr const char* kPlayField = "PlayFld";
// A game's own file starts showing at the step that began its game: the screen shown before
// that step stays up at most this long, however long the player looked at it.
constexpr std::int64_t kFirstShownStepMs = 2000;
// Version 1 did not record how long a message box was up.
constexpr std::int64_t kVersion1BoxMs = 2000;

// A name from the file, fit for a one-line message.
std::string Printable(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    return out;
}
}  // namespace

ReplayPlayer::ReplayPlayer(Platform& inner, replay::Recording recording, PlaybackOptions options)
    : ForwardingPlatform(inner),
      recording_(std::move(recording)),
      options_(options),
      in_(recording_.stream, replay::LastTag(recording_.version)) {
    inner_.SetSink(this);
    unseen_ = options_.fromShow && recording_.showFrom && *recording_.showFrom > 0;
    startMs_ = inner_.NowMs();
}

void ReplayPlayer::Fail(const std::string& why) {
    if (fault_.empty())
        fault_ = "the game parted from the recording at stream byte " +
                 std::to_string(in_.Offset()) + ": " + why;
}

bool ReplayPlayer::Next(std::initializer_list<Tag> expected, Tag& tag, const char* what) {
    if (!fault_.empty() || stoppedEarly_) return false;
    if (in_.AtEnd()) {
        // A recording whose end was never written (the program killed, the file cut short)
        // simply stops; one that holds the whole run must hold every answer.
        if (recording_.ended) {
            Fail(std::string("it asked for ") + what + " after the last record");
        } else {
            stoppedEarly_ = true;
        }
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
    if (virtualKey == kEscape) Stop();
}

void ReplayPlayer::Stop() {
    stopped_ = true;
    unseen_ = true;
}

std::string ReplayPlayer::Impossible(const replay::Event& event) const {
    // The desktop hands over clicks on the shown buttons and check boxes of shown screens
    // only, keys only from the shown play field, and focus losses only from its window.
    auto shown = [this](const std::string& name) -> const Screen* {
        const auto found = screens_.find(name);
        return found != screens_.end() && found->second->Visible ? found->second : nullptr;
    };
    switch (event.tag) {
        case Tag::Key:
            return shown(kPlayField) ? "" : "a key while the play field is not shown";
        case Tag::FocusLost:
            return screens_.count(kPlayField) ? "" : "a focus loss with no play field";
        case Tag::Click: {
            const Screen* screen = shown(event.screen);
            if (!screen) return "a click on " + Printable(event.screen) + ", which is not shown";
            if (event.index >= static_cast<int>(screen->Elements.size()))
                return "a click on element " + std::to_string(event.index) + " of " + screen->Name +
                       ", which has no such element";
            const Element& element = screen->at(event.index);
            const bool clickable =
                element.Kind == ElementKind::Button || element.Kind == ElementKind::CheckBox;
            if (!element.Visible || !clickable)
                return "a click on " + screen->Name + "'s " + element.Name +
                       ", which cannot be clicked now";
            return "";
        }
        default:
            return "";
    }
}

void ReplayPlayer::Deliver(const replay::Event& event) {
    if (const std::string why = Impossible(event); !why.empty()) {
        Fail(why);
        return;
    }
    if (!sink_) return;
    switch (event.tag) {
        case Tag::Key:
            sink_->OnKeyDown(event.key);
            break;
        case Tag::Click:
            sink_->OnClick(*screens_.at(event.screen), event.index);
            break;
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
    if (Seen()) inner_.PumpEvents();  // draws; the viewer's own input goes to OnKeyDown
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

void ReplayPlayer::SleepUntilMs(std::int64_t deadline) {
    // Unseen, time passes at once.
    if (unseen_) {
        unseenMs_ += std::max<std::int64_t>(deadline - NowMs(), 0);
        return;
    }
    inner_.SleepUntilMs(deadline - unseenMs_);
}

void ReplayPlayer::MessageBox(const std::string& title, const std::string& text) {
    std::int64_t shownMs = kVersion1BoxMs;
    if (recording_.version >= 2) {
        Tag tag{};
        if (!Next({Tag::MessageBox}, tag, "a message box")) return;
        shownMs = static_cast<std::int64_t>(in_.Varint(replay::kMaxRecordMs));
    }
    if (unseen_) return;
    // In the window, as long as the player left it up; headless, shown and dismissed at once.
    if (options_.paced) {
        inner_.MessageBoxFor(title, text, shownMs);
    } else {
        inner_.MessageBox(title, text);
    }
}

bool ReplayPlayer::MovePointer(const Screen& screen, int x, int y) {
    if (Seen()) inner_.MovePointer(screen, x, y);  // the pointer goes where the player saw it go
    Tag tag{};
    return Next({Tag::PointerYes, Tag::PointerNo}, tag, "a pointer placement") &&
           tag == Tag::PointerYes;
}

void ReplayPlayer::NotePointer(int xTwips, int yTwips) {
    if (Seen()) inner_.NotePointer(xTwips, yTwips);
}

bool ReplayPlayer::SetKeyRepeat(int delayMs, int intervalMs) {
    if (Seen()) inner_.SetKeyRepeat(delayMs, intervalMs);
    Tag tag{};
    return Next({Tag::RepeatYes, Tag::RepeatNo}, tag, "a key repeat") && tag == Tag::RepeatYes;
}

double ReplayPlayer::Random() {
    Tag tag{};
    if (!Next({Tag::Draw32, Tag::Draw64}, tag, "a random draw")) return 0.0;
    return in_.Draw(tag);
}

void ReplayPlayer::NoteSound(int number, int mode) {
    if (Seen()) inner_.NoteSound(number, mode);
}

void ReplayPlayer::PlaySound(std::span<const std::uint8_t> wav, bool wait) {
    if (Seen()) inner_.PlaySound(wav, wait);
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

bool ReplayPlayer::WriteSettings(const std::function<bool()>&) {
    if (recording_.version < 2) return true;  // saves were not recorded: taken as done
    Tag tag{};
    return !Next({Tag::SavedYes, Tag::SavedNo}, tag, "a save of the settings") ||
           tag == Tag::SavedYes;
}

void ReplayPlayer::WaitUntil(std::int64_t recordedMs) {
    const std::int64_t due = startMs_ + recordedMs;
    if (!options_.paced) {
        SleepUntilMs(due);  // a virtual clock jumps there
        return;
    }
    for (;;) {
        inner_.PumpEvents();
        if (stopped_) return;
        const std::int64_t now = NowMs();
        if (now >= due) return;
        SleepUntilMs(std::min(due, now + kPaceSliceMs));
    }
}

void ReplayPlayer::StartShowing(std::uint64_t nextMs) {
    unseen_ = false;
    // The next record comes as long after now as it came after the one before, but not later
    // than kFirstShownStepMs.
    const auto wait = std::min<std::int64_t>(static_cast<std::int64_t>(nextMs), kFirstShownStepMs);
    startMs_ = NowMs() + wait - (recordedMs_ + static_cast<std::int64_t>(nextMs));
}

void ReplayPlayer::Run(const LoopHooks& hooks) {
    while (!hooks.finished() && !stopped_ && fault_.empty() && !stoppedEarly_ && !in_.AtEnd()) {
        const bool showHere = unseen_ && in_.Offset() >= *recording_.showFrom;
        Tag tag{};
        if (!Next({Tag::Tick, Tag::Key, Tag::Click, Tag::Close, Tag::FocusLost}, tag,
                  "a tick or an event"))
            break;
        const replay::Event event = replay::ReadTimed(in_, tag);
        if (showHere) StartShowing(event.ms);
        recordedMs_ += static_cast<std::int64_t>(event.ms);
        if (Seen()) WaitUntil(recordedMs_);
        if (stopped_) return;
        if (tag == Tag::Tick) {
            hooks.tick();
        } else {
            Deliver(event);
        }
    }
    // The program's end is the recording's: records after it were never the game's.
    if (hooks.finished() && fault_.empty() && !stopped_ && !in_.AtEnd())
        Fail("records follow the program's end");
}

}  // namespace drownlight
