// The scenario's lines: each parsed into a command, checked before anything runs, and the whole
// scenario read one line at a time, its commands waiting in a spool until they run.
#include "app/scenario.hpp"

#include <charconv>
#include <istream>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <utility>

#include "app/scenario_names.hpp"
#include "platform/system/spool_file.hpp"
#include "screens/decimal.hpp"

namespace drownlight {

using namespace scenario;

namespace {

double Draw(std::string_view text) {
    const std::optional<double> value = ParseDecimal(text);
    if (!value || !(*value >= 0.0 && *value < 1.0))
        throw ScenarioError("bad number " + Quote(text) + " (a draw is 0 <= R < 1)");
    return *value;
}

// Splits a line into words; `rest` receives, for each word, the line from that word on.
std::vector<std::string_view> Words(std::string_view line, std::vector<std::string_view>& rest) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i == line.size()) break;
        std::size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        words.push_back(line.substr(i, end - i));
        rest.push_back(line.substr(i));
        i = end;
    }
    return words;
}

}  // namespace

ScenarioRunner::Command ScenarioRunner::Parse(std::string_view line) {
    std::vector<std::string_view> rest;
    const auto words = Words(line, rest);
    Command c;
    if (words.empty() || words[0].front() == '#') return c;  // nothing to run
    const std::string_view verb = words[0];
    const std::size_t args = words.size() - 1;
    auto expect = [&](std::size_t low, std::size_t high) {
        if (args < low || args > high)
            throw ScenarioError(
                "'" + std::string(verb) + "' takes " +
                (low == high ? std::to_string(low)
                             : std::to_string(low) + " to " + std::to_string(high)) +
                " argument" + (high == 1 ? "" : "s") + ", not " + std::to_string(args));
    };
    auto done = [](auto action) {
        return [action] {
            action();
            return std::string();
        };
    };

    if (verb == "seed") {
        expect(1, 1);
        const auto seed = static_cast<std::uint32_t>(
            Integer(words[1], kInt32Min, std::numeric_limits<std::uint32_t>::max()));
        c.run = done([this, seed] { Seed(seed); });
    } else if (verb == "rand") {
        if (args == 0) throw ScenarioError("'rand' takes at least one draw");
        std::vector<double> draws;
        for (std::size_t i = 1; i < words.size(); ++i) draws.push_back(Draw(words[i]));
        c.run = done([this, draws] {
            for (const double r : draws) Rand(r);
        });
    } else if (verb == "desktop") {
        expect(2, 2);
        const int w = static_cast<int>(Integer(words[1], 1, 100000));
        const int h = static_cast<int>(Integer(words[2], 1, 100000));
        c.run = done([this, w, h] { Desktop(w, h); });
    } else if (verb == "joy") {
        if (args == 1 && words[1] == "none") {
            c.run = done([this] { JoyNone(); });
        } else {
            expect(3, 3);
            const auto x = static_cast<std::int32_t>(Integer(words[1], kInt32Min, kInt32Max));
            const auto y = static_cast<std::int32_t>(Integer(words[2], kInt32Min, kInt32Max));
            const auto buttons = static_cast<std::uint32_t>(
                Integer(words[3], 0, std::numeric_limits<std::uint32_t>::max()));
            c.run = done([this, x, y, buttons] { Joy(x, y, buttons); });
        }
    } else if (verb == "start") {
        expect(0, 0);
        c.run = done([this] { Start(); });
    } else if (verb == "click") {
        expect(1, 1);
        const std::string name(words[1]);
        if (!ClickableNamed(name)) throw UnknownName(name);
        c.run = done([this, name] { Click(name); });
    } else if (verb == "key" || verb == "queue") {
        expect(1, 1);
        const int code = static_cast<int>(Integer(words[1], 0, 255));
        if (verb == "key")
            c.run = done([this, code] { Key(code); });
        else
            c.run = done([this, code] { Queue(code); });
    } else if (verb == "tick") {
        expect(0, 1);
        const int n = args == 0 ? 1 : static_cast<int>(Integer(words[1], 0, kInt32Max));
        c.run = done([this, n] { Tick(n); });
    } else if (verb == "wait") {
        expect(1, 1);
        const std::int64_t ms = Integer(words[1], 0, kInt32Max);
        c.run = done([this, ms] { Wait(ms); });
    } else if (verb == "set") {
        if (args < 2) throw ScenarioError("'set' takes a name and a value");
        // The value is the rest of the line, so a caption may hold spaces.
        const Assignment a = ParseAssignment(words[1], rest[2]);
        c.run = done([this, a] { Apply(a); });
    } else if (verb == "call") {
        expect(1, 1);
        const std::string name(words[1]);
        if (!ProcedureNamed(name)) throw UnknownName(name);
        c.run = done([this, name] { Call(name); });
    } else if (verb == "dump") {
        expect(0, 0);
        c.prints = true;
        c.run = [this] { return Dump() + "\n"; };
    } else if (verb == "print") {
        if (args == 0) throw ScenarioError("'print' takes at least one name");
        std::vector<std::string> names(words.begin() + 1, words.end());
        for (const std::string& name : names) Resolve(name);
        c.prints = true;
        c.run = [this, names] { return Print(names) + "\n"; };
    } else {
        throw ScenarioError("unknown command " + Quote(verb));
    }
    return c;
}

std::string ScenarioRunner::Execute(std::string_view line) {
    const Command c = Parse(line);
    if (!c.run || (program.Finished() && !c.prints)) return {};
    return c.run();
}

namespace {

enum class LineRead { Line, TooLong, End, Failed };

// One line without its line end (LF or CR LF). A line longer than kScenarioLineLimit is read to
// its end but not kept. Failed when the stream breaks (a folder given as the file, a failing
// disk): a stream buffer reports that by throwing.
LineRead ReadLine(std::istream& in, std::string& line) {
    constexpr std::size_t limit = kScenarioLineLimit;
    std::streambuf* buffer = in.rdbuf();
    if (!buffer) return LineRead::Failed;
    line.clear();
    bool any = false;
    bool over = false;
    try {
        for (;;) {
            const auto c = buffer->sbumpc();
            if (c == std::char_traits<char>::eof()) break;
            any = true;
            if (c == '\n') break;
            // One byte more than the limit is kept, for the CR of a CR LF.
            if (line.size() <= limit)
                line += static_cast<char>(c);
            else
                over = true;
        }
    } catch (...) {
        return LineRead::Failed;
    }
    if (!any) return LineRead::End;
    if (!over && !line.empty() && line.back() == '\r') line.pop_back();
    return over || line.size() > limit ? LineRead::TooLong : LineRead::Line;
}

// Where the command lines of a scenario wait between their check and their run: an unnamed
// temporary file, so that a long scenario costs no memory; memory only when no temporary file
// can be made.
std::unique_ptr<std::iostream> MakeSpool() {
    if (std::unique_ptr<std::iostream> file = OpenSpoolFile()) return file;
    return std::make_unique<std::stringstream>();
}

}  // namespace

int ScenarioRunner::Run(std::istream& in, std::ostream& out, std::ostream& err) {
    auto fault = [&err](int at, const char* what) {
        err << "drownlight-sim: line " << at << ": " << what << '\n';
        return 2;
    };
    auto cannotKeep = [&err] {
        err << "drownlight-sim: cannot keep the scenario\n";
        return 1;
    };

    // First every line is read and checked, one at a time; the commands wait in the spool,
    // each with its line number. Blank and comment lines are not kept.
    const std::unique_ptr<std::iostream> spool = MakeSpool();
    std::string line;
    int number = 0;
    for (;;) {
        const LineRead read = ReadLine(in, line);
        if (read == LineRead::End) break;
        // A scenario that could not be read to its end is not run at all: half of it would pass
        // for the whole.
        if (read == LineRead::Failed) {
            err << "drownlight-sim: cannot read the scenario after line " << number << '\n';
            return 1;
        }
        ++number;
        if (read == LineRead::TooLong) {
            const std::string what = "longer than " + std::to_string(kScenarioLineLimit) + " bytes";
            return fault(number, what.c_str());
        }
        try {
            if (Parse(line).run) *spool << number << ' ' << line << '\n';
        } catch (const ScenarioError& e) {
            return fault(number, e.what());
        }
    }
    spool->flush();
    spool->seekg(0);
    if (!*spool) return cannotKeep();

    // Then the commands run in order. A line of the spool is a scenario line after its number
    // and a space, taken as it is (a CR at its end belongs to the line).
    while (std::getline(*spool, line)) {
        int at = 0;
        const auto [rest, ec] = std::from_chars(line.data(), line.data() + line.size(), at);
        if (ec != std::errc() || rest == line.data() + line.size()) return cannotKeep();
        const std::string_view text(rest + 1,
                                    static_cast<std::size_t>(line.data() + line.size() - rest - 1));
        try {
            const Command command = Parse(text);
            // Once the program has ended only dump and print still run.
            if (!command.run || (program.Finished() && !command.prints)) continue;
            out << command.run();
        } catch (const ScenarioError& e) {
            out.flush();
            return fault(at, e.what());
        }
        if (!out) break;
    }
    if (spool->bad()) return cannotKeep();
    out.flush();
    // Output that did not all reach its reader (a full disk, a closed file) is no success.
    if (!out) {
        err << "drownlight-sim: cannot write the output\n";
        return 1;
    }
    return 0;
}

}  // namespace drownlight
