// Runs of the whole program on the headless window layer, each in a folder of its own: the
// settings file is read from and written to the current directory, so every test moves into a
// fresh temporary folder and back out again.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/program.hpp"
#include "game/game.hpp"
#include "game/tick.hpp"
#include "platform/headless/headless_platform.hpp"

namespace drownlight::testing {

namespace fs = std::filesystem;

// The headless layer with a hook that runs at every event pump, for looking into the middle of a
// handler (or acting there, as a player's click would).
class ProbePlatform : public HeadlessPlatform {
  public:
    std::function<void()> atPump;
    std::function<void()> atSleep;  // runs before every sleep, as a wait begins
    void PumpEvents() override {
        HeadlessPlatform::PumpEvents();
        if (atPump) atPump();
    }
    void SleepUntilMs(std::int64_t deadline) override {
        if (atSleep) atSleep();
        HeadlessPlatform::SleepUntilMs(deadline);
    }
};

class ScreensTest : public ::testing::Test {
  protected:
    fs::path home;
    fs::path folder;
    std::unique_ptr<ProbePlatform> platform;
    std::unique_ptr<Program> program;

    void SetUp() override {
        static int counter = 0;
        home = fs::current_path();
        folder = fs::temp_directory_path() / ("drownlight-screens-" + std::to_string(::getpid()) +
                                              "-" + std::to_string(++counter));
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::current_path(folder);
        NewRun();
    }

    void TearDown() override {
        program.reset();
        fs::current_path(home);
        std::error_code ec;
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(folder, ec);
    }

    Game& game() { return program->game; }
    State& s() { return program->game.state; }

    // A new run of the program, not yet started: a fresh state record and window layer.
    void NewRun() {
        program.reset();
        platform = std::make_unique<ProbePlatform>();
        program = std::make_unique<Program>(*platform);
    }
    // A new run, started at the title screen.
    void StartRun() {
        NewRun();
        program->Start();
    }

    // A player's click on a named button or check box of a screen.
    void Click(Screen& screen, const char* name) {
        const Element* element = screen.find(name);
        ASSERT_NE(element, nullptr) << name;
        platform->Click(screen, static_cast<int>(element - screen.Elements.data()));
    }
    void ClickBegin() { Click(game().univTS, "Begin"); }
    void ClickStart() { Click(game().options, "OKBtn"); }
    // From the title screen into a running game.
    void StartGame() {
        ClickBegin();
        ClickStart();
    }
    // The game ends (as losing, Escape or winning leave it) and the next tick goes back to the
    // title screen. A lost game or Escape also unloads the options screen.
    void EndGame(bool unloadOptions) {
        s().GameOver = True;
        if (unloadOptions) game().Unload(game().options);
        program->Tick();
    }

    static void WriteFile(const fs::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void WriteSettingsFile(const std::string& bytes) { WriteFile(folder / "CFG.INI", bytes); }
    std::string SettingsFile() { return ReadFile(folder / "CFG.INI"); }

    // The ten check boxes in file order: the speed boxes, then the five play options.
    std::string Boxes() {
        OptionsScreen& o = game().Options();
        std::string values;
        for (Element* box : {&o.DefSpeed(), &o.Frame2(), &o.Frame3(), &o.Slow2(), &o.Slow3(),
                             &o.Check1(), &o.Hyperspc(), &o.Check3(), &o.Check4(), &o.Check5()})
            values += std::to_string(box->Value);
        return values.substr(0, 5) + " " + values.substr(5);
    }
};

}  // namespace drownlight::testing
