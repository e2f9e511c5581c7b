/*
 * Records a run by wrapping the inner layer. The constructor takes over the layer's event sink, so
 * every key, click, close request and focus loss passes through Step. Step writes the event with
 * the milliseconds since the last record, then calls the game's own handler; ticks from the
 * wrapped Run go the same way. The answers the game asks for (pointer moves, key repeat, random
 * draws, joystick reads, settings) are written in the order asked, inside whatever step is under
 * way. depth_ tells a step taken between handlers from one nested in a handler or pump.
 */
#include "platform/replay/replay_recorder.hpp"

#include <algorithm>
#include <cstdint>

namespace drownlight {

using replay::Tag;

namespace {
replay::Event Plain(Tag tag) {
    replay::Event event;
    event.tag = tag;
    return event;
}
// The milliseconds from one reading of the clock to another, as the file holds them.
std::uint64_t Elapsed(std::int64_t from, std::int64_t to) {
    // A clock that went back gives 0 and a huge gap gives kMaxRecordMs; from 1000 to 1250 gives
    // 250, and from 1000 to 990 gives 0.
    return static_cast<std::uint64_t>(
        std::clamp<std::int64_t>(to - from, 0, static_cast<std::int64_t>(replay::kMaxRecordMs)));
}
}  // namespace

ReplayRecorder::ReplayRecorder(Platform& inner) : ForwardingPlatform(inner) {
    // From here on the inner layer's events reach this recorder's handlers, which write them down
    // before passing them to sink_.
    inner_.SetSink(this);
    recording_.header.rules = replay::RulesFingerprint();
    recording_.header.desktopWidthTwips = inner_.DesktopWidthTwips();
    recording_.header.desktopHeightTwips = inner_.DesktopHeightTwips();
    recording_.header.twipsPerPixelX = inner_.TwipsPerPixelX();
    recording_.header.twipsPerPixelY = inner_.TwipsPerPixelY();
    // The first step's milliseconds count from construction.
    lastMs_ = inner_.NowMs();
}

std::vector<std::uint8_t> ReplayRecorder::FileBytes() const {
    // Only the copy is marked ended, so the recording itself can still take records.
    replay::Recording whole = recording_;
    whole.ended = true;
    return replay::Encode(whole);
}

void ReplayRecorder::Step(replay::Event event, const std::function<void()>& handle) {
    // Only a step begun with nothing under way is a whole step: its start is kept for
    // LastStepStart, and the boundary hook runs after its handler returns. An event handed over
    // inside a pump or a handler is written but never marks a boundary.
    const bool between = depth_ == 0;
    if (between) stepStart_ = recording_.stream.size();
    const std::int64_t now = inner_.NowMs();
    // A pause longer than the format holds (49 days) is kept as the longest it can say.
    event.ms = Elapsed(lastMs_, now);
    // lastMs_ only moves forward: with lastMs_ 1000 and now 990, the event gets 0 and lastMs_
    // stays 1000.
    lastMs_ = std::max(now, lastMs_);
    replay::WriteEvent(out_, event);
    ++recording_.records;
    recording_.lengthMs += event.ms;
    if (event.tag == Tag::Tick) ++recording_.ticks;
    ++depth_;
    handle();
    --depth_;
    if (between && boundary_) boundary_();
}

void ReplayRecorder::Answer(bool yes, Tag ifYes, Tag ifNo) {
    // A yes/no answer costs one tag byte and one record, with no time.
    out_.Put(yes ? ifYes : ifNo);
    ++recording_.records;
}

void ReplayRecorder::OnKeyDown(int virtualKey) {
    replay::Event event;
    event.tag = Tag::Key;
    event.key = virtualKey;
    Step(event, [&] {
        if (sink_) sink_->OnKeyDown(virtualKey);
    });
}

void ReplayRecorder::OnClick(Screen& screen, int index) {
    replay::Event event;
    event.tag = Tag::Click;
    event.screen = screen.Name;
    event.index = index;
    Step(event, [&] {
        if (sink_) sink_->OnClick(screen, index);
    });
}

void ReplayRecorder::OnCloseRequest() {
    Step(Plain(Tag::Close), [&] {
        if (sink_) sink_->OnCloseRequest();
    });
}

void ReplayRecorder::OnFocusLost() {
    Step(Plain(Tag::FocusLost), [&] {
        if (sink_) sink_->OnFocusLost();
    });
}

void ReplayRecorder::PumpEvents() {
    // The events handed over here, and whatever their handlers take, come between Pump and
    // PumpEnd; a pump that hands over nothing is one byte.
    out_.Put(Tag::Pump);
    ++recording_.records;
    const std::size_t opened = recording_.stream.size();
    ++depth_;
    inner_.PumpEvents();
    --depth_;
    // Nothing was written since the Pump tag, so it is still the stream's last byte and is turned
    // into PumpEmpty in place.
    if (recording_.stream.size() == opened) {
        recording_.stream.back() = static_cast<std::uint8_t>(Tag::PumpEmpty);
    } else {
        out_.Put(Tag::PumpEnd);
        ++recording_.records;
    }
}

void ReplayRecorder::MessageBox(const std::string& title, const std::string& text) {
    // How long the player took to dismiss it: a playback shows it that long. Nothing else can
    // happen while it is up.
    const std::int64_t shown = inner_.NowMs();
    inner_.MessageBox(title, text);
    out_.Put(Tag::MessageBox);
    out_.Varint(Elapsed(shown, inner_.NowMs()));
    ++recording_.records;
}

bool ReplayRecorder::MovePointer(const Screen& screen, int x, int y) {
    const bool moved = inner_.MovePointer(screen, x, y);
    Answer(moved, Tag::PointerYes, Tag::PointerNo);
    return moved;
}

bool ReplayRecorder::SetKeyRepeat(int delayMs, int intervalMs) {
    const bool set = inner_.SetKeyRepeat(delayMs, intervalMs);
    Answer(set, Tag::RepeatYes, Tag::RepeatNo);
    return set;
}

double ReplayRecorder::Random() {
    const double r = inner_.Random();
    out_.Draw(r);
    ++recording_.records;
    return r;
}

bool ReplayRecorder::JoystickPresent(int id) {
    const bool present = inner_.JoystickPresent(id);
    Answer(present, Tag::JoyPresent, Tag::JoyAbsent);
    return present;
}

bool ReplayRecorder::JoystickRead(int id, JoystickReading& reading) {
    const bool read = inner_.JoystickRead(id, reading);
    ++recording_.records;
    if (!read) {
        out_.Put(Tag::JoyFail);
    } else if (haveReading_ && reading.x == lastReading_.x && reading.y == lastReading_.y &&
               reading.buttons == lastReading_.buttons) {
        out_.Put(Tag::JoySame);  // a stick at rest costs a byte a tick
    } else {
        out_.Put(Tag::JoyRead);
        out_.Reading(reading);
        lastReading_ = reading;
        haveReading_ = true;
    }
    return read;
}

SettingsText ReplayRecorder::ReadSettings(const std::function<SettingsText()>& read) {
    SettingsText text = inner_.ReadSettings(read);
    // The first read goes into the header as the starting settings, not the stream; each later
    // read becomes a Settings record.
    if (!recording_.startingSettings) {
        recording_.startingSettings = text;
    } else {
        out_.Put(Tag::Settings);
        out_.SettingsRead(text);
        ++recording_.records;
    }
    return text;
}

bool ReplayRecorder::WriteSettings(const std::function<bool()>& write) {
    const bool saved = inner_.WriteSettings(write);
    Answer(saved, Tag::SavedYes, Tag::SavedNo);
    return saved;
}

void ReplayRecorder::Run(const LoopHooks& hooks) {
    // Each tick of the inner loop goes through Step as a Tick record before the game's tick hook
    // runs; the finished hook and the timer interval pass through unchanged.
    inner_.Run({hooks.finished, hooks.timerInterval,
                [this, &hooks] { Step(Plain(Tag::Tick), hooks.tick); }});
}

}  // namespace drownlight
