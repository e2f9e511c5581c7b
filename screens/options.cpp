// The options screen: the keyboard legend, the five speeds, the play options and Start.
// Its check boxes are the settings in memory; the play field reads four of them during play.
#include "screens/options.hpp"

#include <optional>

#include "game/game.hpp"
#include "game/palette.hpp"
#include "platform/timing.hpp"
#include "screens/boxes.hpp"
#include "screens/settings.hpp"
#include "sound/wave.hpp"

namespace drownlight {

using namespace palette;

namespace {

// The look of a label: text colour, background when opaque, font, alignment, word wrap.
struct TextStyle {
    Color color;
    std::optional<Color> back;
    FontFace face;
    double points;
    bool bold, italic, underline;
    Align align;
    bool wrap;
};

struct LabelRow {
    const char* name;
    const char* caption;
    int left, top, width, height;
    const TextStyle& style;
};

struct LineRow {
    const char* name;
    int x1, y1, x2, y2;
    Color color;
    int width;
    LineStyle style;
};

struct KeyRow {
    const char* name;
    int left, top, width, height;
    Color fill;
};

struct SpriteRow {
    const char* name;
    int left, top, picture;
};

constexpr FontFace Serif = FontFace::Serif;
constexpr FontFace Sans = FontFace::Sans;
constexpr Align L = Align::Left;
constexpr Align C = Align::Center;
constexpr Align R = Align::Right;

// colour, background, face, points, bold, italic, underline, alignment, word wrap
constexpr TextStyle kHeading{kBlack, kBrightGreen, Serif, 12, true, false, false, C, false};
constexpr TextStyle kSubheading{kBlack, kMint, Serif, 12, true, false, false, C, false};
constexpr TextStyle kHint{kOrange, {}, Sans, 8.25, false, true, false, L, false};
constexpr TextStyle kCommand{kYellow, {}, Sans, 9.75, true, false, false, L, false};
constexpr TextStyle kKeyName{kLavender, {}, Sans, 8.25, true, false, false, L, false};
constexpr TextStyle kKeyNameRight{kLavender, {}, Sans, 8.25, true, false, false, R, false};
constexpr TextStyle kKeyNameCentred{kLavender, {}, Sans, 8.25, true, false, false, C, false};
constexpr TextStyle kPauseName{kDarkYellow, {}, Sans, 8.25, true, false, false, C, false};
constexpr TextStyle kWarning{kCream, {}, Sans, 9.75, true, false, false, C, true};
constexpr TextStyle kAdvice{kLavender, {}, Sans, 9.75, true, false, false, C, true};
constexpr TextStyle kIfToo{kLightCyan, {}, Serif, 9.75, false, true, true, L, false};
constexpr TextStyle kNormal{kYellow, {}, Serif, 9.75, false, false, true, L, false};
constexpr TextStyle kFaster{kBrightGreen, {}, Serif, 8.25, false, false, true, L, false};
constexpr TextStyle kDefault{kLemon, {}, Serif, 8.25, false, false, true, L, false};
constexpr TextStyle kSlower{kRose, {}, Serif, 8.25, false, false, true, L, false};
constexpr TextStyle kNote{kTeal, {}, Serif, 8.25, false, false, false, L, false};

// The keyboard legend, upper part, back to front: its labels, then lines, then key pictures.
const LabelRow kLegendLabels[] = {
    {"Label7(0)", "Keyboard Controls", 2160, 15, 3240, 255, kHeading},
    {"Label11(1)", "Joystick Use Strongly Recommended", 2360, 300, 2895, 255, kHint},
    {"Label3", "Armor Shields", 450, 360, 1575, 255, kCommand},
    {"Label1(1)", "SHIFT", 1040, 860, 615, 255, kKeyName},
    {"Label2(1)", "Fire Torpedos", 1800, 720, 1455, 255, kCommand},
    {"Label1(2)", "SPACEBAR", 640, 1220, 975, 255, kKeyNameRight},
    {"Label11(2)", "Move Sub", 3720, 600, 975, 255, kCommand},
    {"Label1(3)", "ARROW KEYS", 3720, 1200, 1215, 255, kKeyNameCentred},
    {"Label1(4)", "PAUSE", 5110, 1440, 615, 255, kPauseName},
    {"Label10(1)",
     "The Enemy Hunter and his torpedo spread cannot be destroyed! You must evade! Collect "
     "treasures as they appear. Conserve your sub's battery power!",
     720, 1920, 6375, 735, kWarning},
};

const LineRow kLines[] = {
    {"Line1", 600, 600, 735, 825, kMagenta, 1, LineStyle::Solid},
    {"Line2", 2280, 960, 2160, 1200, kMagenta, 1, LineStyle::Solid},
    {"Line6", 3720, 840, 3480, 1200, kMagenta, 1, LineStyle::Solid},
    {"Line4", 5400, 960, 5400, 1405, kPurple, 1, LineStyle::Solid},
    {"Line5(0)", 800, 1800, 7440, 1800, kPeriwinkle, 1, LineStyle::Solid},
    {"Line5(1)", -120, 2760, 7440, 2760, kBlue, 3, LineStyle::Solid},
    {"Line5(2)", 560, 4800, 6880, 4800, kMagenta, 1, LineStyle::Dotted},
};

const KeyRow kKeys[] = {
    {"Shape7", 600, 840, 375, 255, kPaleGrey},    // Shift
    {"Shape5", 1680, 1200, 975, 255, kPaleGrey},  // space bar
    {"Shape4", 3240, 960, 255, 255, kPaleGrey},   // up
    {"Shape1", 3000, 1200, 255, 255, kPaleGrey},  // left
    {"Shape2", 3240, 1200, 255, 255, kPaleGrey},  // down
    {"Shape3", 3480, 1200, 255, 255, kPaleGrey},  // right
    {"Shape6", 5280, 720, 255, 255, kGrey},       // Pause
};

// The pieces of the game around the legend, as on the title screen.
const SpriteRow kDecorations[] = {
    {"Image1(0)", 6480, 840, pictures::SubAtRest},
    {"Image3(0)", 6480, 360, pictures::PlayerTorpedo},
    {"Image3(1)", 6480, 1320, pictures::PlayerTorpedo},
    {"Image3(2)", 6480, -120, pictures::Mine},
    {"Image3(3)", 6000, 120, pictures::Mine},
    {"Image1(1)", 120, 2250, pictures::Hunter},
    {"Image1(2)", 135, 1800, pictures::HunterTorpedo},
    {"Image1(3)", 25, 1200, pictures::HunterTorpedo},
    {"Image1(4)", -100, 360, pictures::HunterTorpedo},
};

// The speed section and the play options, back to front.
const LabelRow kLowerLabels[] = {
    {"Label1(0)", "Options And Tweaks", 2280, 2900, 3000, 255, kSubheading},
    {"Label2(0)",
     "You can tweak overall game speed if desired. Normal 'Default' settings should perform well "
     "on most platforms. ",
     600, 3240, 6135, 495, kAdvice},
    {"Label4(0)", "If Game Play Seems TOO SLOW...", 345, 3840, 2895, 255, kIfToo},
    {"Label12(0)", "Normal", 3480, 3840, 615, 255, kNormal},
    {"Label4(1)", "If Game Play Seems TOO FAST...", 4560, 3840, 2775, 255, kIfToo},
    {"Label8", "INCREASE game speed MAX", 960, 4200, 2295, 255, kFaster},
    {"Label10(0)", "INCREASE game speed", 960, 4440, 1695, 255, kFaster},
    {"Label12(1)", "DEFAULT", 3360, 4440, 855, 255, kDefault},
    {"Label9", "REDUCE game speed MAX", 5280, 4200, 2055, 255, kSlower},
    {"Label11(0)", "REDUCE game speed", 5280, 4440, 1575, 255, kSlower},
    {"Label12(3)", "Game", 2400, 5040, 495, 255, kNote},
    {"Label12(4)", "Options", 2280, 5280, 615, 255, kNote},
    {"Label12(2)", "Use Only For Low Video Resolutions...", 3140, 6240, 2775, 255, kNote},
};

Element Text(const LabelRow& row) {
    Element e = MakeElement(row.name, ElementKind::Label, row.left, row.top, row.width, row.height);
    e.Caption = row.caption;
    const TextStyle& style = row.style;
    e.ForeColor = style.color;
    e.Opaque = style.back.has_value();
    if (style.back) e.BackColor = *style.back;
    e.TextFont = Font{style.face, style.points, style.bold, style.italic, style.underline};
    e.Alignment = style.align;
    e.WordWrap = style.wrap;
    return e;
}

Element CheckBox(const char* name, const char* caption, int left, int top, int width, int height,
                 Color color, Color back, ClickHandler click) {
    Element e = MakeElement(name, ElementKind::CheckBox, left, top, width, height);
    e.Caption = caption;
    e.ForeColor = color;
    e.BackColor = back;
    e.Opaque = true;
    e.TextFont = Font{Sans, 8.25, false, false, false};
    e.Click = click;
    return e;
}

Element Line(const LineRow& row) {
    Element e;
    e.Name = row.name;
    e.Kind = ElementKind::Line;
    e.Left = row.x1;
    e.Top = row.y1;
    e.X2 = row.x2;
    e.Y2 = row.y2;
    e.BorderColor = row.color;
    e.BorderWidth = row.width;
    e.Style = row.style;
    return e;
}

Element Key(const KeyRow& row) {
    Element e = MakeElement(row.name, ElementKind::Shape, row.left, row.top, row.width, row.height);
    e.Form = ShapeForm::RoundedRectangle;
    e.Filled = true;
    e.FillColor = row.fill;
    e.BorderColor = kDarkGrey;
    return e;
}

Element Decoration(const SpriteRow& row) {
    Element e = MakeElement(row.name, ElementKind::Sprite, row.left, row.top, 480, 480);
    e.Picture = row.picture;
    return e;
}

Element Button(const char* name, const char* caption, int left, int top, int width, int height,
               ClickHandler click, ButtonRole role) {
    Element e = MakeElement(name, ElementKind::Button, left, top, width, height);
    e.Caption = caption;
    e.TextFont = Font{FontFace::Sans, 8.25, false, false, false};
    e.Click = click;
    e.Role = role;
    return e;
}

// The "ALERT!" bar of the alert sequence, hidden until Start.
Element Alert(const char* name) {
    Element e = MakeElement(name, ElementKind::Label, 240, 5640, 2355, 555);
    e.Caption = "ALERT!";
    e.ForeColor = kMaroon;
    e.BackColor = kRed;
    e.Opaque = true;
    e.Border = true;
    e.TextFont = Font{FontFace::Serif, 20.25, true, false, false};
    e.Alignment = Align::Center;
    e.Visible = false;
    return e;
}

using O = OptionsScreen;
constexpr Box kDefSpeed = BoxOf<&O::DefSpeed>, kFrame2 = BoxOf<&O::Frame2>,
              kFrame3 = BoxOf<&O::Frame3>, kSlow2 = BoxOf<&O::Slow2>, kSlow3 = BoxOf<&O::Slow3>;

// A speed box's click: when it has just been checked, the other four are cleared in its order.
void KeepOnlySpeed(Game& game, Box own, const Box (&others)[4]) {
    if (own(game.Options()).Value != 1) return;
    for (Box other : others) game.SetValue(other(game.Options()), 0);
}

}  // namespace

void OptionsDesign(Screen& s) {
    s = Screen{};
    s.Name = "Options";
    s.ClientWidth = 7395;
    s.ClientHeight = 6495;
    s.Picture = pictures::Seabed;
    s.BackColor = kBlack;

    auto& v = s.Elements;
    for (const LabelRow& row : kLegendLabels) v.push_back(Text(row));
    for (const LineRow& row : kLines) v.push_back(Line(row));
    for (const KeyRow& row : kKeys) v.push_back(Key(row));
    for (const SpriteRow& row : kDecorations) v.push_back(Decoration(row));
    for (const LabelRow& row : kLowerLabels) v.push_back(Text(row));
        // clang-format off
#define CHECK(name, place, caption, left, top, width, height, color, back, click) \
    v.push_back(CheckBox(#name, caption, left, top, width, height, color, back, click));
#define BUTTON(name, caption, left, top, width, height, click, role) \
    v.push_back(Button(#name, caption, left, top, width, height, click, ButtonRole::role));
#define ALERT(name) v.push_back(Alert(#name));
    DROWNLIGHT_OPTIONS_ELEMENTS(CHECK, BUTTON, ALERT)
#undef CHECK
#undef BUTTON
#undef ALERT
    // clang-format on
}

OptionsScreen& Game::Options() {
    LoadScreen(*this, options, OptionsDesign, Options_Form_Load);
    return options;
}

void Options_Form_Load(Game& game) {
    // The check boxes are still clear here: the stored placement setting is applied by the title
    // screen's Start when it shows this screen.
    // Quirk: placement reads the placement option before the settings.
    PlaceScreen(game.platform, game.options, Checked(game.options.Check5()));
}

void DefSpeed_Click(Game& game) {
    KeepOnlySpeed(game, kDefSpeed, {kSlow2, kSlow3, kFrame2, kFrame3});
}
void Frame2_Click(Game& game) {
    KeepOnlySpeed(game, kFrame2, {kSlow2, kSlow3, kFrame3, kDefSpeed});
}
void Frame3_Click(Game& game) {
    KeepOnlySpeed(game, kFrame3, {kSlow2, kSlow3, kFrame2, kDefSpeed});
}
void Slow2_Click(Game& game) {
    KeepOnlySpeed(game, kSlow2, {kSlow3, kFrame2, kFrame3, kDefSpeed});
}
void Slow3_Click(Game& game) {
    KeepOnlySpeed(game, kSlow3, {kSlow2, kFrame2, kFrame3, kDefSpeed});
}

void FalseEm(Game& game) {
    for (Box box : {kFrame2, kFrame3, kSlow2, kSlow3, kDefSpeed})
        game.SetValue(box(game.Options()), 0);
}

namespace {

// The screen's choices as the file stores them: the speed code of the last checked speed box
// (none when all are clear), then 1 or 0 for each play option.
Settings ChoicesOnScreen(Game& game) {
    OptionsScreen& o = game.Options();
    Settings choices;
    choices.speed.reset();
    for (const Speed& c : kSpeeds)
        if (c.box(o).Value == 1) choices.speed = c.code;
    for (std::size_t i = 0; i < kPlayOptionCount; ++i)
        choices.options[i] = kPlayOptions[i](o).Value == 1 ? 1 : 0;
    return choices;
}

// The "ALERT!" bar grows, sounds three times and shrinks. The bar is reached through the
// screen's accessor after every pump: a key handled there may have unloaded the screen, and
// this use must load it again, as any use does.
void AlertSequence(Game& game) {
    for (int i = 1; i <= 3; ++i) {
        game.Options().GReady().Visible = true;
        game.Options().GReady().Width = i * 750;
        TickDelay(game.platform, 45);
    }
    game.Options().GReady().Width = 2350;
    for (int i = 0; i < 3; ++i) {
        game.PumpEvents();
        PlayWave(game.platform, game.wave, sounds::Alert, "SOUND", kPlayAndWait);
        TickDelay(game.platform, 65);
        game.PumpEvents();
    }
    for (int i = 3; i >= 1; --i) {
        game.Options().GReady().Width = i * 750;
        TickDelay(game.platform, 45);
    }
}

}  // namespace

void OKBtn_Click(Game& game) {
    // A second press while the alert sequence pumps events is not a second Start.
    if (game.optionsStartRunning) return;
    game.optionsStartRunning = true;

    // Save the choices and take them back from the file: the game runs with what is stored.
    // Choices the file cannot take (a full disk, a folder without write access) apply all the
    // same, and the player is told.
    const Settings choices = ChoicesOnScreen(game);
    const bool saved = WriteSettings(game, choices);
    FalseEm(game);
    if (saved) {
        LoadInVariables(game, 0);
    } else {
        TakeUnsavedChoices(game, choices);
    }

    // "ALERT!" grows, sounds three times and shrinks; events are pumped around each sound.
    AlertSequence(game);

    // The game starts; its first tick comes after this handler has returned.
    State& s = game.state;
    s.GameOver = False;
    game.PlayFld().TimerInterval = s.TDel;
    game.Show(game.playFld);

    // The play field's countermeasure label, lives, battery, mode label and coasting, from the
    // options as the file gave them back.
    OptionsScreen& o = game.Options();
    PlayField& pf = game.PlayFld();
    pf.LShields().Caption = "Shields";
    if (Checked(o.Hyperspc())) pf.LShields().Caption = "Transport";
    const ModeLimits& mode = Limits(Checked(o.Check1()));
    s.Lives = mode.lives;
    pf.LivesLbl().Caption = Decimal(s.Lives);
    s.Weapons = mode.fullBattery;
    pf.PlayMode().Caption = mode.caption;
    pf.WeapLbl().Caption = Decimal(s.Weapons);
    s.Accel = 2;
    if (LongCoasting(game)) s.Accel = 1;

    // The pointer goes out of the way, beside the play field's lower right corner, and this
    // screen hides.
    SetCursorPosition(game.platform, pf, 7800, 5200);
    game.Hide(o);

    game.optionsStartRunning = false;
}

}  // namespace drownlight
