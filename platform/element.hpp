// The elements a screen is made of: sprites, pictures, labels, shapes, lines, check boxes and
// buttons. Every position and size is in twips; pixels exist only inside a backend.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace drownlight {

struct Game;

struct Color {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

enum class ElementKind { Sprite, Picture, Label, Shape, Line, CheckBox, Button };

enum class FontFace { Serif, Sans };  // Times New Roman; Arial and MS Sans Serif

struct Font {
    FontFace face = FontFace::Sans;
    double points = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const Font&, const Font&) = default;
};

enum class Align { Left, Center, Right };
enum class ShapeForm { Rectangle, Circle, RoundedRectangle };
enum class Hatch { None, DiagonalCross, DownwardDiagonal };
enum class LineStyle { Solid, Dotted };
// What a button is to the keyboard, as in a dialog: Enter presses the screen's default button and
// Escape its cancel button.
enum class ButtonRole { Plain, Default, Cancel };

// Picture numbers of the resources. Icons 1 to 8 and 10 and bitmaps 11 to 15 keep the game's
// own numbers; the pictures that only appear as design pictures get numbers above 100, which the
// game never sees as a sprite's Picture (they count as 0 there).
namespace pictures {
inline constexpr int Emblem = 1;
inline constexpr int SubDown = 2;
inline constexpr int SubLeft = 3;
inline constexpr int SubRight = 4;
inline constexpr int SubAtRest = 5;
inline constexpr int Burst = 6;
inline constexpr int Hunter = 7;
inline constexpr int HunterTorpedo = 8;
inline constexpr int SubUp = 10;
inline constexpr int OpenWater = 11;
inline constexpr int Wreck = 12;
inline constexpr int Reef = 13;
inline constexpr int Sponges = 14;
inline constexpr int Seabed = 15;
inline constexpr int Mine = 101;
inline constexpr int ExplodingMine = 102;
inline constexpr int PlayerTorpedo = 103;
inline constexpr int TitleArt = 104;
inline constexpr int CoinPointer = 105;
inline constexpr int FirstDesignOnly = 100;
}  // namespace pictures

using ClickHandler = void (*)(Game&);

// Everything about an element that shows. The painter draws an element again when any of it
// changes (it compares whole looks), so a new property that changes the picture goes here; one
// that does not (a name, a handler, the pointer) goes in Element.
struct ElementLook {
    ElementKind Kind = ElementKind::Label;
    int Left = 0, Top = 0;      // for a line: its first end
    int Width = 0, Height = 0;  // for a line: unused
    int X2 = 0, Y2 = 0;         // a line's second end
    bool Visible = true;
    int Picture = 0;       // sprites and pictures: resource number (see pictures::)
    bool Stretch = false;  // pictures: stretched into the box rather than at natural size
    std::string Caption;
    int Value = 0;  // check boxes: 0 or 1

    // The fixed look.
    Color ForeColor{0, 0, 0};
    Color BackColor{192, 192, 192};
    bool Opaque = false;  // labels: fill the box with BackColor
    bool Border = false;  // labels: single line border
    Font TextFont;
    Align Alignment = Align::Left;
    bool WordWrap = false;
    ShapeForm Form = ShapeForm::Rectangle;  // shapes
    Color BorderColor{0, 0, 0};             // shapes and lines
    int BorderWidth = 1;                    // pixels, shapes and lines
    LineStyle Style = LineStyle::Solid;     // lines
    bool Filled = false;                    // shapes: opaque fill with FillColor
    Color FillColor{0, 0, 0};
    Hatch HatchPattern = Hatch::None;
    Color HatchColor{0, 0, 0};
    // Buttons and check boxes: the keyboard focus is here and shown (a dotted frame around the
    // caption). Set by the window layer, never by the game.
    bool Focused = false;

    friend bool operator==(const ElementLook&, const ElementLook&) = default;
};

struct Element : ElementLook {
    std::string Name;                     // the game's own name, "Aster1(3)", "ScoreLbl", "Check5"
    bool PointerOver = false;             // buttons: show the coin pointer while the mouse is over
    ButtonRole Role = ButtonRole::Plain;  // buttons
    ClickHandler Click = nullptr;         // buttons and check boxes
};

// An element of that kind in its box; the caller sets the rest of its look.
inline Element MakeElement(std::string name, ElementKind kind, int left, int top, int width,
                           int height) {
    Element e;
    e.Name = std::move(name);
    e.Kind = kind;
    e.Left = left;
    e.Top = top;
    e.Width = width;
    e.Height = height;
    return e;
}

}  // namespace drownlight
