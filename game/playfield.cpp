// The play field's design state and its load.
#include "game/playfield.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/game.hpp"
#include "game/levels.hpp"
#include "game/palette.hpp"
#include "input/joystick.hpp"
#include "input/keys.hpp"
#include "platform/timing.hpp"

namespace drownlight {

using namespace palette;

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

// The heads-up labels: all Times New Roman, transparent.
Element MakeLabel(const char* name, const char* caption, int left, int top, int width, int height,
                  Color color, double points, bool bold, bool italic, Align align, bool visible) {
    Element e = MakeElement(name, ElementKind::Label, left, top, width, height);
    e.Caption = caption;
    e.ForeColor = color;
    e.TextFont = Font{FontFace::Serif, points, bold, italic, false};
    e.Alignment = align;
    e.Visible = visible;
    return e;
}

// The three messages: opaque, hidden, narrow at design; widened and placed when shown.
Element MakeMessage(const char* name, const char* caption, int left, int width, int height,
                    Color color, Color back, bool border, double points, bool italic) {
    Element e = MakeElement(name, ElementKind::Label, left, 2280, width, height);
    e.Caption = caption;
    e.ForeColor = color;
    e.BackColor = back;
    e.Opaque = true;
    e.Border = border;
    e.TextFont = Font{FontFace::Serif, points, true, italic, false};
    e.Alignment = Align::Center;
    e.Visible = false;
    return e;
}

// A shape's maker names the element itself: it must give the name of its row.
void NamedAs(const Element& e, const char* name) {
    if (e.Name == name) return;
    std::fprintf(stderr, "drownlight: the play field's row %s makes an element named %s\n", name,
                 e.Name.c_str());
    std::abort();
}

// The shield: a hatched ring around the sub.
Element ShieldShape() {
    Element shield;
    shield.Name = "PShield";
    shield.Kind = ElementKind::Shape;
    shield.Form = ShapeForm::Circle;
    shield.Left = 720;
    shield.Top = 4200;
    shield.Width = 495;
    shield.Height = 495;
    shield.Filled = false;
    shield.BorderColor = kBrown;
    shield.BorderWidth = 4;
    shield.HatchPattern = Hatch::DiagonalCross;
    shield.HatchColor = kRust;
    return shield;
}

}  // namespace

Element TreasureShape(int left, int top) {
    Element e = MakeElement("TWatt", ElementKind::Shape, left, top, 195, 195);
    e.Form = ShapeForm::Rectangle;
    e.Filled = true;
    e.FillColor = kBrightGreen;
    e.BorderColor = kMint;
    e.BorderWidth = 2;
    e.HatchPattern = Hatch::DownwardDiagonal;
    e.HatchColor = kMidGreen;
    return e;
}

void PlayFieldDesign(Screen& s) {
    s = Screen{};
    s.Name = "PlayFld";
    s.ClientWidth = 7470;
    s.ClientHeight = 5640;
    s.Picture = pictures::OpenWater;
    s.BackColor = kBlack;

    // Every row of the list, in its order: the index of an element is its row's place.
    auto& v = s.Elements;
    // clang-format off
#define SPRITE(name, left, top, picture) v.push_back(Sprite(#name, left, top, pictures::picture));
#define SPRITES(name, first, last, left, top, step, picture, visible)                           \
    for (int i = first; i <= last; ++i)                                                          \
        v.push_back(Sprite(Indexed(#name, i), left, top + (step) * i, pictures::picture, visible));
#define LABEL(name, place, caption, left, top, width, height, color, points, bold, italic, align, visible) \
    v.push_back(MakeLabel(#name, caption, left, top, width, height, color, points, bold, italic, Align::align, visible));
#define MESSAGE(name, place, caption, left, width, height, color, back, border, points, italic) \
    v.push_back(MakeMessage(#name, caption, left, width, height, color, back, border, points, italic));
#define SHAPE(name, make) v.push_back(make); NamedAs(v.back(), #name);
    DROWNLIGHT_PLAYFLD_ELEMENTS(SPRITE, SPRITES, LABEL, MESSAGE, SHAPE)
#undef SPRITE
#undef SPRITES
#undef LABEL
#undef MESSAGE
#undef SHAPE
    // clang-format on
}

void PlayFld_Form_Load(Game& game) {
    auto& s = game.state;
    auto& pf = game.playFld;

    // The play field's own key repeat: the shortest delay, the fastest rate (the results are
    // not looked at).
    SetKeyBoardDelay(game.platform, game.keyRepeat, 0);
    SetKeyBoardSpeed(game.platform, game.keyRepeat, 31);

    // Placement, with the placement option as it stood before the settings were read.
    // Quirk: placement reads the placement option before the settings.
    PlaceScreen(game.platform, pf, AtDesktopTop(game));

    // The messages are hidden.
    pf.Gover().Visible = false;
    pf.PauseTL().Visible = false;
    pf.NextLbl().Visible = false;
    pf.YouWin().Visible = false;

    // A new game's score and level; the best score stays.
    s.Score = 0;
    pf.ScoreLbl().Caption = Decimal(s.Score);
    pf.TopScoreLbl().Caption = Decimal(s.TopScore);
    s.Level = 1;
    pf.ZoneLbl().Caption = Decimal(s.Level);

    // The settings, read silently; now the stored placement setting counts.
    LoadInVariables(game, 0);
    if (AtDesktopTop(game)) pf.Top = 0;

    // No treasure yet; level 1 is set up and the joystick opened.
    s.TreasuresGot = 0;
    pf.ModusLbl().Caption = Decimal(s.TreasuresGot);
    PrepNewLevel(game);
    InitJoystick(game.platform, game.joystick, 0);
}

}  // namespace drownlight
