// Any bytes as CFG.INI: the reader never fails, fills the options screen with one speed and
// play options of 0 or 1, and what Start writes from that reads back the same.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "fuzz/check.hpp"
#include "game/game.hpp"
#include "platform/headless/headless_platform.hpp"
#include "screens/settings.hpp"

using namespace drownlight;

namespace {

// The speed codes as Start stores them, box by box (DefSpeed, Frame2, Frame3, Slow2, Slow3).
constexpr int kSpeedCodes[] = {1, 2, 3, 5, 6};

Settings FromBoxes(OptionsScreen& o) {
    Element* speeds[] = {&o.DefSpeed(), &o.Frame2(), &o.Frame3(), &o.Slow2(), &o.Slow3()};
    Settings settings;
    int checked = 0;
    for (int i = 0; i < 5; ++i) {
        if (speeds[i]->Value == 1) {
            settings.speed = kSpeedCodes[i];
            ++checked;
        } else {
            Check(speeds[i]->Value == 0, "a speed box is 0 or 1");
        }
    }
    Check(checked == 1, "exactly one speed box is checked");
    for (std::size_t i = 0; i < kPlayOptionCount; ++i) {
        const int value = kPlayOptions[i](o).Value;
        Check(value == 0 || value == 1, "a play option is 0 or 1");
        settings.options[i] = value;
    }
    return settings;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // CFG.INI is read from the current directory: a folder of our own.
    std::string folder =
        (std::filesystem::temp_directory_path() / "drownlight-fuzz-settings-XXXXXX").string();
    Check(::mkdtemp(folder.data()) != nullptr, "a temporary folder");
    std::filesystem::current_path(folder);
    std::atexit([] { std::filesystem::remove_all(std::filesystem::current_path()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedSettings parsed = ParseSettings(text);
    for (const auto& value : parsed.values)
        Check(!value || std::isfinite(*value), "a value is a finite number");

    {
        std::ofstream file("CFG.INI", std::ios::binary | std::ios::trunc);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    // One game for every input: the reader sets every box, and the message list starts empty.
    static HeadlessPlatform platform;
    static Game game(platform);
    platform.messages.clear();
    LoadInVariables(game, 1);
    const std::int32_t Mult = game.state.Mult;
    const std::int16_t TDel = game.state.TDel;
    Check(Mult == 1 || Mult == 2, "Mult is a speed's");
    Check(TDel == 39 || TDel == 30 || TDel == 25 || TDel == 46 || TDel == 54, "TDel is a speed's");
    Check(platform.messages.size() == (parsed.complete ? 0u : 1u), "told once when damaged");

    // What Start stores reads back whole and the same, and leaves nothing else in the folder.
    const Settings stored = FromBoxes(game.Options());
    const ParsedSettings again = ParseSettings(FormatSettings(stored));
    Check(again.complete, "a written file reads whole");
    Check(again.values[0] == static_cast<double>(*stored.speed), "the speed reads back");
    for (std::size_t i = 0; i < kPlayOptionCount; ++i)
        Check(again.values[i + 1] == static_cast<double>(stored.options[i]), "options read back");
    WriteSettings(game, stored);
    LoadInVariables(game, 1);
    Check(platform.messages.size() == (parsed.complete ? 0u : 1u), "a saved file is no fault");
    const Settings reread = FromBoxes(game.Options());
    Check(reread.speed == stored.speed && reread.options == stored.options, "the file reads back");
    const auto entries = std::filesystem::directory_iterator(".");
    Check(std::distance(begin(entries), end(entries)) == 1, "only CFG.INI is left");
    return 0;
}
