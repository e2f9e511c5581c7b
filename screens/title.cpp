// Not built yet: filled in by its own piece of work.
#include "screens/title.hpp"

#include "game/game.hpp"

namespace drownlight {

void TitleDesign(Screen& s) {
    s = Screen{};
    s.Name = "UnivTS";
    s.ClientWidth = 6015;
    s.ClientHeight = 6420;
    for (const char* name : {"Begin", "Quit"}) {
        Element e;
        e.Name = name;
        e.Kind = ElementKind::Button;
        s.Elements.push_back(e);
    }
}

void UnivTS_Form_Load(Game&) {}
void Begin_Click(Game&) {}
void Quit_Click(Game& game) {
    game.ended = true;
}

}  // namespace drownlight
