// Plays a recording back: stands between the game and a window layer and hands the game what
// the recording says it took (events at the same pumps and between the same ticks, the same
// draws, readings, answers and settings). The inner layer still draws, sounds and keeps time;
// the settings file is neither read nor written. Input from the inner layer is ignored, except
// Escape and a close request, which end the playback.
//
// An event the desktop could never have handed over (a click on a screen or element that is
// not shown, a key while the play field is not shown) and records left over when the program
// has ended stop the playback with a fault: such a file was made by hand.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/replay/forwarding_platform.hpp"
#include "platform/replay/replay_file.hpp"

namespace drownlight {

struct PlaybackOptions {
    // At the recorded speed as the inner layer's clock goes (a window); otherwise every record
    // is due at once and the inner clock is set to its recorded time (headless).
    bool paced = true;
    // A game's own file is shown from its game: what comes before (the run up to it) is played
    // unseen, at once, with nothing drawn or sounded.
    bool fromShow = false;
};

class ReplayPlayer : public ForwardingPlatform, private EventSink {
  public:
    ReplayPlayer(Platform& inner, replay::Recording recording, PlaybackOptions options = {});

    // The viewer ended the playback (Escape, a close request), or Stop was called. A handler
    // running then (the alert after Start, a level's end) plays out unseen, at once, and the
    // playback ends when it returns.
    bool Stopped() const { return stopped_; }
    void Stop();
    // Why the recording could not be followed (empty when it could): the game asked for
    // something other than what was recorded, or was handed what the desktop could not give.
    const std::string& Fault() const { return fault_; }
    // The whole recording has been played.
    bool Finished() const { return in_.AtEnd(); }
    // The recording stopped in the middle of a step of the run (its end was never recorded):
    // the game was answered as the layer answers nothing from then on.
    bool StoppedEarly() const { return stoppedEarly_; }

    int DesktopWidthTwips() override { return recording_.header.desktopWidthTwips; }
    int DesktopHeightTwips() override { return recording_.header.desktopHeightTwips; }
    int TwipsPerPixelX() override { return recording_.header.twipsPerPixelX; }
    int TwipsPerPixelY() override { return recording_.header.twipsPerPixelY; }
    void ScreenLoaded(Screen& screen) override;
    void ScreenUnloaded(Screen& screen) override;
    void PumpEvents() override;
    std::int64_t NowMs() override { return inner_.NowMs() + unseenMs_; }
    void SleepUntilMs(std::int64_t deadline) override;
    void MessageBox(const std::string& title, const std::string& text) override;
    bool MovePointer(const Screen& screen, int x, int y) override;
    void NotePointer(int xTwips, int yTwips) override;
    bool SetKeyRepeat(int delayMs, int intervalMs) override;
    void Reseed() override {}
    double Random() override;
    void NoteSound(int number, int mode) override;
    void PlaySound(std::span<const std::uint8_t> wav, bool wait) override;
    bool JoystickPresent(int id) override;
    bool JoystickRead(int id, JoystickReading& reading) override;
    SettingsText ReadSettings(const std::function<SettingsText()>& read) override;
    bool WriteSettings(const std::function<bool()>& write) override;
    // Plays the ticks and events between ticks until the recording or the program ends.
    void Run(const LoopHooks& hooks) override;

  private:
    // The viewer's own input, from the inner layer.
    void OnKeyDown(int virtualKey) override;
    void OnClick(Screen&, int) override {}
    void OnCloseRequest() override { Stop(); }

    // The next record's tag when it is one of these; otherwise the playback has parted from
    // the game: Fault is set and nothing more is handed over.
    bool Next(std::initializer_list<replay::Tag> expected, replay::Tag& tag, const char* what);
    void Fail(const std::string& why);
    // What makes the event one the desktop could not have handed over now; empty when it could.
    std::string Impossible(const replay::Event& event) const;
    void Deliver(const replay::Event& event);
    // Waits (handling the viewer's own input) until the recorded time of a record.
    void WaitUntil(std::int64_t recordedMs);
    // Drawn, sounded and paced from here on.
    void StartShowing(std::uint64_t nextMs);
    bool Seen() const { return !unseen_; }

    replay::Recording recording_;
    PlaybackOptions options_;
    replay::StreamReader in_;
    std::map<std::string, Screen*> screens_;  // the loaded screens by name
    bool startingGiven_ = false;
    JoystickReading lastReading_;
    bool haveReading_ = false;
    bool stopped_ = false;
    bool stoppedEarly_ = false;
    std::string fault_;
    bool unseen_ = false;        // playing the run before a game's file shows its game, or the rest
                                 // of a handler after the viewer stopped the playback
    std::int64_t unseenMs_ = 0;  // the time that passed unseen, on top of the inner clock
    std::int64_t startMs_ = 0;   // the clock's reading at the recording's time 0
    std::int64_t recordedMs_ = 0;  // the recorded time of the last tick or event
};

}  // namespace drownlight
