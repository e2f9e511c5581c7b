// Plays a recording back: stands between the game and a window layer and hands the game what
// the recording says it took (events at the same pumps and between the same ticks, the same
// draws, readings, answers and settings), at the recorded speed as the inner layer's clock
// goes. The inner layer still draws, sounds and keeps time; the settings file is neither read
// nor written. Input from the inner layer is ignored, except Escape and a close request,
// which end the playback.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/platform.hpp"
#include "platform/replay/replay_file.hpp"

namespace drownlight {

class ReplayPlayer : public Platform, private EventSink {
  public:
    ReplayPlayer(Platform& inner, replay::Recording recording);

    // The player ended the playback (Escape, a close request).
    bool Stopped() const { return stopped_; }
    // Why the recording could not be followed to its end (empty when it could): the game asked
    // for something other than what was recorded.
    const std::string& Fault() const { return fault_; }
    // The whole recording has been played.
    bool Finished() const { return in_.AtEnd(); }

    int DesktopWidthTwips() override { return recording_.header.desktopWidthTwips; }
    int DesktopHeightTwips() override { return recording_.header.desktopHeightTwips; }
    int TwipsPerPixelX() override { return recording_.header.twipsPerPixelX; }
    int TwipsPerPixelY() override { return recording_.header.twipsPerPixelY; }
    void ScreenLoaded(Screen& screen) override;
    void ScreenUnloaded(Screen& screen) override;
    void PumpEvents() override;
    std::int64_t NowMs() override { return inner_.NowMs(); }
    void SleepUntilMs(std::int64_t deadline) override { inner_.SleepUntilMs(deadline); }
    void MessageBox(const std::string& title, const std::string& text) override {
        inner_.MessageBox(title, text);
    }
    bool MovePointer(const Screen& screen, int x, int y) override;
    void NotePointer(int xTwips, int yTwips) override { inner_.NotePointer(xTwips, yTwips); }
    bool SetKeyRepeat(int delayMs, int intervalMs) override;
    void Reseed() override {}
    double Random() override;
    void NoteSound(int number, int mode) override { inner_.NoteSound(number, mode); }
    void PlaySound(std::span<const std::uint8_t> wav, bool wait) override {
        inner_.PlaySound(wav, wait);
    }
    bool JoystickPresent(int id) override;
    bool JoystickRead(int id, JoystickReading& reading) override;
    SettingsText ReadSettings(const std::function<SettingsText()>& read) override;
    void WriteSettings(const std::function<void()>&) override {}
    // Plays the ticks and events between ticks until the recording or the program ends.
    void Run(const LoopHooks& hooks) override;

  private:
    // The player's own input, from the inner layer.
    void OnKeyDown(int virtualKey) override;
    void OnClick(Screen&, int) override {}
    void OnCloseRequest() override { stopped_ = true; }

    // The next record's tag when it is one of these; otherwise the playback has parted from
    // the game: Fault is set and nothing more is handed over.
    bool Next(std::initializer_list<replay::Tag> expected, replay::Tag& tag, const char* what);
    void Fail(const std::string& why);
    void Deliver(const replay::Event& event);
    // Waits (handling the player's own input) until the recorded time of a record.
    void WaitUntil(std::int64_t recordedMs);

    Platform& inner_;
    replay::Recording recording_;
    replay::StreamReader in_{recording_.stream};
    std::map<std::string, Screen*> screens_;  // the loaded screens by name
    bool startingGiven_ = false;
    JoystickReading lastReading_;
    bool haveReading_ = false;
    bool stopped_ = false;
    std::string fault_;
    std::int64_t startMs_ = 0;
    std::int64_t recordedMs_ = 0;  // the recorded time of the last tick or event
};

}  // namespace drownlight
