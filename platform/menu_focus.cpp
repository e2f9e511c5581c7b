#include "platform/menu_focus.hpp"

namespace drownlight {

namespace {

struct MenuKey {
    int virtualKey;
    MenuCommand command;
    MenuCommand withShift;
};

// clang-format off
constexpr MenuKey kMenuKeys[] = {
    {9,  MenuCommand::Next,     MenuCommand::Previous},  // Tab
    {37, MenuCommand::Previous, MenuCommand::Previous},  // Left
    {38, MenuCommand::Previous, MenuCommand::Previous},  // Up
    {39, MenuCommand::Next,     MenuCommand::Next},      // Right
    {40, MenuCommand::Next,     MenuCommand::Next},      // Down
    {32, MenuCommand::Press,    MenuCommand::Press},     // Space
    {13, MenuCommand::Accept,   MenuCommand::Accept},    // Enter, on the main keys or the keypad
    {27, MenuCommand::Cancel,   MenuCommand::Cancel},    // Escape
};
// clang-format on

bool Focusable(const Element& e) {
    return e.Visible && (e.Kind == ElementKind::Button || e.Kind == ElementKind::CheckBox);
}

int Count(const Screen& screen) {
    return static_cast<int>(screen.Elements.size());
}

// The shown button with that role, or -1.
int ButtonWithRole(const Screen& screen, ButtonRole role) {
    for (int i = 0; i < Count(screen); ++i) {
        const Element& e = screen.at(i);
        if (Focusable(e) && e.Kind == ElementKind::Button && e.Role == role) return i;
    }
    return -1;
}

// The next control after `from` in the order the screen lists them (`step` 1) or the one before
// (`step` -1), round from the last to the first; -1 when the screen has none.
int Step(const Screen& screen, int from, int step) {
    const int n = Count(screen);
    for (int k = 1; k <= n; ++k) {
        const int i = ((from + step * k) % n + n) % n;
        if (Focusable(screen.at(i))) return i;
    }
    return -1;
}

}  // namespace

std::optional<MenuCommand> MenuCommandOfKey(int virtualKey, bool shift) {
    for (const MenuKey& key : kMenuKeys)
        if (key.virtualKey == virtualKey) return shift ? key.withShift : key.command;
    return std::nullopt;
}

bool RepeatsWhenHeld(MenuCommand command) {
    return command == MenuCommand::Next || command == MenuCommand::Previous;
}

namespace {

bool OnControl(const Screen& screen, int index) {
    return index >= 0 && index < Count(screen) && Focusable(screen.at(index));
}

// Where the focus starts: on the default button, else on the first control.
int StartingFocus(const Screen& screen) {
    const int byDefault = ButtonWithRole(screen, ButtonRole::Default);
    return byDefault >= 0 ? byDefault : Step(screen, -1, 1);
}

void Mark(Screen& screen, int index, bool shown) {
    for (int i = 0; i < Count(screen); ++i) screen.at(i).Focused = shown && i == index;
}

}  // namespace

int& MenuFocus::FocusOn(const Screen& screen) {
    int& index = focus_.try_emplace(&screen, -1).first->second;
    if (!OnControl(screen, index)) index = StartingFocus(screen);
    return index;
}

int MenuFocus::Take(Screen& screen, MenuCommand command) {
    int& focus = FocusOn(screen);
    int click = -1;
    switch (command) {
        case MenuCommand::Next:
            focus = Step(screen, focus, 1);
            break;
        case MenuCommand::Previous:
            focus = Step(screen, focus, -1);
            break;
        case MenuCommand::Press:
            click = focus;
            break;
        case MenuCommand::Accept:
            // A focused button is the default for the while, as in a dialog.
            click = focus >= 0 && screen.at(focus).Kind == ElementKind::Button
                        ? focus
                        : ButtonWithRole(screen, ButtonRole::Default);
            break;
        case MenuCommand::Cancel:
            click = ButtonWithRole(screen, ButtonRole::Cancel);
            break;
    }
    Mark(screen, focus, true);
    return click;
}

void MenuFocus::PointerDown(Screen& screen, int index) {
    int& focus = FocusOn(screen);
    if (OnControl(screen, index)) focus = index;
    Mark(screen, focus, false);
}

void MenuFocus::Forget(Screen& screen) {
    focus_.erase(&screen);
    Mark(screen, -1, false);
}

int MenuFocus::Focused(const Screen& screen) const {
    const auto found = focus_.find(&screen);
    return found != focus_.end() && OnControl(screen, found->second) ? found->second
                                                                     : StartingFocus(screen);
}

}  // namespace drownlight
