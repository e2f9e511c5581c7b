// Any bytes as a scenario for drownlight-sim's engine: it runs or stops with a one-line message
// of plain text, and every line it prints is JSON. The runner's counts are cut down first
// (tick to 100 firings, wait to 1000 ms a line) so that one input cannot run for minutes.
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "app/scenario.hpp"
#include "fuzz/check.hpp"
#include "tests/sim/json.hpp"

using namespace drownlight;

namespace {

constexpr long long kMostFirings = 100;
constexpr long long kMostWait = 1000;

// The line with a large count of `tick` or `wait` lowered to the bound; anything else as it is.
std::string Bounded(std::string_view line) {
    const std::size_t verbAt = line.find_first_not_of(" \t");
    if (verbAt == std::string_view::npos) return std::string(line);
    const std::size_t verbEnd = std::min(line.find_first_of(" \t", verbAt), line.size());
    const std::string_view verb = line.substr(verbAt, verbEnd - verbAt);
    const long long most = verb == "tick" ? kMostFirings : verb == "wait" ? kMostWait : -1;
    const std::size_t countAt = line.find_first_not_of(" \t", verbEnd);
    if (most < 0 || countAt == std::string_view::npos) return std::string(line);
    const std::size_t countEnd = std::min(line.find_first_of(" \t\r", countAt), line.size());
    const std::string_view count = line.substr(countAt, countEnd - countAt);
    long long value = 0;
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), value);
    const bool digits = end == count.data() + count.size();
    if (!digits || (error == std::errc() && value <= most)) return std::string(line);
    return std::string(line.substr(0, countAt)) + std::to_string(most) +
           std::string(line.substr(countEnd));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The program reads and writes CFG.INI in the current directory: a folder of our own.
    std::string folder =
        (std::filesystem::temp_directory_path() / "drownlight-fuzz-scenario-XXXXXX").string();
    Check(::mkdtemp(folder.data()) != nullptr, "a temporary folder");
    std::filesystem::current_path(folder);
    std::atexit([] { std::filesystem::remove_all(std::filesystem::current_path()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string script;
    for (std::size_t at = 0; at <= input.size();) {
        const std::size_t end = std::min(input.find('\n', at), input.size());
        script += Bounded(input.substr(at, end - at));
        if (end < input.size()) script += '\n';
        at = end + 1;
    }

    // Every input starts without settings, as a scenario test does.
    std::error_code ec;
    std::filesystem::remove("CFG.INI", ec);
    ScenarioRunner runner;
    std::istringstream in(script);
    std::ostringstream out, err;
    const int status = runner.Run(in, out, err);
    Check(status == 0 || status == 2, "a scenario in memory runs or is refused");

    const std::string printed = out.str();
    for (std::size_t at = 0; at < printed.size();) {
        const std::size_t end = printed.find('\n', at);
        Check(end != std::string::npos, "every printed line ends");
        try {
            testing::ParseJson(std::string_view(printed).substr(at, end - at));
        } catch (const std::exception&) {
            Check(false, "every printed line is JSON");
        }
        at = end + 1;
    }

    const std::string message = err.str();
    Check((status == 0) == message.empty(), "a message exactly when refused");
    if (!message.empty()) {
        Check(message.back() == '\n', "a message is one line");
        for (std::size_t i = 0; i + 1 < message.size(); ++i) {
            const auto c = static_cast<unsigned char>(message[i]);
            Check(c >= 0x20 && c < 0x7f, "a message is plain text");
        }
    }
    return 0;
}
