// A window layer that stands in front of another and passes every call on: the recorder and the
// player take it as their base and override only what they keep or hand back. A call added to
// the window layer is added here once.
#pragma once

#include "platform/platform.hpp"

namespace drownlight {

// Implements every virtual call of Platform by making the same call on the wrapped layer with the
// same arguments and returning its result, so a layer derived from it differs only in the methods
// it overrides. SetSink is not virtual and is not passed on: it sets this layer's own sink_, and
// the inner layer keeps whichever sink it was given.
class ForwardingPlatform : public Platform {
  public:
    // Holds a reference, not a copy: the inner layer must outlive this one.
    explicit ForwardingPlatform(Platform& inner) : inner_(inner) {}

    int DesktopWidthTwips() override { return inner_.DesktopWidthTwips(); }
    int DesktopHeightTwips() override { return inner_.DesktopHeightTwips(); }
    int TwipsPerPixelX() override { return inner_.TwipsPerPixelX(); }
    int TwipsPerPixelY() override { return inner_.TwipsPerPixelY(); }
    void ScreenLoaded(Screen& screen) override { inner_.ScreenLoaded(screen); }
    void ScreenUnloaded(Screen& screen) override { inner_.ScreenUnloaded(screen); }
    void PumpEvents() override { inner_.PumpEvents(); }
    std::int64_t NowMs() override { return inner_.NowMs(); }
    void SleepUntilMs(std::int64_t deadline) override { inner_.SleepUntilMs(deadline); }
    void MessageBox(const std::string& title, const std::string& text) override {
        inner_.MessageBox(title, text);
    }
    // Passed on so that an inner layer that overrides it, and can take the box down itself, does
    // so; Platform's default would only sleep.
    void MessageBoxFor(const std::string& title, const std::string& text,
                       std::int64_t ms) override {
        inner_.MessageBoxFor(title, text, ms);
    }
    bool MovePointer(const Screen& screen, int x, int y) override {
        return inner_.MovePointer(screen, x, y);
    }
    void NotePointer(int xTwips, int yTwips) override { inner_.NotePointer(xTwips, yTwips); }
    bool SetKeyRepeat(int delayMs, int intervalMs) override {
        return inner_.SetKeyRepeat(delayMs, intervalMs);
    }
    void Reseed() override { inner_.Reseed(); }
    double Random() override { return inner_.Random(); }
    void NoteSound(int number, int mode) override { inner_.NoteSound(number, mode); }
    void PlaySound(std::span<const std::uint8_t> wav, bool wait) override {
        inner_.PlaySound(wav, wait);
    }
    bool JoystickPresent(int id) override { return inner_.JoystickPresent(id); }
    bool JoystickRead(int id, JoystickReading& reading) override {
        return inner_.JoystickRead(id, reading);
    }
    // The read and write callbacks are handed on untouched, so the inner layer decides whether the
    // file is really read or written.
    SettingsText ReadSettings(const std::function<SettingsText()>& read) override {
        return inner_.ReadSettings(read);
    }
    bool WriteSettings(const std::function<bool()>& write) override {
        return inner_.WriteSettings(write);
    }
    void Run(const LoopHooks& hooks) override { inner_.Run(hooks); }

  protected:
    // Protected so that a derived layer can call the layer behind it directly from the methods it
    // overrides.
    Platform& inner_;
};

}  // namespace drownlight
