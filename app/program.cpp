#include "app/program.hpp"

#include "game/tick.hpp"
#include "input/keys.hpp"
#include "screens/title.hpp"

namespace drownlight {

Program::Program(Platform& platform) : game(platform) {
    platform.SetSink(this);
}

void Program::Start() {
    game.Show(game.UnivTS());
}

int Program::TimerInterval() const {
    return game.playFld.Loaded ? game.playFld.TimerInterval : 0;
}

void Program::Tick() {
    if (TimerInterval() != 0) Timer1_Timer(game);
}

void Program::OnKeyDown(int virtualKey) {
    // Keys belong to the play field; while it is unloaded there is no one to take them.
    if (game.playFld.Loaded) Form_KeyDown(game, static_cast<std::int16_t>(virtualKey), 0);
}

void Program::OnClick(Screen& screen, int index) {
    if (!screen.Loaded || index < 0 || index >= static_cast<int>(screen.Elements.size())) return;
    Element& element = screen.at(index);
    if (element.Kind == ElementKind::CheckBox) {
        ClickCheckBox(game, element);
    } else if (element.Kind == ElementKind::Button && element.Click) {
        element.Click(game);
    }
}

void Program::OnCloseRequest() {
    // As the exit button does, without writing the settings.
    Quit_Click(game);
}

}  // namespace drownlight
