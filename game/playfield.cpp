// The play field's design state and its load.
#include "game/playfield.hpp"

#include <string>

#include "game/game.hpp"
#include "game/levels.hpp"
#include "input/joystick.hpp"
#include "input/keys.hpp"
#include "platform/timing.hpp"
#include "screens/settings.hpp"

namespace drownlight {

namespace {

std::string Indexed(const char* name, int i) {
    return std::string(name) + "(" + std::to_string(i) + ")";
}

Element Sprite(std::string name, int left, int top, int picture, bool visible = true) {
    Element e = MakeElement(std::move(name), ElementKind::Sprite, left, top, 480, 480);
    e.Picture = picture;
    e.Visible = visible;
    return e;
}

// The heads-up labels: all Times New Roman, transparent unless they are messages.
struct LabelRow {
    const char* name;
    const char* caption;
    int left, top, width, height;
    Color color;
    double points;
    bool bold, italic;
    Align align;
    bool visible;
};

constexpr Color kCaption{192, 192, 255};
constexpr Color kValue{224, 224, 224};
constexpr Color kWarm{255, 224, 192};
constexpr Color kGreen{128, 255, 128};

// name, caption, left, top, width, height, colour, points, bold, italic, alignment, visible
const LabelRow kLabels[] = {
    {"LScore", "Score 1-UP: ", 120, 0, 1335, 255, kCaption, 11.25, true, false, Align::Left, true},
    {"ScoreLbl", "0", 120, 240, 975, 255, kValue, 11.25, true, false, Align::Left, true},
    {"LTopScore", "Hi Score:", 1680, 0, 1095, 255, kCaption, 11.25, true, false, Align::Left, true},
    {"TopScoreLbl", "0", 1680, 240, 855, 255, kValue, 11.25, true, false, Align::Left, true},
    {"LZone", "Level", 3120, 0, 615, 255, kCaption, 11.25, true, false, Align::Left, true},
    {"ZoneLbl", "0", 3120, 240, 495, 255, kValue, 11.25, true, false, Align::Left, true},
    {"LLives", "Lives:", 4200, 0, 615, 255, kWarm, 11.25, true, false, Align::Left, true},
    {"LivesLbl", "0", 4200, 240, 495, 255, kGreen, 11.25, true, false, Align::Left, true},
    {"LShields", "Shields", 5280, 0, 1095, 255, kWarm, 11.25, true, false, Align::Left, true},
    {"ShieldsLbl", "0", 5280, 240, 495, 255, kGreen, 11.25, true, false, Align::Left, true},
    {"Label3", "Battery:", 6480, 0, 975, 255, kWarm, 11.25, true, false, Align::Left, true},
    {"WeapLbl", "0", 6480, 240, 495, 255, kGreen, 11.25, true, false, Align::Left, true},
    {"PauseTL",
     "P A U S E D",
     6240,
     600,
     1335,
     255,
     {128, 255, 255},
     9.75,
     true,
     true,
     Align::Center,
     false},
    {"LTerraWatts1",
     "Treasures Collected:",
     600,
     5380,
     1935,
     225,
     {255, 128, 255},
     11.25,
     false,
     false,
     Align::Right,
     true},
    {"ModusLbl",
     "0",
     2640,
     5325,
     375,
     255,
     {192, 255, 255},
     14.25,
     true,
     false,
     Align::Center,
     true},
    {"LTerraWatts2",
     "Out Of:",
     3120,
     5380,
     855,
     255,
     {255, 192, 255},
     11.25,
     false,
     false,
     Align::Right,
     true},
    {"ModNLbl",
     "0",
     4080,
     5325,
     375,
     255,
     {255, 255, 128},
     14.25,
     true,
     false,
     Align::Center,
     true},
    {"Label1",
     "Needed",
     4560,
     5380,
     855,
     255,
     {255, 192, 255},
     11.25,
     false,
     false,
     Align::Left,
     true},
    {"PlayMode",
     "Mode",
     5640,
     5385,
     1455,
     255,
     {0, 255, 255},
     9.75,
     false,
     true,
     Align::Center,
     true},
};

// The three messages: opaque, hidden, narrow at design; widened and placed when shown.
struct MessageRow {
    const char* name;
    const char* caption;
    int left, width, height;
    Color color, back;
    bool border;
    double points;
    bool italic;
};
const MessageRow kMessages[] = {
    {"Gover", "GAME  OVER", 600, 375, 750, {255, 0, 0}, {0, 0, 192}, false, 27.75, true},
    {"NextLbl",
     "All Treasures Collected!",
     1000,
     375,
     735,
     {0, 0, 0},
     {128, 255, 128},
     true,
     27.75,
     false},
    {"YouWin",
     "Mission Complete!",
     1560,
     255,
     735,
     {192, 0, 192},
     {255, 255, 128},
     true,
     26.25,
     false},
};

Element MakeLabel(const LabelRow& row) {
    Element e = MakeElement(row.name, ElementKind::Label, row.left, row.top, row.width, row.height);
    e.Caption = row.caption;
    e.ForeColor = row.color;
    e.TextFont = Font{FontFace::Serif, row.points, row.bold, row.italic, false};
    e.Alignment = row.align;
    e.Visible = row.visible;
    return e;
}

Element MakeMessage(const MessageRow& row) {
    Element e = MakeElement(row.name, ElementKind::Label, row.left, 2280, row.width, row.height);
    e.Caption = row.caption;
    e.ForeColor = row.color;
    e.BackColor = row.back;
    e.Opaque = true;
    e.Border = row.border;
    e.TextFont = Font{FontFace::Serif, row.points, true, row.italic, false};
    e.Alignment = Align::Center;
    e.Visible = false;
    return e;
}

const LabelRow& LabelNamed(const std::string& name) {
    for (const auto& row : kLabels)
        if (name == row.name) return row;
    return kLabels[0];  // unreachable: the stacking list names only labels of the table
}

}  // namespace

Element TreasureShape(int left, int top) {
    Element e = MakeElement("TWatt", ElementKind::Shape, left, top, 195, 195);
    e.Form = ShapeForm::Rectangle;
    e.Filled = true;
    e.FillColor = Color{0, 255, 0};
    e.BorderColor = Color{128, 255, 128};
    e.BorderWidth = 2;
    e.HatchPattern = Hatch::DownwardDiagonal;
    e.HatchColor = Color{0, 192, 0};
    return e;
}

void PlayFieldDesign(Screen& s) {
    s = Screen{};
    s.Name = "PlayFld";
    s.ClientWidth = 7470;
    s.ClientHeight = 5640;
    s.Picture = pictures::OpenWater;
    s.BackColor = Color{0, 0, 0};

    auto& v = s.Elements;
    auto label = [&](const char* name) { v.push_back(MakeLabel(LabelNamed(name))); };
    auto message = [&](int i) { v.push_back(MakeMessage(kMessages[i])); };
    auto mine = [&](int i) {
        v.push_back(Sprite(Indexed("Aster1", i), 120, 3840 - 240 * i, pictures::Mine));
    };
    auto spread = [&](int i) {
        v.push_back(Sprite(Indexed("EMissl", i), 120, 4680 + 240 * i, pictures::HunterTorpedo));
    };

    // Back to front: the sub lies beneath everything, the play mode label on top.
    v.push_back(Sprite("Ship", 3600, 2400, pictures::SubAtRest));
    label("LScore");
    label("LTopScore");
    v.push_back(Sprite("EShip", 1800, 4920, pictures::Hunter));
    label("LLives");
    label("LTerraWatts1");
    label("LTerraWatts2");
    label("LZone");
    for (int i = 0; i <= 9; ++i) mine(i);

    v.push_back(TreasureShape(240, 4440));

    spread(0);

    Element shield;
    shield.Name = "PShield";
    shield.Kind = ElementKind::Shape;
    shield.Form = ShapeForm::Circle;
    shield.Left = 720;
    shield.Top = 4200;
    shield.Width = 495;
    shield.Height = 495;
    shield.Filled = false;
    shield.BorderColor = Color{128, 64, 0};
    shield.BorderWidth = 4;
    shield.HatchPattern = Hatch::DiagonalCross;
    shield.HatchColor = Color{192, 64, 0};
    v.push_back(shield);

    label("LShields");
    label("ScoreLbl");
    label("TopScoreLbl");
    label("ZoneLbl");
    label("LivesLbl");
    label("ShieldsLbl");
    label("ModusLbl");
    for (int i = 10; i <= 12; ++i) mine(i);
    spread(1);
    spread(2);
    message(0);  // Gover
    label("PauseTL");
    label("ModNLbl");
    message(1);  // NextLbl
    message(2);  // YouWin
    v.push_back(Sprite("PF1WB", 3120, 2400, pictures::PlayerTorpedo));
    v.push_back(Sprite("PF2EB", 4080, 2400, pictures::PlayerTorpedo));
    v.push_back(Sprite("PF3NB", 3600, 1920, pictures::PlayerTorpedo));
    v.push_back(Sprite("PF4SB", 3600, 2880, pictures::PlayerTorpedo));
    for (int i = 0; i <= 12; ++i)
        v.push_back(
            Sprite(Indexed("Aster2", i), 480, 3840 - 240 * i, pictures::ExplodingMine, false));
    label("Label3");
    label("WeapLbl");
    spread(3);
    label("Label1");
    label("PlayMode");
}

void PlayFld_Form_Load(Game& game) {
    auto& s = game.state;
    auto& pf = game.playFld;

    // 1. The play field's own key repeat (the results are not looked at).
    SetKeyBoardDelay(game, 0);
    SetKeyBoardSpeed(game, 31);

    // 2-3. Placement; the check box as it stood before the settings were read.
    PlaceScreen(game.platform, pf, game.Options().Check5().Value == 1);

    // 4. The messages are hidden.
    pf.Gover().Visible = false;
    pf.PauseTL().Visible = false;
    pf.NextLbl().Visible = false;
    pf.YouWin().Visible = false;

    // 5-6. A new game's score and level; the best score stays.
    s.Score = 0;
    pf.ScoreLbl().Caption = Decimal(s.Score);
    pf.TopScoreLbl().Caption = Decimal(s.TopScore);
    s.Level = 1;
    pf.ZoneLbl().Caption = Decimal(s.Level);

    // 7-8. The settings, read silently; now the stored placement setting counts.
    LoadInVariables(game, 0);
    if (game.Options().Check5().Value == 1) pf.Top = 0;

    // 9-11.
    s.TreasuresGot = 0;
    pf.ModusLbl().Caption = Decimal(s.TreasuresGot);
    PrepNewLevel(game);
    InitJoystick(game, 0);
}

}  // namespace drownlight
