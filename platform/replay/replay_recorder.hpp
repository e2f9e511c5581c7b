// Records a run: stands between the game and a window layer, passes everything on, and writes
// down what the game takes from the outside world (events, random draws, joystick readings,
// the settings file and the layer's other answers) in the order it takes them. Each event is
// written at the point the game took it (at which event pump, between which ticks), never by
// the time it arrived, so a playback hands the game the very same sequence.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "platform/replay/replay_file.hpp"

namespace drownlight {

class ReplayRecorder : public Platform, private EventSink {
  public:
    // Takes the inner layer's events from now on; the desktop it reports now goes in the header.
    explicit ReplayRecorder(Platform& inner);

    // The recording so far as a whole file.
    std::vector<std::uint8_t> FileBytes() const { return replay::Encode(recording_); }

    int DesktopWidthTwips() override { return inner_.DesktopWidthTwips(); }
    int DesktopHeightTwips() override { return inner_.DesktopHeightTwips(); }
    int TwipsPerPixelX() override { return inner_.TwipsPerPixelX(); }
    int TwipsPerPixelY() override { return inner_.TwipsPerPixelY(); }
    void ScreenLoaded(Screen& screen) override { inner_.ScreenLoaded(screen); }
    void ScreenUnloaded(Screen& screen) override { inner_.ScreenUnloaded(screen); }
    void PumpEvents() override;
    std::int64_t NowMs() override { return inner_.NowMs(); }
    void SleepUntilMs(std::int64_t deadline) override { inner_.SleepUntilMs(deadline); }
    void MessageBox(const std::string& title, const std::string& text) override {
        inner_.MessageBox(title, text);
    }
    bool MovePointer(const Screen& screen, int x, int y) override;
    void NotePointer(int xTwips, int yTwips) override { inner_.NotePointer(xTwips, yTwips); }
    bool SetKeyRepeat(int delayMs, int intervalMs) override;
    void Reseed() override { inner_.Reseed(); }
    double Random() override;
    void NoteSound(int number, int mode) override { inner_.NoteSound(number, mode); }
    void PlaySound(std::span<const std::uint8_t> wav, bool wait) override {
        inner_.PlaySound(wav, wait);
    }
    bool JoystickPresent(int id) override;
    bool JoystickRead(int id, JoystickReading& reading) override;
    SettingsText ReadSettings(const std::function<SettingsText()>& read) override;
    void WriteSettings(const std::function<void()>& write) override { inner_.WriteSettings(write); }
    void Run(const LoopHooks& hooks) override;

  private:
    void OnKeyDown(int virtualKey) override;
    void OnClick(Screen& screen, int index) override;
    void OnCloseRequest() override;
    void OnFocusLost() override;
    // A tick or an event, with the milliseconds since the one before.
    void Timed(replay::Event event);
    void Answer(bool yes, replay::Tag ifYes, replay::Tag ifNo);

    Platform& inner_;
    replay::Recording recording_;
    replay::StreamWriter out_{recording_.stream};
    std::int64_t lastMs_ = 0;
    JoystickReading lastReading_;
    bool haveReading_ = false;
};

}  // namespace drownlight
