// Recordings made by hand to break the player, each well formed (checks, fingerprint and summary
// right): events the desktop could never have handed over, records after the program's end and
// numbers past 64 bits are refused with one line and exit status 2, and waits of 49 days do not
// hold a headless playback up.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "app/replay_sim.hpp"
#include "tests/replay/folder.hpp"
#include "tests/replay/session.hpp"

namespace drownlight::testing {
namespace {

using replay::Tag;

class HostileFileTest : public FolderTest {
  protected:
    // drownlight-sim --replay on the recording: the exit status, what it printed and its error
    // lines.
    int Play(const replay::Recording& recording, std::string& out, std::string& err) {
        WriteFile("hostile.replay", replay::Encode(recording));
        std::string error;
        const auto options = ParseSimReplay({"--replay", "hostile.replay"}, error);
        EXPECT_TRUE(options);
        std::ostringstream printed, told;
        const int status = RunSimReplay(*options, printed, told);
        out = printed.str();
        err = told.str();
        return status;
    }

    static int IndexOf(const Screen& design, const char* name) {
        const Element* e = design.find(name);
        return e ? static_cast<int>(e - design.Elements.data()) : -1;
    }
};

// The index of a named element, and of the first label, on a screen as its design makes it.
int TitleIndex(const char* name) {
    Screen design;
    TitleDesign(design);
    if (name) return static_cast<int>(design.find(name) - design.Elements.data());
    for (std::size_t i = 0; i < design.Elements.size(); ++i)
        if (design.Elements[i].Kind == ElementKind::Label) return static_cast<int>(i);
    return -1;
}
int OptionsIndex(const char* name) {
    Screen design;
    OptionsDesign(design);
    return static_cast<int>(design.find(name) - design.Elements.data());
}

replay::Event Click(const char* screen, int index) {
    replay::Event event;
    event.tag = Tag::Click;
    event.ms = 10;
    event.screen = screen;
    event.index = index;
    return event;
}

replay::Event Plain(Tag tag, int key = 0) {
    replay::Event event;
    event.tag = tag;
    event.ms = 10;
    event.key = key;
    return event;
}

TEST_F(HostileFileTest, EachIsRefusedWithOneLineAndStatusTwo) {
    const RecordedSession session = RecordSession();
    const replay::Recording& good = session.recording;
    {
        std::string out, err;
        ASSERT_EQ(Play(good, out, err), 0) << err;
        ASSERT_EQ(err, "");
    }
    const auto& stream = good.stream;
    auto at = [&](const char* step) { return session.after.at(step); };
    auto with = [&](std::size_t where, const replay::Event& event) {
        return WithStream(good, Inserted(stream, where, [&](replay::StreamWriter& w) {
                              replay::WriteEvent(w, event);
                          }));
    };

    struct Case {
        std::string name;
        replay::Recording recording;
        std::string message;
    };
    std::vector<Case> cases = {
        {"the hidden options screen's Start clicked in the middle of a game",
         with(at("tick 10"), Click("Options", OptionsIndex("OKBtn"))),
         "a click on Options, which is not shown"},
        {"the title's Start clicked while the play field is shown",
         with(at("tick 10"), Click("UnivTS", TitleIndex("Begin"))),
         "a click on UnivTS, which is not shown"},
        {"a click on a label of the title", with(at("start"), Click("UnivTS", TitleIndex(nullptr))),
         "which cannot be clicked now"},
        {"a click on an element the title does not have", with(at("start"), Click("UnivTS", 999)),
         "which has no such element"},
        {"a click on a screen that does not exist", with(at("start"), Click("Nowhere\n", 0)),
         "a click on Nowhere?, which is not shown"},
        {"a key while only the title is shown", with(at("start"), Plain(Tag::Key, 37)),
         "a key while the play field is not shown"},
        {"a key to the play field after the game went back to the title",
         with(at("title"), Plain(Tag::Key, 32)), "a key while the play field is not shown"},
        {"the title's Quit slipped in before the game",
         with(at("start"), Click("UnivTS", TitleIndex("Quit"))),
         "records follow the program's end"},
    };
    // 520 ticks after the program's end.
    cases.push_back({"520 records after the end",
                     WithStream(good,
                                [&] {
                                    auto more = stream;
                                    replay::StreamWriter w(more);
                                    for (int i = 0; i < 520; ++i)
                                        replay::WriteEvent(w, Plain(Tag::Tick));
                                    return more;
                                }()),
                     "records follow the program's end"});
    // A millisecond value of 2^64 + 5, which a reader that let it wrap would take for 5.
    // (Its summary counts it as the tick of 5 ms that a wrapping reader would see.)
    replay::Recording wrapped = WithStream(good, with(at("tick 3"), Plain(Tag::Tick)).stream);
    wrapped.lengthMs -= 5;
    wrapped.stream = Inserted(stream, at("tick 3"), [](replay::StreamWriter& w) {
        w.Put(Tag::Tick);
        for (int b : {0x85, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x02})
            w.Byte(static_cast<std::uint8_t>(b));
    });
    cases.push_back({"a value past 64 bits", wrapped, "damaged: a value out of range"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out, err;
        EXPECT_EQ(Play(c.recording, out, err), 2);
        EXPECT_EQ(err.rfind("drownlight-sim: hostile.replay: ", 0), 0u) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line";
    }
}

// A value of 2^64 - 1 in ten bytes is the largest a varint holds; one bit more is refused.
TEST(ReplayVarint, SixtyFourBitsAreReadAndNotOneMore) {
    const std::vector<std::uint8_t> largest = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                               0xFF, 0xFF, 0xFF, 0xFF, 0x01};
    replay::StreamReader in(largest);
    EXPECT_EQ(in.Varint(), UINT64_MAX);
    for (const std::vector<std::uint8_t>& past :
         {std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02},
          std::vector<std::uint8_t>{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
                                    0x01}}) {
        replay::StreamReader bad(past);
        EXPECT_THROW(bad.Varint(), replay::ReplayError);
    }
}

// Ticks 49 days apart, as a hand-made file can say: a headless playback jumps to each one's
// time instead of stepping through it, so three hundred of them take no time to speak of.
TEST_F(HostileFileTest, WaitsOfFortyNineDaysDoNotHoldAHeadlessPlaybackUp) {
    const RecordedSession session = RecordSession(300, replay::kMaxRecordMs);
    const auto began = std::chrono::steady_clock::now();
    std::string out, err;
    EXPECT_EQ(Play(session.recording, out, err), 0) << err;
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20));
    // The virtual clock went all the way.
    const std::int64_t clock = std::stoll(out.substr(out.rfind("{\"Clock\": ") + 10));
    EXPECT_GE(clock, 300 * static_cast<std::int64_t>(replay::kMaxRecordMs));
}

}  // namespace
}  // namespace drownlight::testing
