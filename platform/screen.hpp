// A screen: a fixed window with its elements in stacking order, its place on the desktop and its
// size in twips, and whether it is loaded and shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/element.hpp"

namespace drownlight {

struct Screen {
    std::string Name;  // "UnivTS", "Options", "PlayFld"
    int ClientWidth = 0;
    int ClientHeight = 0;
    double Left = 0;  // desktop position, twips
    double Top = 0;
    bool Loaded = false;
    bool Visible = false;
    int Picture = 0;  // background bitmap drawn at the client area's corner, natural size
    Color BackColor{0, 0, 0};
    int TimerInterval = 0;  // Timer1 of the play field; 0 stops it

    // Made at the first load and kept for the screen object's life (a reload writes the design
    // values into them), so a reference to an element never dangles; an unloaded screen's
    // elements count as absent.
    // Back to front: Elements.front() is drawn first, so the last element lies on top. Buttons
    // and check boxes are drawn after everything else whatever their place here.
    std::vector<Element> Elements;

    Element& at(int index) { return Elements[static_cast<std::size_t>(index)]; }
    const Element& at(int index) const { return Elements[static_cast<std::size_t>(index)]; }

    // The element of that name, or nullptr. A linear search: for scenarios and tests, not the
    // tick.
    Element* find(std::string_view name);
    const Element* find(std::string_view name) const;

    // Outer size in twips. The game's windows have no caption bar of their own in these
    // figures: the placement works from the client size, as the desktop does not tell us the
    // frame a window manager will add.
    int Width() const { return ClientWidth; }
    int Height() const { return ClientHeight; }
};

}  // namespace drownlight
