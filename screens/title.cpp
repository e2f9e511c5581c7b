// The title screen: the title picture, a legend of the game's pieces, Start and exit. Loading it
// brings the play field and the options screen into memory, reads the settings and plays the
// title tune.
#include "screens/title.hpp"

#include "game/game.hpp"
#include "game/palette.hpp"
#include "game/playfield.hpp"
#include "platform/timing.hpp"
#include "screens/settings.hpp"
#include "sound/wave.hpp"

namespace drownlight {

using namespace palette;

namespace {

// A layer of the title screen, back to front. Sprites and pictures use `picture`; labels use the
// text fields; the two buttons come last, in front of everything.
struct TitleRow {
    const char* name;
    ElementKind kind;
    int left, top, width, height;
    int picture;
    const char* caption;
    Color color;
    double points;
    bool italic, underline;
    Align align;
};

constexpr Align L = Align::Left;
constexpr Align C = Align::Center;
constexpr ElementKind Spr = ElementKind::Sprite;
constexpr ElementKind Pic = ElementKind::Picture;
constexpr ElementKind Lbl = ElementKind::Label;

// name, kind, left, top, width, height, picture, caption, colour, points, italic, underline,
// alignment. TWatt and the buttons are added where their places come.
// clang-format off
const TitleRow kBackLayers[] = {
    {"Image6", Pic, 0, 4915, 7500, 5625, pictures::Wreck, "", {}, 0, false, false, L},
    // The title art spans the whole client width (6015 twips, 401 game pixels), one pixel more
    // than its 400: a 6000-twip box left a seam of the background down the right edge.
    {"TitscBk", Pic, 0, 0, 6015, 4200, pictures::TitleArt, "", {}, 0, false, false, L},
    {"Image1", Spr, 360, 5400, 480, 480, pictures::SubAtRest, "", {}, 0, false, false, L},
    {"Label1(0)", Lbl, 0, 4983, 1215, 255, 0, "Your Sub", kWhite, 12, false, true, C},
    {"Image2", Spr, 2160, 5880, 480, 480, pictures::Hunter, "", {}, 0, false, false, L},
    {"Label1(1)", Lbl, 1320, 4983, 1575, 255, 0, "Enemy Hunter", kWhite, 12, false, false, C},
    {"Image3(0)", Spr, 2160, 5280, 480, 480, pictures::HunterTorpedo, "", {}, 0, false, false, L},
    {"Image4", Spr, 360, 5880, 480, 480, pictures::PlayerTorpedo, "", {}, 0, false, false, L},
    {"Label1(2)", Lbl, 3480, 4983, 735, 255, 0, "Mine", kWhite, 12, false, false, C},
    {"Image5", Spr, 3600, 5640, 480, 480, pictures::Mine, "", {}, 0, false, false, L},
};
const TitleRow kFrontLayers[] = {
    {"Label1(3)", Lbl, 4800, 4983, 1095, 255, 0, "Treasure", kWhite, 12, false, false, C},
    {"Label1(4)", Lbl, 3120, 5280, 1575, 255, 0, "Shoot Or Avoid", kYellow, 9.75, false, false, C},
    {"Label1(5)", Lbl, 4920, 5280, 735, 255, 0, "Collect", kMint, 9.75, false, false, C},
    {"Label1(6)", Lbl, 1440, 5280, 735, 255, 0, "Avoid", kPeach, 9.75, false, false, L},
    {"Image3(1)", Spr, 1920, 5520, 480, 480, pictures::HunterTorpedo, "", {}, 0, false, false, L},
    // The pink copy of "INSERT COIN", a little up and right, shows as the edge of the red one.
    {"Label1(7)", Lbl, 2329, 4653, 1575, 255, 0, "INSERT COIN", kPaleOrchid, 9.75, true, false, C},
    {"Label1(8)", Lbl, 5520, 4440, 375, 255, 0, "Exit", kMidGrey, 8.25, false, false, C},
    {"Label1(9)", Lbl, 2325, 4672, 1575, 255, 0, "INSERT COIN", kRed, 9.75, true, false, C},
    {"Label1(10)", Lbl, 510, 3889, 4455, 255, 0, "Version 1.0  -  a Drownlight crew production", kPeach, 9.75, false, false, L},
};
// clang-format on

Element Layer(const TitleRow& row) {
    Element e = MakeElement(row.name, row.kind, row.left, row.top, row.width, row.height);
    e.Picture = row.picture;
    e.Stretch = row.picture == pictures::TitleArt;
    if (row.kind == ElementKind::Label) {
        e.Caption = row.caption;
        e.ForeColor = row.color;
        e.TextFont = Font{FontFace::Sans, row.points, false, row.italic, row.underline};
        e.Alignment = row.align;
    }
    return e;
}

// A button; `coin` shows the coin pointer while the mouse is over it.
Element Button(const char* name, const char* caption, int left, int top, int width, int height,
               ClickHandler click, bool coin, ButtonRole role) {
    Element e = MakeElement(name, ElementKind::Button, left, top, width, height);
    e.Caption = caption;
    e.TextFont = Font{FontFace::Serif, 9.75, false, false, false};
    e.Click = click;
    e.PointerOver = coin;
    e.Role = role;
    return e;
}

}  // namespace

void TitleDesign(Screen& s) {
    s = Screen{};
    s.Name = "UnivTS";
    s.ClientWidth = 6015;
    s.ClientHeight = 6420;
    s.Picture = pictures::Sponges;
    s.BackColor = kDarkRed;

    for (const TitleRow& row : kBackLayers) s.Elements.push_back(Layer(row));
    s.Elements.push_back(TreasureShape(5250, 5760));
    for (const TitleRow& row : kFrontLayers) s.Elements.push_back(Layer(row));

        // clang-format off
#define BUTTON(name, caption, left, top, width, height, click, coin, role) \
    s.Elements.push_back(                                                  \
        Button(#name, caption, left, top, width, height, click, coin, ButtonRole::role));
    DROWNLIGHT_TITLE_ELEMENTS(BUTTON)
#undef BUTTON
    // clang-format on
}

TitleScreen& Game::UnivTS() {
    LoadScreen(*this, univTS, TitleDesign, UnivTS_Form_Load);
    return univTS;
}

void UnivTS_Form_Load(Game& game) {
    // The game waits. Reaching the timer loads the play field, hidden, and with it the
    // options screen; the play field's load reads the settings silently into the check boxes.
    game.state.GameOver = True;
    game.PlayFld().TimerInterval = 0;

    // The stored placement setting already counts at the first start.
    PlaceScreen(game.platform, game.univTS, AtDesktopTop(game));

    // Read again, this time telling the player when the file cannot be read.
    LoadInVariables(game, 1);

    // The tune plays on while the player looks at the screen.
    PlayWave(game.platform, game.wave, sounds::TitleTune, "SOUND", kPlayInBackground);
}

void Begin_Click(Game& game) {
    game.Unload(game.univTS);
    game.Show(game.Options());
    if (AtDesktopTop(game)) game.options.Top = 0;
}

void Quit_Click(Game& game) {
    // Stop the timer without bringing back a play field that is not there.
    if (game.playFld.Loaded) game.playFld.TimerInterval = 0;
    game.Unload(game.univTS);
    game.Unload(game.options);
    game.Unload(game.playFld);
    game.ended = true;
}

}  // namespace drownlight
