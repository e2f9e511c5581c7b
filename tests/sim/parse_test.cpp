/*
 * Checks how the drownlight-sim scenario runner reads and runs a script of commands. Each test
 * uses the SimTest fixture, whose RunScript gives every script a fresh runner and returns the exit
 * status with what was written to standard output and standard error. A line that cannot be parsed
 * stops the run before anything runs, and a command that cannot be carried out stops it after the
 * output of earlier lines; both give status 2 and name the line. A script that cannot be read
 * whole, or output that cannot be written, gives status 1. The single-line Execute, Set, Call,
 * Click and Print calls throw ScenarioError instead.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ios>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>

#include "tests/sim/sim_fixture.hpp"

namespace drownlight::testing {
namespace {

class ParseTest : public SimTest {};

// Every faulty line stops the run before anything runs: status 2, nothing printed, and a message
// naming the line (counted with blank and comment lines).
TEST_F(ParseTest, FaultyLinesStopTheRunAndNameTheLine) {
    struct Case {
        const char* script;
        int line;
        const char* says;
    } cases[] = {
        {"print Clock\nfly\n", 2, "unknown command 'fly'"},
        {"Start\n", 1, "unknown command 'Start'"},
        {"\n# a comment\n\ntick x\n", 4, "bad number 'x'"},
        {"tick 1 2\n", 1, "'tick' takes"},
        {"tick -1\n", 1, "bad number '-1'"},
        {"wait -5\n", 1, "bad number '-5'"},
        {"wait 1.5\n", 1, "bad number '1.5'"},
        {"wait\n", 1, "'wait' takes"},
        {"rand 0.5 1\n", 1, "bad number '1'"},
        {"rand -0.1\n", 1, "bad number '-0.1'"},
        {"rand 0.5 nan\n", 1, "bad number 'nan'"},
        {"rand\n", 1, "'rand' takes"},
        {"seed one\n", 1, "bad number 'one'"},
        {"desktop 800\n", 1, "'desktop' takes"},
        {"desktop 0 600\n", 1, "bad number '0'"},
        {"joy 1 2\n", 1, "'joy' takes"},
        {"joy 1 2 -3\n", 1, "bad number '-3'"},
        {"joy some\n", 1, "'joy' takes"},
        {"key 256\n", 1, "bad number '256'"},
        {"queue -1\n", 1, "bad number '-1'"},
        {"key\n", 1, "'key' takes"},
        {"start now\n", 1, "'start' takes"},
        {"dump all\n", 1, "'dump' takes"},
        {"click Ship\n", 1, "unknown name 'Ship'"},
        {"click begin\n", 1, "unknown name 'begin'"},
        {"call Nope\n", 1, "unknown name 'Nope'"},
        {"set Nope 1\n", 1, "unknown name 'Nope'"},
        {"set Level\n", 1, "'set' takes"},
        {"set Level x\n", 1, "bad number 'x'"},
        {"set Level 3 4\n", 1, "bad number '3 4'"},
        {"set Level 3000000000\n", 1, "bad number '3000000000'"},
        {"set Ship.Colour 1\n", 1, "unknown name 'Ship.Colour'"},
        {"set Ship.Caption x\n", 1, "unknown name 'Ship.Caption'"},
        {"set ScoreLbl.Value 1\n", 1, "unknown name 'ScoreLbl.Value'"},
        {"set Aster1(13).Left 0\n", 1, "unknown name 'Aster1(13).Left'"},
        {"set Options.Ship.Left 0\n", 1, "unknown name 'Options.Ship.Left'"},
        {"set Timer1.Interval -1\n", 1, "bad number '-1'"},
        {"set Clock 5\n", 1, "'Clock' cannot be set"},
        {"set PlayFld.Loaded -1\n", 1, "'PlayFld.Loaded' cannot be set"},
        {"print\n", 1, "'print' takes"},
        {"print Clock Ship.Left Nope\n", 1, "unknown name 'Nope'"},
        {"print JoyButton(16)\n", 1, "unknown name 'JoyButton(16)'"},
        {"print UnivTS.Picture\n", 1, "unknown name 'UnivTS.Picture'"},
        // Words in messages: control bytes and bytes above ASCII escaped, long ones cut short.
        {"fly\x01\x1b[2J\n", 1, "unknown command 'fly\\x01\\x1b[2J'"},
        {"set Nope\xff\\ 1\n", 1, "unknown name 'Nope\\xff\\\\'"},
        {"print Clock\ttick\x7f\n", 1, "unknown name 'tick\\x7f'"},
        {"wait 1\x02\n", 1, "bad number '1\\x02'"},
        // A faulty line after the end of the program is still a faulty line.
        {"start\nclick Quit\nprint Clock\nfly\n", 4, "unknown command 'fly'"},
    };
    // Nothing is printed even when a good line comes first, as "print Clock" does in the first
    // case, so the whole script is checked before any of it runs.
    for (const Case& c : cases) {
        const Outcome o = RunScript(c.script);
        EXPECT_EQ(o.status, 2) << c.script;
        EXPECT_EQ(o.out, "") << c.script;
        EXPECT_NE(o.err.find("line " + std::to_string(c.line) + ": "), std::string::npos)
            << c.script << " -> " << o.err;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << c.script << " -> " << o.err;
    }
}

TEST_F(ParseTest, CommandsThatCannotBeCarriedOutStopTheRunAfterWhatWasPrinted) {
    struct Case {
        const char* script;
        const char* out;
        int line;
        const char* says;
    } cases[] = {
        {"print Clock\nclick Begin\nprint Clock\n", "{\"Clock\": 0}\n", 2, "UnivTS is not shown"},
        {"start\nclick OKBtn\n", "", 2, "Options is not shown"},
        {"start\nclick Check3\n", "", 2, "Options is not shown"},
        {"desktop 1024 768\nstart\nprint Clock\ndesktop 800 600\n", "{\"Clock\": 0}\n", 4,
         "before start"},
    };
    for (const Case& c : cases) {
        const Outcome o = RunScript(c.script);
        EXPECT_EQ(o.status, 2) << c.script;
        EXPECT_EQ(o.out, c.out) << c.script;
        EXPECT_NE(o.err.find("line " + std::to_string(c.line) + ": "), std::string::npos)
            << c.script << " -> " << o.err;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << c.script << " -> " << o.err;
    }
}

// A word of any length is quoted in a message by its beginning and its length; a line longer
// than the limit is refused whole, without being kept.
TEST_F(ParseTest, LongNamesAreCutShortAndOverlongLinesRefused) {
    // 60002 bytes: an N, a NUL and 60000 more N's. The expected message quotes the first 48 bytes,
    // with the NUL escaped as \x00, then gives the full length. It also shows that a NUL inside a
    // line does not end it.
    const std::string name = std::string("N\0", 2) + std::string(60000, 'N');
    Outcome o = RunScript("print Clock\nset " + name + " 1\n");
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "drownlight-sim: line 2: unknown name 'N\\x00" + name.substr(2, 46) +
                         "'... (60002 bytes)\n");

    // "set LScore.Caption " is 19 bytes, so the first line is exactly kScenarioLineLimit bytes
    // long. A trailing CR still fits because it belongs to the line end, and one more 'c' goes
    // over the limit. A comment line is held to the same limit.
    const std::string caption(kScenarioLineLimit - 19, 'c');
    struct Case {
        std::string line;
        bool fits;
    } cases[] = {
        {"set LScore.Caption " + caption, true},
        {"set LScore.Caption " + caption + "\r", true},
        {"set LScore.Caption " + caption + "c", false},
        {"# " + std::string(3 * kScenarioLineLimit, '#'), false},
    };
    for (const Case& c : cases) {
        o = RunScript("print Clock\n" + c.line + "\nprint Clock\n");
        if (c.fits) {
            EXPECT_EQ(o.status, 0) << o.err;
            EXPECT_EQ(o.out, "{\"Clock\": 0}\n{\"Clock\": 0}\n");
        } else {
            EXPECT_EQ(o.status, 2);
            EXPECT_EQ(o.out, "");
            EXPECT_EQ(o.err, "drownlight-sim: line 2: longer than " +
                                 std::to_string(kScenarioLineLimit) + " bytes\n");
        }
    }
}

// The commands wait in a temporary file between their check and their run: it has no name in
// the folder (nothing is left behind), and without a usable temporary folder the run still works.
TEST_F(ParseTest, TheScenarioWaitsInAnUnnamedTemporaryFileOrInMemory) {
    // setenv changes the whole test process's environment, so the old TMPDIR is kept and restored
    // at the end.
    const char* before = std::getenv("TMPDIR");
    const std::string saved = before ? before : "";
    // Made inside the fixture's own working folder, so TearDown removes it with everything else.
    const std::string own = std::filesystem::current_path() / "tmp";
    std::filesystem::create_directory(own);
    std::string script = "start\nclick Begin\nclick OKBtn\n";
    // About 380000 bytes of script: 20000 copies of a 19-byte pair of lines.
    for (int i = 0; i < 20000; ++i) script += "# a comment\ntick 1\n";
    script += "print Clock\n";
    // The second folder does not exist, so no temporary file can be made there and the run must
    // manage without one. After each run, own must still be empty.
    for (const std::string& folder : {own, own + "/missing"}) {
        ::setenv("TMPDIR", folder.c_str(), 1);
        const Outcome o = RunScript(script);
        EXPECT_EQ(o.status, 0) << folder << ": " << o.err;
        EXPECT_EQ(o.out.substr(0, 10), "{\"Clock\": ") << folder;
        EXPECT_TRUE(std::filesystem::is_empty(own)) << "left behind in " << folder;
    }
    if (before)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

TEST_F(ParseTest, BlankCommentAndWindowsLinesAreAccepted) {
    // Only the blank, whitespace-only and comment lines are skipped, so the single "wait 7" brings
    // Clock to 7.
    Outcome o = RunScript("\n   \n# tick 5\n\t# indented comment\r\nwait 7\r\nprint Clock\r\n");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "{\"Clock\": 7}\n");
    EXPECT_EQ(o.err, "");
    // Only the CR of the line end goes: one more belongs to the line.
    o = RunScript("set LScore.Caption a\r\r\nprint LScore.Caption\r\n");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "{\"LScore.Caption\": \"a\\r\"}\n");
}

TEST_F(ParseTest, AfterQuitOnlyDumpAndPrintRun) {
    const Outcome o = RunScript(
        "start\nset Level 7\nclick Quit\nset Level 5\nwait 100\nstart\nclick Begin\nkey 27\n"
        "print Level Clock\ndump\nprint Level\n");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    // Three lines, one each from print, dump and print. The set, wait, start, click and key
    // commands after Quit print nothing, and Level stays 7.
    ASSERT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 3) << o.out;
    EXPECT_EQ(o.out.substr(0, o.out.find('\n')), "{\"Level\": 7, \"Clock\": 0}");
    EXPECT_TRUE(run->program.Finished());
}

// A scenario the runner cannot read to its end, or whose output cannot be written, must not pass
// for a whole run: status 1 and a word on standard error.
TEST_F(ParseTest, UnreadableScenarioOrUnwritableOutputIsNoSuccess) {
    // Gives its text, then fails as a read from a folder or a failing disk does.
    struct FailingRead : std::streambuf {
        std::string text;
        bool given = false;
        // The first call hands over the whole text as the get area. The next call throws, and so
        // does the first one when the text is empty, so every read past the text fails.
        int_type underflow() override {
            if (given || text.empty()) throw std::ios_base::failure("read error");
            given = true;
            setg(text.data(), text.data(), text.data() + text.size());
            return traits_type::to_int_type(text[0]);
        }
    };
    // With the empty text the very first read fails. With the two-line text, Level staying 0 shows
    // that no line runs until the script has been read to its end.
    for (const char* text : {"", "set Level 7\nprint Level\n"}) {
        FailingRead buffer;
        buffer.text = text;
        std::istream in(&buffer);
        std::ostringstream out, err;
        run = std::make_unique<ScenarioRunner>();
        EXPECT_EQ(run->Run(in, out, err), 1) << text;
        EXPECT_EQ(out.str(), "") << text;
        EXPECT_NE(err.str().find("cannot read"), std::string::npos) << err.str();
        EXPECT_EQ(run->game.state.Level, 0) << "nothing of a half-read scenario runs";
    }

    std::istringstream in("set Level 7\nprint Level\ndump\nset Level 8\n");
    // A stream with no buffer sets badbit on every write. "set Level 7" runs, the print that
    // follows fails, and "set Level 8" is never reached.
    std::ostream out(nullptr);  // every write fails
    std::ostringstream err;
    run = std::make_unique<ScenarioRunner>();
    EXPECT_EQ(run->Run(in, out, err), 1);
    EXPECT_NE(err.str().find("cannot write"), std::string::npos) << err.str();
    EXPECT_EQ(run->game.state.Level, 7) << "the run stops at the first output that fails";
}

TEST_F(ParseTest, ExecuteRunsOneLineAndThrowsForAFaultyOne) {
    // Each call runs one line on the fixture's runner and returns what it printed. State carries
    // over between calls, so after "wait 12" Clock reads 12.
    EXPECT_EQ(run->Execute("# nothing"), "");
    EXPECT_EQ(run->Execute("wait 12"), "");
    EXPECT_EQ(run->Execute("print Clock"), "{\"Clock\": 12}\n");
    EXPECT_THROW(run->Execute("tick x"), ScenarioError);
    EXPECT_THROW(run->Execute("click Begin"), ScenarioError);
    EXPECT_THROW(run->Set("Nope", 1), ScenarioError);
    // Refused as out of range, like the -1 in the first test.
    EXPECT_THROW(run->Set("Timer1.Interval", 70000), ScenarioError);
    EXPECT_THROW(run->Call("Nope"), ScenarioError);
    EXPECT_THROW(run->Click("Nope"), ScenarioError);
    EXPECT_THROW(run->Print({"Clock", "Nope"}), ScenarioError);
}

}  // namespace
}  // namespace drownlight::testing
