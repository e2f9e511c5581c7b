/*
 * Tests the options screen, first as a design: the whole element list is rebuilt from the screen's
 * rules and compared field by field with what OptionsDesign produces, and the controls must lie in
 * front of everything else. The rest runs the whole program through the ScreensTest fixture,
 * starting at the options screen. These tests cover the speed boxes' at-most-one rule, the lives,
 * weapons and labels Start gives the play field, and the alert bar's grow, sound and shrink
 * sequence timed on the headless clock. They also check that Start pressed again during that
 * sequence does nothing, that the best score lasts only within a run, and what a won or a lost
 * game leaves of the screen.
 */
#include "screens/options.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include "assets/resources.hpp"
#include "platform/sound_length.hpp"
#include "tests/screens/fixture.hpp"

namespace drownlight::testing {
namespace {

// ---- The design, every element whole, written from the rules of the screen. Colours are
// written as the rules write them, #RRGGBB; what the rules leave open (the check boxes' and the
// button's font, the keys' shape) is the screen's own choice, written here as it is.

constexpr Color Rgb(std::uint32_t hex) {
    // Splits a #RRGGBB value into its three bytes: shifting by 16 leaves red in the low byte and
    // the cast to uint8_t drops the higher bits, so 0xFF8000 gives {0xFF, 0x80, 0x00}.
    return {static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
            static_cast<std::uint8_t>(hex)};
}

// Short names so the element table below reads like the rules it copies.
constexpr FontFace Serif = FontFace::Serif;  // Times New Roman
constexpr FontFace Sans = FontFace::Sans;    // Arial
constexpr Align L = Align::Left, C = Align::Center, R = Align::Right;

// A label's look: its colour, a background when it has one, its font, alignment and wrapping.
struct Look {
    Color color;
    // With a value, the label is opaque on that colour. When empty, the label is transparent and
    // BackColor keeps whatever MakeElement gave it.
    std::optional<Color> back;
    FontFace face;
    // Fractional point sizes such as 8.25 and 20.25 occur, hence a double.
    double points;
    bool bold, italic, underline;
    Align align;
    bool wrap;
};

// Builds the label with MakeElement and then lays the look over it, so any field the look does not
// name keeps MakeElement's value, just as the screen's own build must.
Element Label(const char* name, const char* caption, int left, int top, int width, int height,
              const Look& look) {
    Element e = MakeElement(name, ElementKind::Label, left, top, width, height);
    e.Caption = caption;
    e.ForeColor = look.color;
    e.Opaque = look.back.has_value();
    // BackColor is written only for opaque looks; a transparent label's BackColor must therefore
    // also be left at MakeElement's value on the real screen.
    if (look.back) e.BackColor = *look.back;
    e.TextFont = Font{look.face, look.points, look.bold, look.italic, look.underline};
    e.Alignment = look.align;
    e.WordWrap = look.wrap;
    return e;
}

// A line keeps its start point in Left/Top and its end in X2/Y2, with zero width and height. It
// defaults to one unit wide and solid.
Element Line(const char* name, int x1, int y1, int x2, int y2, Color color, int width = 1,
             LineStyle style = LineStyle::Solid) {
    Element e = MakeElement(name, ElementKind::Line, x1, y1, 0, 0);
    e.X2 = x2;
    e.Y2 = y2;
    e.BorderColor = color;
    e.BorderWidth = width;
    e.Style = style;
    return e;
}

// A key picture: a rounded rectangle with a dark border.
Element Key(const char* name, int left, int top, int width, int height, Color fill) {
    Element e = MakeElement(name, ElementKind::Shape, left, top, width, height);
    e.Form = ShapeForm::RoundedRectangle;
    e.Filled = true;
    e.FillColor = fill;
    // Every key shares this border colour; only the fill differs (light grey for most, a darker
    // grey for the pause key).
    e.BorderColor = Rgb(0x404040);
    return e;
}

// Every game piece is a 480 by 480 sprite; only its position and picture index vary.
Element Piece(const char* name, int left, int top, int picture) {
    Element e = MakeElement(name, ElementKind::Sprite, left, top, 480, 480);
    e.Picture = picture;
    return e;
}

// Check boxes and the button in the screen's font, MS Sans Serif 8.25 pt.
Element Box(const char* name, const char* caption, int left, int top, int width, int height,
            Color color, Color back, ClickHandler click) {
    // Check boxes are opaque on their own back colour. Click is a speed handler for the five speed
    // boxes and null for the five play options.
    Element e = MakeElement(name, ElementKind::CheckBox, left, top, width, height);
    e.Caption = caption;
    e.ForeColor = color;
    e.BackColor = back;
    e.Opaque = true;
    e.TextFont = Font{Sans, 8.25, false, false, false};
    e.Click = click;
    return e;
}

// The list is compared by name and by count, so its order does not matter to the comparison. It
// follows the screen's sections: the keyboard legend, the pieces, the speed section, then the play
// options.
std::vector<Element> OptionsScreenFromTheRules() {
    // Look fields in order: colour, background, face, points, bold, italic, underline, alignment,
    // wrap. For example, heading is bold black serif 12 pt, centred on green.
    const Look heading{Rgb(0x000000), Rgb(0x00FF00), Serif, 12, true, false, false, C, false};
    const Look subheading{Rgb(0x000000), Rgb(0x80FF80), Serif, 12, true, false, false, C, false};
    const Look hint{Rgb(0xFF8000), {}, Sans, 8.25, false, true, false, L, false};
    const Look command{Rgb(0xFFFF00), {}, Sans, 9.75, true, false, false, L, false};
    const Look key{Rgb(0xC0C0FF), {}, Sans, 8.25, true, false, false, L, false};
    const Look keyRight{Rgb(0xC0C0FF), {}, Sans, 8.25, true, false, false, R, false};
    const Look keyCentred{Rgb(0xC0C0FF), {}, Sans, 8.25, true, false, false, C, false};
    const Look pause{Rgb(0xC0C000), {}, Sans, 8.25, true, false, false, C, false};
    // warning and advice are the only looks that wrap, for the two long paragraphs.
    const Look warning{Rgb(0xFFE0C0), {}, Sans, 9.75, true, false, false, C, true};
    const Look advice{Rgb(0xC0C0FF), {}, Sans, 9.75, true, false, false, C, true};
    const Look ifToo{Rgb(0x80FFFF), {}, Serif, 9.75, false, true, true, L, false};
    const Look normal{Rgb(0xFFFF00), {}, Serif, 9.75, false, false, true, L, false};
    const Look faster{Rgb(0x00FF00), {}, Serif, 8.25, false, false, true, L, false};
    const Look byDefault{Rgb(0xFFFF80), {}, Serif, 8.25, false, false, true, L, false};
    const Look slower{Rgb(0xFFC0C0), {}, Serif, 8.25, false, false, true, L, false};
    const Look note{Rgb(0x00C0C0), {}, Serif, 8.25, false, false, false, L, false};
    const Look alert{Rgb(0x800000), Rgb(0xFF0000), Serif, 20.25, true, false, false, C, false};
    const Color magenta = Rgb(0xFF00FF), keyGrey = Rgb(0xE0E0E0), speedText = Rgb(0x80FFFF);

    // GReady starts at its design width of 2355; the alert sequence tested below changes its
    // Width.
    Element gready = Label("GReady", "ALERT!", 240, 5640, 2355, 555, alert);
    gready.Border = true;
    gready.Visible = false;  // hidden at load
    // Start takes no look: apart from its font, its colours stay as MakeElement sets them.
    Element start = MakeElement("OKBtn", ElementKind::Button, 240, 5100, 1575, 375);
    start.Caption = ">> Start <<";
    start.TextFont = Font{Sans, 8.25, false, false, false};
    // ExpectSameElement compares handlers as function pointers, so this must be the very handler
    // the screen installs.
    start.Click = OKBtn_Click;

    return {
        // The keyboard legend.
        Label("Label7(0)", "Keyboard Controls", 2160, 15, 3240, 255, heading),
        Label("Label11(1)", "Joystick Use Strongly Recommended", 2360, 300, 2895, 255, hint),
        Label("Label3", "Armor Shields", 450, 360, 1575, 255, command),
        Line("Line1", 600, 600, 735, 825, magenta),
        Key("Shape7", 600, 840, 375, 255, keyGrey),
        Label("Label1(1)", "SHIFT", 1040, 860, 615, 255, key),
        Label("Label2(1)", "Fire Torpedos", 1800, 720, 1455, 255, command),
        Line("Line2", 2280, 960, 2160, 1200, magenta),
        Key("Shape5", 1680, 1200, 975, 255, keyGrey),
        Label("Label1(2)", "SPACEBAR", 640, 1220, 975, 255, keyRight),
        Label("Label11(2)", "Move Sub", 3720, 600, 975, 255, command),
        Line("Line6", 3720, 840, 3480, 1200, magenta),
        Key("Shape4", 3240, 960, 255, 255, keyGrey),
        Key("Shape1", 3000, 1200, 255, 255, keyGrey),
        Key("Shape2", 3240, 1200, 255, 255, keyGrey),
        Key("Shape3", 3480, 1200, 255, 255, keyGrey),
        Label("Label1(3)", "ARROW KEYS", 3720, 1200, 1215, 255, keyCentred),
        Key("Shape6", 5280, 720, 255, 255, Rgb(0xC0C0C0)),
        Line("Line4", 5400, 960, 5400, 1405, Rgb(0xC000C0)),
        Label("Label1(4)", "PAUSE", 5110, 1440, 615, 255, pause),
        Line("Line5(0)", 800, 1800, 7440, 1800, Rgb(0x8080FF)),
        Label("Label10(1)",
              "The Enemy Hunter and his torpedo spread cannot be destroyed! You must evade! "
              "Collect treasures as they appear. Conserve your sub's battery power!",
              720, 1920, 6375, 735, warning),
        Line("Line5(1)", -120, 2760, 7440, 2760, Rgb(0x0000FF), 3),
        // The pieces of the game, as on the title screen.
        Piece("Image1(0)", 6480, 840, pictures::SubAtRest),
        Piece("Image3(0)", 6480, 360, pictures::PlayerTorpedo),
        Piece("Image3(1)", 6480, 1320, pictures::PlayerTorpedo),
        Piece("Image3(2)", 6480, -120, pictures::Mine),
        Piece("Image3(3)", 6000, 120, pictures::Mine),
        Piece("Image1(1)", 120, 2250, pictures::Hunter),
        Piece("Image1(2)", 135, 1800, pictures::HunterTorpedo),
        Piece("Image1(3)", 25, 1200, pictures::HunterTorpedo),
        Piece("Image1(4)", -100, 360, pictures::HunterTorpedo),
        // The speed section.
        Label("Label1(0)", "Options And Tweaks", 2280, 2900, 3000, 255, subheading),
        Label("Label2(0)",
              "You can tweak overall game speed if desired. Normal 'Default' settings should "
              "perform well on most platforms. ",
              600, 3240, 6135, 495, advice),
        Label("Label4(0)", "If Game Play Seems TOO SLOW...", 345, 3840, 2895, 255, ifToo),
        Label("Label12(0)", "Normal", 3480, 3840, 615, 255, normal),
        Label("Label4(1)", "If Game Play Seems TOO FAST...", 4560, 3840, 2775, 255, ifToo),
        Box("Frame3", "x3", 360, 4200, 495, 195, speedText, Rgb(0x004000), Frame3_Click),
        Label("Label8", "INCREASE game speed MAX", 960, 4200, 2295, 255, faster),
        Box("Frame2", "x2", 360, 4440, 495, 195, speedText, Rgb(0x004000), Frame2_Click),
        Label("Label10(0)", "INCREASE game speed", 960, 4440, 1695, 255, faster),
        Box("DefSpeed", "x0", 3480, 4175, 495, 195, speedText, Rgb(0x808000), DefSpeed_Click),
        Label("Label12(1)", "DEFAULT", 3360, 4440, 855, 255, byDefault),
        Box("Slow3", "x3", 4680, 4200, 495, 195, speedText, Rgb(0x800000), Slow3_Click),
        Label("Label9", "REDUCE game speed MAX", 5280, 4200, 2055, 255, slower),
        Box("Slow2", "x2", 4680, 4440, 495, 195, speedText, Rgb(0x800000), Slow2_Click),
        Label("Label11(0)", "REDUCE game speed", 5280, 4440, 1575, 255, slower),
        Line("Line5(2)", 560, 4800, 6880, 4800, magenta, 1, LineStyle::Dotted),
        // The play options and Start.
        start,
        gready,
        Label("Label12(3)", "Game", 2400, 5040, 495, 255, note),
        Label("Label12(4)", "Options", 2280, 5280, 615, 255, note),
        Box("Check1", "Extended Life and Battery Levels  (CHEAT Mode)", 2880, 4970, 4335, 255,
            Rgb(0x000000), Rgb(0xC0C0C0), nullptr),
        Box("Hyperspc", "'Transport' Countermeasure  (Replaces Shields)", 2880, 5210, 4335, 255,
            Rgb(0x000000), Rgb(0xFF8000), nullptr),
        Box("Check3", "When Firing Torpedos, Stop Your Sub's Coasting", 2880, 5460, 4335, 255,
            Rgb(0x000000), Rgb(0xC0C0C0), nullptr),
        Box("Check4", "Extend 'Coasting' Duration Of Your Sub", 2880, 5700, 4335, 255,
            Rgb(0x000000), Rgb(0xFF8000), nullptr),
        Box("Check5", "Disable Vertical Centering  (Game Restart Required)", 2880, 5980, 4335, 255,
            Rgb(0x000000), Rgb(0x8080FF), nullptr),
        Label("Label12(2)", "Use Only For Low Video Resolutions...", 3140, 6240, 2775, 255, note),
    };
}

// Every field of an element, the whole of its look among them.
void ExpectSameElement(const Element& want, const Element& got) {
    // Names the element in every failure below.
    SCOPED_TRACE(want.Name);
    EXPECT_EQ(got.Kind, want.Kind);
    // Compared as one tuple so a failure prints the whole geometry. X2/Y2 carry a line's end
    // point.
    EXPECT_EQ(std::tie(got.Left, got.Top, got.Width, got.Height, got.X2, got.Y2),
              std::tie(want.Left, want.Top, want.Width, want.Height, want.X2, want.Y2));
    EXPECT_EQ(got.Visible, want.Visible);
    EXPECT_EQ(got.Picture, want.Picture);
    EXPECT_EQ(got.Stretch, want.Stretch);
    EXPECT_EQ(got.Caption, want.Caption);
    EXPECT_EQ(got.Value, want.Value);  // every check box clear
    EXPECT_EQ(got.ForeColor, want.ForeColor);
    EXPECT_EQ(got.BackColor, want.BackColor);
    EXPECT_EQ(got.Opaque, want.Opaque);
    EXPECT_EQ(got.Border, want.Border);
    EXPECT_EQ(got.TextFont.face, want.TextFont.face);
    // DOUBLE_EQ allows a few units in the last place for the fractional point sizes.
    EXPECT_DOUBLE_EQ(got.TextFont.points, want.TextFont.points);
    EXPECT_EQ(std::tie(got.TextFont.bold, got.TextFont.italic, got.TextFont.underline),
              std::tie(want.TextFont.bold, want.TextFont.italic, want.TextFont.underline));
    EXPECT_EQ(got.Alignment, want.Alignment);
    EXPECT_EQ(got.WordWrap, want.WordWrap);
    EXPECT_EQ(got.Form, want.Form);
    EXPECT_EQ(got.BorderColor, want.BorderColor);
    EXPECT_EQ(got.BorderWidth, want.BorderWidth);
    EXPECT_EQ(got.Style, want.Style);
    EXPECT_EQ(got.Filled, want.Filled);
    EXPECT_EQ(got.FillColor, want.FillColor);
    EXPECT_EQ(got.HatchPattern, want.HatchPattern);
    EXPECT_EQ(got.HatchColor, want.HatchColor);
    EXPECT_EQ(got.PointerOver, want.PointerOver);
    EXPECT_EQ(got.Click, want.Click);  // only the speed boxes and Start have handlers
}

TEST(OptionsDesignTest, EveryElementWholeWithCheckBoxesClearAndTheAlertHidden) {
    Screen s;
    // OptionsDesign fills a bare Screen, with no program or platform behind it.
    OptionsDesign(s);
    EXPECT_EQ(s.Name, "Options");
    EXPECT_EQ(s.ClientWidth, 7395);
    EXPECT_EQ(s.ClientHeight, 6495);
    EXPECT_EQ(s.Picture, pictures::Seabed);
    EXPECT_EQ(s.BackColor, Rgb(0x000000));

    const std::vector<Element> want = OptionsScreenFromTheRules();
    // The size check catches extra elements that the by-name loop cannot see; the loop catches
    // missing or different ones.
    EXPECT_EQ(s.Elements.size(), want.size());
    for (const Element& w : want) {
        const Element* e = s.find(w.Name);
        ASSERT_NE(e, nullptr) << w.Name;
        ExpectSameElement(w, *e);
    }

    // The check boxes and the button lie in front of the labels, lines, keys and pieces.
    std::size_t lastBehind = 0, firstInFront = s.Elements.size();
    for (std::size_t i = 0; i < s.Elements.size(); ++i) {
        const Element& e = s.Elements[i];
        const bool control = e.Kind == ElementKind::CheckBox || e.Kind == ElementKind::Button;
        if (control) firstInFront = std::min(firstInFront, i);
        if (!control && e.Name != "GReady") lastBehind = i;  // the alert bar meets neither
    }
    EXPECT_LT(lastBehind, firstInFront);
}

// Every test here begins on the options screen: the program is started and the title's Begin is
// clicked.
class OptionsTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        program->Start();
        ClickBegin();
    }
};

TEST_F(OptionsTest, AtMostOneSpeedBoxIsCheckedAndACheckedOneClearsWhenClicked) {
    const char* speeds[] = {"DefSpeed", "Frame2", "Frame3", "Slow2", "Slow3"};
    OptionsScreen& o = game().options;
    for (const char* speed : speeds) {
        // Check every box behind the handlers' backs, then click one.
        for (const char* other : speeds) o.find(other)->Value = 1;
        o.find(speed)->Value = 0;
        // Clicking the clear box checks it, and its handler clears the four that were checked.
        Click(o, speed);
        for (const char* other : speeds)
            EXPECT_EQ(o.find(other)->Value, other == speed ? 1 : 0) << speed << " " << other;
        // Clicking the checked box again clears it, leaving all five clear.
        Click(o, speed);
        for (const char* other : speeds) EXPECT_EQ(o.find(other)->Value, 0) << speed << other;
    }
    // Code setting a value raises the same handler.
    game().SetValue(o.Slow2(), 1);
    game().SetValue(o.Frame3(), 1);
    EXPECT_EQ(Boxes(), "00100 00000");
    // After FalseEm every box reads clear.
    FalseEm(game());
    EXPECT_EQ(Boxes(), "00000 00000");
    // The play options are independent.
    for (const char* option : {"Check1", "Hyperspc", "Check3", "Check4", "Check5"})
        Click(o, option);
    EXPECT_EQ(Boxes(), "00000 11111");
}

TEST_F(OptionsTest, StartGivesThePlayFieldItsLivesBatteryLabelsAndCoasting) {
    struct Case {
        bool cheat, transport, coasting;
        int lives, weapons;
        const char* mode;
        const char* shields;
        int accel;
    } cases[] = {
        {false, false, false, 5, 99, "ARCADE Mode", "Shields", 2},
        {true, false, false, 10, 200, "CHEAT Mode", "Shields", 2},
        {false, true, false, 5, 99, "ARCADE Mode", "Transport", 2},
        {false, false, true, 5, 99, "ARCADE Mode", "Shields", 1},
        {true, true, true, 10, 200, "CHEAT Mode", "Transport", 1},
    };
    for (const Case& c : cases) {
        std::error_code ec;
        // Removing the settings file means each new run starts from clear boxes rather than those
        // a previous case's Start may have saved.
        fs::remove(folder / "CFG.INI", ec);
        StartRun();
        ClickBegin();
        if (c.cheat) Click(game().options, "Check1");
        if (c.transport) Click(game().options, "Hyperspc");
        if (c.coasting) Click(game().options, "Check4");
        // Cleared so that the only pointer move seen is the one Start makes.
        platform->pointer.clear();
        ClickStart();
        PlayField& pf = game().playFld;
        // The cheat box gives 10 lives and 200 weapons instead of 5 and 99; the coasting box gives
        // Accel 1 instead of 2.
        EXPECT_EQ(s().Lives, c.lives);
        EXPECT_EQ(s().Weapons, c.weapons);
        EXPECT_EQ(s().Accel, c.accel);
        EXPECT_EQ(pf.LivesLbl().Caption, std::to_string(c.lives));
        EXPECT_EQ(pf.WeapLbl().Caption, std::to_string(c.weapons));
        EXPECT_EQ(pf.PlayMode().Caption, c.mode);
        EXPECT_EQ(pf.LShields().Caption, c.shields);
        EXPECT_EQ(s().GameOver, False);
        EXPECT_EQ(pf.TimerInterval, 39);
        EXPECT_TRUE(pf.Visible);
        EXPECT_TRUE(game().options.Loaded);
        EXPECT_FALSE(game().options.Visible);
        EXPECT_EQ(platform->pointer, (std::vector<std::pair<int, int>>{{7800, 5200}}));
    }
}

TEST_F(OptionsTest, AlertSequenceGrowsSoundsThreeTimesShrinksAndNoTickRuns) {
    struct AtPump {
        std::int64_t clock;
        bool visible;
        int width, interval;
    };
    std::vector<AtPump> pumps;
    platform->atPump = [&] {
        // Only pumps inside Start's alert sequence are recorded; the flag is false outside it.
        if (!game().optionsStartRunning) return;
        pumps.push_back({platform->clock, game().options.GReady().Visible,
                         game().options.GReady().Width, game().playFld.TimerInterval});
    };
    platform->sounds.clear();
    const std::int64_t began = platform->clock;
    ClickStart();

    // Three plays of sound 1, each with the second value 0.
    EXPECT_EQ(platform->sounds, (std::vector<std::pair<int, int>>{{1, 0}, {1, 0}, {1, 0}}));
    // Before and after each sound, and once more inside each play; the bar is full and the timer
    // is stopped at every one of them.
    ASSERT_EQ(pumps.size(), 9u);
    for (const AtPump& p : pumps) {
        EXPECT_TRUE(p.visible);
        EXPECT_EQ(p.width, 2350);
        EXPECT_EQ(p.interval, 0);
    }
    // Three growing steps of 45 ms, three sounds each followed by 65 ms, three shrinking steps:
    // every wait ends at the first reading past its length.
    const std::int64_t sound = SoundLengthMs(SoundResource(1));
    // On the headless clock a 45 ms wait ends at 46 ms, so the first pump comes after the three
    // growing steps: 3 × 46 = 138.
    EXPECT_EQ(pumps.front().clock - began, 3 * 46);
    // Total: six 46 ms steps (three growing, three shrinking), three 66 ms pauses after the
    // sounds, and three sound lengths.
    EXPECT_EQ(platform->clock - began, 6 * 46 + 3 * 66 + 3 * sound);
    // The bar stays, 750 twips wide.
    EXPECT_TRUE(game().options.GReady().Visible);
    // The bar ends at the first step's width, and its left edge does not move.
    EXPECT_EQ(game().options.GReady().Width, 750);
    EXPECT_EQ(game().options.GReady().Left, 240);
}

// The bar's width at every wait of the sequence: three growing steps of 750 twips, full while it
// sounds, then three shrinking steps.
TEST_F(OptionsTest, AlertBarWidthAtEveryStepOfItsGrowthAndShrinking) {
    std::vector<int> widths;
    // Consecutive equal widths are merged, so each step appears once even when it spans several
    // waits.
    platform->atSleep = [&] {
        if (!game().optionsStartRunning) return;
        const int width = game().options.GReady().Width;
        if (widths.empty() || widths.back() != width) widths.push_back(width);
    };
    ClickStart();
    EXPECT_EQ(widths, (std::vector<int>{750, 1500, 2250, 2350, 2250, 1500, 750}));
}

TEST_F(OptionsTest, SecondPressOfStartDuringTheAlertIsIgnored) {
    int pressed = 0;
    platform->atPump = [&] {
        // The first three pumps all fall inside the alert sequence, so each of these presses
        // arrives while Start is still running.
        if (pressed++ < 3) ClickStart();
    };
    platform->sounds.clear();
    platform->pointer.clear();
    ClickStart();
    // Still only three sounds and one pointer move: the nested presses added nothing.
    EXPECT_EQ(platform->sounds.size(), 3u);
    EXPECT_EQ(platform->pointer.size(), 1u);
    // The flag is cleared once the sequence ends, and the game is showing.
    EXPECT_FALSE(game().optionsStartRunning);
    EXPECT_TRUE(game().playFld.Visible);
}

TEST_F(OptionsTest, BestScoreCarriesFromGameToGameWithinARunButNotAcrossRuns) {
    ClickStart();
    // Both are set directly, as a scoring game would leave them.
    s().Score = 1230;  // the game scores, and the best score follows
    s().TopScore = 1230;
    // Ends as lost. The next tick returns to the title, where the play field keeps the best score
    // and resets the score to 0.
    EndGame(true);
    EXPECT_EQ(game().playFld.TopScoreLbl().Caption, "1230");
    EXPECT_EQ(game().playFld.ScoreLbl().Caption, "0");
    EXPECT_EQ(s().Score, 0);
    StartGame();
    EXPECT_EQ(game().playFld.TopScoreLbl().Caption, "1230");
    EXPECT_EQ(s().TopScore, 1230);

    // A new run builds a fresh Program and state, so the best score goes back to 0.
    StartRun();
    EXPECT_EQ(s().TopScore, 0);
    EXPECT_EQ(game().playFld.TopScoreLbl().Caption, "0");
}

TEST_F(OptionsTest, LostGameUnloadsTheOptionsScreenWonGameKeepsItWithTheAlertShowing) {
    // Slow2 is checked before Start, so the box values show what each kind of game end keeps.
    Click(game().options, "Slow2");
    ClickStart();
    // Won: the same options screen comes back, its boxes read again, "ALERT!" still showing.
    EndGame(false);
    ASSERT_TRUE(game().options.Loaded);
    ClickBegin();
    EXPECT_TRUE(game().options.Visible);
    EXPECT_TRUE(game().options.GReady().Visible);
    // The bar is still at the width the last sequence ended on.
    EXPECT_EQ(game().options.GReady().Width, 750);
    // Slow2 sits fourth in the speed order.
    EXPECT_EQ(Boxes(), "00010 00000");
    // The next Start runs the sequence from the same label.
    ClickStart();
    // A second run of the sequence, starting from 750 instead of 2355, again ends at 750.
    EXPECT_EQ(game().options.GReady().Width, 750);
    EXPECT_TRUE(game().playFld.Visible);

    // Lost (or Escape): the options screen comes back in its design state and reads the file.
    EndGame(true);
    ASSERT_TRUE(game().options.Loaded);
    EXPECT_FALSE(game().options.Visible);
    EXPECT_FALSE(game().options.GReady().Visible);
    EXPECT_EQ(game().options.GReady().Width, 2355);
    // Slow2 is still checked, because the reloaded screen reads its boxes from the settings file.
    EXPECT_EQ(Boxes(), "00010 00000");
    EXPECT_DOUBLE_EQ(game().options.Top, 4602.5);
}

}  // namespace
}  // namespace drownlight::testing
