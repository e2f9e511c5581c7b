/*
 * Implements the headless platform on a virtual clock, which the code here moves forward only in
 * SleepUntilMs, in PlaySound with wait set, and in Run. Sounds, messages and pointer notes are
 * appended through Record, up to kRecordLimit each. Keys pass through two queues: QueueKey fills
 * queuedKeys, ArmQueuedKeys moves them to armedKeys, and PumpEvents (or FlushArmed) hands them to
 * the sink in order. Random returns scripted draws first, then values from the seeded generator.
 */
#include "platform/headless/headless_platform.hpp"

#include <utility>

#include "platform/sound_length.hpp"

namespace drownlight {

namespace {
template <typename Item>
void Record(std::vector<Item>& list, std::int64_t& dropped, Item item) {
    // Only the first kRecordLimit entries are kept; later ones just increment the list's dropped
    // count.
    if (list.size() < HeadlessPlatform::kRecordLimit)
        list.push_back(std::move(item));
    else
        ++dropped;
}
}  // namespace

HeadlessPlatform::HeadlessPlatform() {
    // A fixed seed, so a fresh platform draws the same sequence on every run.
    Seed(1);
}

void HeadlessPlatform::Seed(std::uint32_t seed) {
    generator_.seed(seed);
}

void HeadlessPlatform::ArmQueuedKeys() {
    while (!queuedKeys.empty()) {
        armedKeys.push_back(queuedKeys.front());
        queuedKeys.pop_front();
    }
}

void HeadlessPlatform::FlushArmed() {
    PumpEvents();
}

void HeadlessPlatform::PumpEvents() {
    // A handler run here may pump again; the keys still waiting are then handled there.
    while (!armedKeys.empty()) {
        // Taking the key off the queue before calling the sink means a nested pump inside the
        // handler sees only the keys still waiting, so no key is handled twice.
        const int code = armedKeys.front();
        armedKeys.pop_front();
        // With no sink, armed keys are discarded rather than kept.
        if (sink_) sink_->OnKeyDown(code);
    }
}

void HeadlessPlatform::Key(int code) {
    if (sink_) sink_->OnKeyDown(code);
}

void HeadlessPlatform::Click(Screen& screen, int index) {
    if (sink_) sink_->OnClick(screen, index);
}

void HeadlessPlatform::CloseRequest() {
    if (sink_) sink_->OnCloseRequest();
}

void HeadlessPlatform::SleepUntilMs(std::int64_t deadline) {
    // The clock never moves backward; an earlier deadline leaves it as it is.
    if (deadline > clock) clock = deadline;
}

void HeadlessPlatform::MessageBox(const std::string&, const std::string& text) {
    Record(messages, messagesDropped, text);
}

bool HeadlessPlatform::MovePointer(const Screen&, int, int) {
    return true;
}

void HeadlessPlatform::NotePointer(int xTwips, int yTwips) {
    Record(pointer, pointerDropped, std::pair{xTwips, yTwips});
}

bool HeadlessPlatform::SetKeyRepeat(int delayMs, int intervalMs) {
    keyRepeatDelay = delayMs;
    keyRepeatInterval = intervalMs;
    return true;
}

void HeadlessPlatform::Reseed() {
    // From the virtual clock, so a replay draws the same values. The queue is left alone.
    generator_.seed(static_cast<std::uint32_t>(clock));
}

double HeadlessPlatform::Random() {
    if (!scriptedDraws.empty()) {
        const double r = scriptedDraws.front();
        scriptedDraws.pop_front();
        return r;
    }
    // The generator yields 32-bit values, so dividing by 2^32 gives a draw in [0, 1).
    return static_cast<double>(generator_()) / 4294967296.0;
}

void HeadlessPlatform::NoteSound(int number, int mode) {
    Record(sounds, soundsDropped, std::pair{number, mode});
}

void HeadlessPlatform::PlaySound(std::span<const std::uint8_t> wav, bool wait) {
    // Only a waiting sound advances the clock, by the length SoundLengthMs reads from the wav.
    if (wait) clock += SoundLengthMs(wav);
}

bool HeadlessPlatform::JoystickPresent(int id) {
    // Only device 0 can be present.
    return id == 0 && joystickPresent;
}

bool HeadlessPlatform::JoystickRead(int id, JoystickReading& reading) {
    if (!JoystickPresent(id)) return false;
    reading = joystick;
    return true;
}

void HeadlessPlatform::Run(const LoopHooks& hooks) {
    // Ticks back to back on the virtual clock while the timer runs.
    while (!hooks.finished()) {
        const int interval = hooks.timerInterval();
        // A stopped timer ends the loop instead of ticking with no time passing.
        if (interval <= 0) return;
        // The clock advances before the tick, so a tick at clock 1000 with interval 50 sees 1050.
        clock += interval;
        hooks.tick();
    }
}

}  // namespace drownlight
