/*
 * Routes the window layer's events into the game's handlers through Handle. Handle counts nested
 * handler calls, so a close asked for while one runs waits for the outermost to return, then quits
 * unless the game has already ended. Ticks run only while the play field is loaded with a nonzero
 * interval. Keys go only to a loaded play field. Clicks are checked against the screen's elements
 * and sent by element kind.
 */
#include "app/program.hpp"

#include "game/keydown.hpp"
#include "game/tick.hpp"
#include "input/keys.hpp"
#include "screens/title.hpp"

namespace drownlight {

Program::Program(Platform& platform) : game(platform) {
    platform.SetSink(this);
}

template <typename F>
void Program::Handle(F&& handler) {
    // Once the game has ended no handler runs, and a close still waiting is dropped with it.
    if (game.ended) return;  // nothing runs after the end
    ++handlerDepth_;
    handler();
    --handlerDepth_;
    if (handlerDepth_ == 0 && closeRequested_) {
        closeRequested_ = false;
        if (!game.ended) Quit_Click(game);
    }
}

void Program::Start() {
    // A second start does nothing: the title screen is already there.
    Handle([this] { game.Show(game.UnivTS()); });
}

int Program::TimerInterval() const {
    return game.playFld.Loaded ? game.playFld.TimerInterval : 0;
}

void Program::Tick() {
    if (TimerInterval() != 0) Handle([this] { Timer1_Timer(game); });
}

void Program::OnKeyDown(int virtualKey) {
    // Keys belong to the play field; while it is unloaded there is no one to take them.
    if (!game.playFld.Loaded) return;
    Handle([&] { Form_KeyDown(game, static_cast<std::int16_t>(virtualKey), 0); });
}

void Program::OnClick(Screen& screen, int index) {
    if (!screen.Loaded || index < 0 || index >= static_cast<int>(screen.Elements.size())) return;
    Element& element = screen.at(index);
    if (element.Kind == ElementKind::CheckBox) {
        Handle([&] { ClickCheckBox(game, element); });
    } else if (element.Kind == ElementKind::Button && element.Click) {
        // The handler is copied out before it runs, so the call no longer reads through `element`
        // once it starts.
        const ClickHandler click = element.Click;
        Handle([&] { click(game); });
    }
}

void Program::OnFocusLost() {
    const PlayField& pf = game.playFld;
    // The pause goes through OnKeyDown, and so through Handle, like a pressed key.
    if (pf.Loaded && pf.Visible && game.state.GameOver == False && game.state.PauseToggle == 0)
        OnKeyDown(keys::Pause);
}

void Program::OnCloseRequest() {
    if (handlerDepth_ > 0) {
        closeRequested_ = true;
        return;
    }
    if (!game.ended) Quit_Click(game);
}

}  // namespace drownlight
