// Records a run: stands between the game and a window layer, passes everything on, and writes
// down what the game takes from the outside world (events, random draws, joystick readings,
// the settings file, how long message boxes stayed up and the layer's other answers) in the
// order it takes them. Each event is written at the point the game took it (at which event
// pump, between which ticks), never by the time it arrived, so a playback hands the game the
// very same sequence.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/replay/forwarding_platform.hpp"
#include "platform/replay/replay_file.hpp"

namespace drownlight {

class ReplayRecorder : public ForwardingPlatform, private EventSink {
  public:
    // Takes the inner layer's events from now on; the desktop it reports now goes in the header.
    explicit ReplayRecorder(Platform& inner);

    // The recording so far.
    const replay::Recording& Recording() const { return recording_; }
    // The recording so far as a whole file of a run that ended here.
    std::vector<std::uint8_t> FileBytes() const;

    // Told after each record taken between the game's handlers (a tick, or an event between
    // ticks) has been handled: the points where the recording holds whole steps of the run.
    void SetBoundaryHook(std::function<void()> hook) { boundary_ = std::move(hook); }
    // Where the stream stood when the last of those records began.
    std::size_t LastStepStart() const { return stepStart_; }
    // A close request from outside the layer (a stop signal), kept as the layer's own.
    void CloseRequest() { OnCloseRequest(); }

    void PumpEvents() override;
    void MessageBox(const std::string& title, const std::string& text) override;
    bool MovePointer(const Screen& screen, int x, int y) override;
    bool SetKeyRepeat(int delayMs, int intervalMs) override;
    double Random() override;
    bool JoystickPresent(int id) override;
    bool JoystickRead(int id, JoystickReading& reading) override;
    SettingsText ReadSettings(const std::function<SettingsText()>& read) override;
    bool WriteSettings(const std::function<bool()>& write) override;
    void Run(const LoopHooks& hooks) override;

  private:
    void OnKeyDown(int virtualKey) override;
    void OnClick(Screen& screen, int index) override;
    void OnCloseRequest() override;
    void OnFocusLost() override;
    // A tick or an event, with the milliseconds since the one before, then its handling.
    void Step(replay::Event event, const std::function<void()>& handle);
    void Answer(bool yes, replay::Tag ifYes, replay::Tag ifNo);

    replay::Recording recording_;
    replay::StreamWriter out_{recording_.stream};
    std::int64_t lastMs_ = 0;
    JoystickReading lastReading_;
    bool haveReading_ = false;
    int depth_ = 0;  // ticks, handlers and pumps under way
    std::size_t stepStart_ = 0;
    std::function<void()> boundary_;
};

}  // namespace drownlight
