// Not built yet: filled in by its own piece of work.
#include "screens/options.hpp"

#include "game/game.hpp"

namespace drownlight {

void OptionsDesign(Screen& s) {
    s = Screen{};
    s.Name = "Options";
    s.ClientWidth = 7395;
    s.ClientHeight = 6495;
    for (const char* name : {"DefSpeed", "Frame2", "Frame3", "Slow2", "Slow3", "Check1", "Hyperspc",
                             "Check3", "Check4", "Check5"}) {
        Element e;
        e.Name = name;
        e.Kind = ElementKind::CheckBox;
        s.Elements.push_back(e);
    }
    Element ok;
    ok.Name = "OKBtn";
    ok.Kind = ElementKind::Button;
    s.Elements.push_back(ok);
    Element ready;
    ready.Name = "GReady";
    ready.Kind = ElementKind::Label;
    ready.Visible = false;
    ready.Width = 2355;
    s.Elements.push_back(ready);
}

void Options_Form_Load(Game&) {}
void DefSpeed_Click(Game&) {}
void Frame2_Click(Game&) {}
void Frame3_Click(Game&) {}
void Slow2_Click(Game&) {}
void Slow3_Click(Game&) {}
void FalseEm(Game&) {}
void OKBtn_Click(Game&) {}

}  // namespace drownlight
