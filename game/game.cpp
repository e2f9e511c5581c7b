#include "game/game.hpp"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "game/playfield.hpp"

namespace drownlight {

int ElementIndex(const Screen& design, const std::string& name) {
    int found = -1;
    for (std::size_t i = 0; i < design.Elements.size(); ++i) {
        if (design.Elements[i].Name != name) continue;
        if (found >= 0) {
            std::fprintf(stderr, "drownlight: screen %s has two elements named %s\n",
                         design.Name.c_str(), name.c_str());
            std::abort();
        }
        found = static_cast<int>(i);
    }
    if (found >= 0) return found;
    std::fprintf(stderr, "drownlight: screen %s has no element %s\n", design.Name.c_str(),
                 name.c_str());
    std::abort();
}

Game::Game(Platform& p) : platform(p) {}

namespace {
// Puts a screen in its design state. The first load makes its elements; a reload writes the
// design values into the same elements, so that a reference to an element stays good for the
// life of the screen object, across any unload and reload a pump may bring.
void RestoreDesign(Screen& screen, void (*design)(Screen&)) {
    Screen fresh;
    design(fresh);
    // Every name once, checked at the first load: drownlight-sim and the accessors find an
    // element by its name.
    if (screen.Elements.empty())
        for (const Element& e : fresh.Elements) ElementIndex(fresh, e.Name);
    if (screen.Elements.size() == fresh.Elements.size()) {
        for (std::size_t i = 0; i < fresh.Elements.size(); ++i)
            screen.Elements[i] = std::move(fresh.Elements[i]);
        fresh.Elements = std::move(screen.Elements);  // the same storage, handed back below
    }
    screen = std::move(fresh);
}

}  // namespace

void LoadScreen(Game& game, Screen& screen, void (*design)(Screen&), void (*formLoad)(Game&)) {
    if (screen.Loaded) return;
    RestoreDesign(screen, design);
    screen.Loaded = true;
    screen.Visible = false;
    screen.TimerInterval = 0;
    game.platform.ScreenLoaded(screen);
    formLoad(game);
}

PlayField& Game::PlayFld() {
    LoadScreen(*this, playFld, PlayFieldDesign, PlayFld_Form_Load);
    return playFld;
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

bool CheatMode(Game& game) {
    return game.Options().Check1().Value > 0;
}
bool TransportMode(Game& game) {
    return game.Options().Hyperspc().Value > 0;
}
bool FiringStopsSub(Game& game) {
    return game.Options().Check3().Value > 0;
}
bool LongCoasting(Game& game) {
    return Checked(game.Options().Check4());
}
bool AtDesktopTop(Game& game) {
    return Checked(game.Options().Check5());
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
