// The headless window layer: a virtual clock, recorded sounds, messages and pointer moves,
// scripted random draws, a scripted joystick and an event queue handled at pumps. It stands
// behind drownlight-sim and the tests, so every run replays exactly.
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.hpp"

namespace drownlight {

class HeadlessPlatform : public Platform {
  public:
    HeadlessPlatform();

    // The virtual world.
    std::int64_t clock = 0;
    int desktopWidthPixels = 1920;
    int desktopHeightPixels = 1080;
    int twipsPerPixel = 15;

    // What happened, in order (scenarios clear these at each dump). Each list keeps its first
    // kRecordLimit entries and only counts the rest, so a long run between two clears takes
    // bounded memory.
    static constexpr std::size_t kRecordLimit = 65536;
    std::vector<std::pair<int, int>> sounds;  // number, mode as the caller passed it
    std::vector<std::string> messages;
    std::vector<std::pair<int, int>> pointer;  // twips of the client area
    std::int64_t soundsDropped = 0;            // entries past the limit, by list
    std::int64_t messagesDropped = 0;
    std::int64_t pointerDropped = 0;
    int keyRepeatDelay = -1;  // the play field's own key repeat, as last set
    int keyRepeatInterval = -1;

    // Random draws: the queued values first, then the generator.
    void Seed(std::uint32_t seed);
    void QueueDraw(double r) { scriptedDraws.push_back(r); }
    std::deque<double> scriptedDraws;

    // The joystick, device 0.
    bool joystickPresent = false;
    JoystickReading joystick;

    // Keys pressed while the next tick or click handler runs: Queue them, Arm them as that
    // handler starts, and they are handled at its first event pump; FlushArmed handles those
    // still waiting when it ends.
    void QueueKey(int code) { queuedKeys.push_back(code); }
    void ArmQueuedKeys();
    void FlushArmed();
    std::deque<int> queuedKeys;
    std::deque<int> armedKeys;

    // Clicks and keys handed straight to the program (between handlers).
    void Key(int code);
    void Click(Screen& screen, int index);
    void CloseRequest();

    int DesktopWidthTwips() override { return desktopWidthPixels * twipsPerPixel; }
    int DesktopHeightTwips() override { return desktopHeightPixels * twipsPerPixel; }
    int TwipsPerPixelX() override { return twipsPerPixel; }
    int TwipsPerPixelY() override { return twipsPerPixel; }
    void ScreenLoaded(Screen&) override {}
    void ScreenUnloaded(Screen&) override {}
    void PumpEvents() override;
    std::int64_t NowMs() override { return clock; }
    void SleepUntilMs(std::int64_t deadline) override;
    void MessageBox(const std::string& title, const std::string& text) override;
    bool MovePointer(const Screen& screen, int x, int y) override;
    void NotePointer(int xTwips, int yTwips) override;
    bool SetKeyRepeat(int delayMs, int intervalMs) override;
    void Reseed() override;
    double Random() override;
    void NoteSound(int number, int mode) override;
    void PlaySound(std::span<const std::uint8_t> wav, bool wait) override;
    bool JoystickPresent(int id) override;
    bool JoystickRead(int id, JoystickReading& reading) override;
    void Run(const LoopHooks& hooks) override;

  private:
    std::mt19937 generator_;
};

}  // namespace drownlight
