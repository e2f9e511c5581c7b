// Keyboard and game-pad access to the screens that are not the play field (the title and the
// options), as a desktop dialog has always had it: a focus that moves among the screen's buttons
// and check boxes, Space to press or tick the focused one, Enter for the default button and Escape
// for the cancel button. What a command presses is handed on as the click a mouse makes on the
// same element, so the game, its recordings and drownlight-sim see nothing new.
//
// The focus is shown (the element's Focused look: a dotted frame around its caption) only once the
// keyboard or the pad has been used on the screen since it was shown, so a mouse player sees the
// screens as they always were; the mouse hides it again. The same for every window layer: each
// feeds it its keys (as virtual-key codes) and its pad (MenuPad).
#pragma once

#include <map>
#include <optional>

#include "platform/screen.hpp"

namespace drownlight {

enum class MenuCommand {
    Next,      // Tab, Down and Right arrows; the pad down or right
    Previous,  // Shift+Tab, Up and Left arrows; the pad up or left
    Press,     // Space; the pad's A: presses the focused button, ticks the focused check box
    Accept,    // Enter; the pad's Start: the focused button, else the default button
    Cancel,    // Escape; the pad's B and Back: the cancel button
};

// The command of a key (a virtual-key code, with Shift held or not), or none.
std::optional<MenuCommand> MenuCommandOfKey(int virtualKey, bool shift);
// Whether a held key's repeats repeat its command: moves do, presses do not (a key held from
// the screen before must not press anything on the next).
bool RepeatsWhenHeld(MenuCommand command);

class MenuFocus {
  public:
    // A command on a shown screen: moves the focus, or names the element the command clicks (-1
    // when it clicks none). Every command shows the focus.
    int Take(Screen& screen, MenuCommand command);
    // The left mouse button went down on the screen, on element `index` (-1: on none of its
    // buttons and check boxes). A control so pressed takes the focus, as in a dialog, and the
    // focus is hidden until the keyboard or the pad is used again.
    void PointerDown(Screen& screen, int index);
    // The screen went out of sight (hidden or unloaded): when it shows again, its focus starts
    // afresh, hidden, on its default button (or its first control).
    void Forget(Screen& screen);
    // The focused control, shown or not (-1 when the screen has none).
    int Focused(const Screen& screen) const;

  private:
    // The screen's focused control, placed where it starts when it is not on a shown control.
    int& FocusOn(const Screen& screen);
    std::map<const Screen*, int> focus_;
};

}  // namespace drownlight
