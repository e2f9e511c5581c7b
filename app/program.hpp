// The program: routes the window layer's events to the screens' handlers and starts at the title
// screen. Shared by the desktop program and drownlight-sim.
#pragma once

#include "game/game.hpp"
#include "platform/platform.hpp"

namespace drownlight {

class Program : public EventSink {
  public:
    explicit Program(Platform& platform);

    Game game;

    // The program starts: the title screen loads (and with it the play field and the options
    // screen, hidden) and shows.
    void Start();
    bool Finished() const { return game.ended; }
    // Timer1's interval as the loop sees it: 0 while stopped or while the play field is
    // unloaded.
    int TimerInterval() const;
    void Tick();

    void OnKeyDown(int virtualKey) override;
    void OnClick(Screen& screen, int index) override;
    // Ends the program as the exit button does, without writing the settings. Asked while a
    // handler runs (from one of its event pumps), it waits until that handler has returned, so
    // no handler goes on over unloaded screens.
    void OnCloseRequest() override;
    // A running game pauses, through the key handler as if Pause were pressed, so that it is an
    // ordinary pause to the game; coming back leaves it paused. A game that is paused, over or
    // not showing is left alone.
    void OnFocusLost() override;

  private:
    // Runs a handler; a close asked for meanwhile takes effect when the outermost one returns.
    template <typename F>
    void Handle(F&& handler);
    int handlerDepth_ = 0;
    bool closeRequested_ = false;
};

}  // namespace drownlight
