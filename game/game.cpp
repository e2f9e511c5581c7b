#include "game/game.hpp"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "game/playfield.hpp"
#include "screens/options.hpp"
#include "screens/title.hpp"

namespace drownlight {

int ElementIndex(const Screen& design, const std::string& name) {
    for (std::size_t i = 0; i < design.Elements.size(); ++i)
        if (design.Elements[i].Name == name) return static_cast<int>(i);
    std::fprintf(stderr, "drownlight: screen %s has no element %s\n", design.Name.c_str(),
                 name.c_str());
    std::abort();
}

namespace {
std::string Indexed(const char* name, int i) {
    return std::string(name) + "(" + std::to_string(i) + ")";
}
}  // namespace

PlayFieldIds::PlayFieldIds(const Screen& d) {
    auto at = [&](const std::string& name) { return ElementIndex(d, name); };
    Ship = at("Ship");
    EShip = at("EShip");
    PF1WB = at("PF1WB");
    PF2EB = at("PF2EB");
    PF3NB = at("PF3NB");
    PF4SB = at("PF4SB");
    PShield = at("PShield");
    TWatt = at("TWatt");
    for (int i = 0; i < 13; ++i) {
        Aster1[i] = at(Indexed("Aster1", i));
        Aster2[i] = at(Indexed("Aster2", i));
    }
    for (int i = 0; i < 4; ++i) EMissl[i] = at(Indexed("EMissl", i));
    LScore = at("LScore");
    ScoreLbl = at("ScoreLbl");
    LTopScore = at("LTopScore");
    TopScoreLbl = at("TopScoreLbl");
    LZone = at("LZone");
    ZoneLbl = at("ZoneLbl");
    LLives = at("LLives");
    LivesLbl = at("LivesLbl");
    LShields = at("LShields");
    ShieldsLbl = at("ShieldsLbl");
    Label3 = at("Label3");
    WeapLbl = at("WeapLbl");
    PauseTL = at("PauseTL");
    LTerraWatts1 = at("LTerraWatts1");
    ModusLbl = at("ModusLbl");
    LTerraWatts2 = at("LTerraWatts2");
    ModNLbl = at("ModNLbl");
    Label1 = at("Label1");
    PlayMode = at("PlayMode");
    Gover = at("Gover");
    NextLbl = at("NextLbl");
    YouWin = at("YouWin");
}

OptionsIds::OptionsIds(const Screen& d) {
    auto at = [&](const std::string& name) { return ElementIndex(d, name); };
    DefSpeed = at("DefSpeed");
    Frame2 = at("Frame2");
    Frame3 = at("Frame3");
    Slow2 = at("Slow2");
    Slow3 = at("Slow3");
    Check1 = at("Check1");
    Hyperspc = at("Hyperspc");
    Check3 = at("Check3");
    Check4 = at("Check4");
    Check5 = at("Check5");
    OKBtn = at("OKBtn");
    GReady = at("GReady");
}

TitleIds::TitleIds(const Screen& d) {
    Begin = ElementIndex(d, "Begin");
    Quit = ElementIndex(d, "Quit");
}

Game::Game(Platform& p) : platform(p) {}

namespace {
// Puts a screen in its design state. The first load makes its elements; a reload writes the
// design values into the same elements, so that a reference to an element stays good for the
// life of the screen object, across any unload and reload a pump may bring.
void RestoreDesign(Screen& screen, void (*design)(Screen&)) {
    Screen fresh;
    design(fresh);
    if (screen.Elements.size() == fresh.Elements.size()) {
        for (std::size_t i = 0; i < fresh.Elements.size(); ++i)
            screen.Elements[i] = std::move(fresh.Elements[i]);
        fresh.Elements = std::move(screen.Elements);  // the same storage, handed back below
    }
    screen = std::move(fresh);
}

// Loading a screen: design state, a hidden window, then its load handler. The screen counts as
// loaded before the handler runs, so the handler's own uses of it do not load it again.
template <typename S>
S& Load(Game& game, S& screen, void (*design)(Screen&), void (*formLoad)(Game&)) {
    if (!screen.Loaded) {
        RestoreDesign(screen, design);
        screen.Loaded = true;
        screen.Visible = false;
        screen.TimerInterval = 0;
        game.platform.ScreenLoaded(screen);
        formLoad(game);
    }
    return screen;
}
}  // namespace

PlayField& Game::PlayFld() {
    return Load(*this, playFld, PlayFieldDesign, PlayFld_Form_Load);
}
OptionsScreen& Game::Options() {
    return Load(*this, options, OptionsDesign, Options_Form_Load);
}
TitleScreen& Game::UnivTS() {
    return Load(*this, univTS, TitleDesign, UnivTS_Form_Load);
}

void Game::Show(Screen& screen) {
    if (&screen == &playFld) PlayFld();
    if (&screen == &options) Options();
    if (&screen == &univTS) UnivTS();
    screen.Visible = true;
}

void Game::Hide(Screen& screen) {
    screen.Visible = false;
}

void Game::Unload(Screen& screen) {
    if (!screen.Loaded) return;
    platform.ScreenUnloaded(screen);
    screen.Loaded = false;
    screen.Visible = false;
    screen.TimerInterval = 0;
    // The elements stay where they are, unseen: nothing reads an unloaded screen's elements
    // without loading it first, and the next load puts them back in their design state.
}

void Game::SetValue(Element& checkBox, int value) {
    if (checkBox.Value == value) return;
    checkBox.Value = value;
    if (checkBox.Click) checkBox.Click(*this);
}

void ClickCheckBox(Game& game, Element& checkBox) {
    checkBox.Value = checkBox.Value == 0 ? 1 : 0;
    if (checkBox.Click) checkBox.Click(game);
}

std::string Decimal(long long value) {
    return std::to_string(value);
}

}  // namespace drownlight
