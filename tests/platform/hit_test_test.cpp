// What the mouse points at and what counts as a click, as every backend sees them.
#include "platform/hit_test.hpp"

#include <gtest/gtest.h>

#include <string>

namespace drownlight {
namespace {

// A button at game pixels (10, 10) to (30, 20), a check box below it, a label and a sprite over
// both, and a hidden button on top of everything.
Screen Panel() {
    Screen s;
    s.Name = "Panel";
    s.ClientWidth = 1500;
    s.ClientHeight = 1500;
    s.Visible = true;
    s.Elements.push_back(MakeElement("Button", ElementKind::Button, 150, 150, 300, 150));
    s.Elements.push_back(MakeElement("Check", ElementKind::CheckBox, 150, 300, 300, 150));
    s.Elements.push_back(MakeElement("Label", ElementKind::Label, 0, 0, 1500, 1500));
    s.Elements.push_back(MakeElement("Sprite", ElementKind::Sprite, 150, 150, 480, 480));
    s.Elements.push_back(MakeElement("Hidden", ElementKind::Button, 0, 0, 1500, 1500));
    s.Elements.back().Visible = false;
    return s;
}

TEST(HitTestTest, TheTopmostShownButtonOrCheckBoxAtEachScale) {
    const Screen s = Panel();
    struct Row {
        int scale, x, y;
        const char* hit;  // nullptr: nothing
    };
    const Row rows[] = {
        {1, 10, 10, "Button"}, {1, 29, 19, "Button"}, {1, 30, 15, nullptr},  // right edge out
        {1, 9, 15, nullptr},   {1, 15, 20, "Check"},  {1, 15, 29, "Check"},  {1, 15, 30, nullptr},
        {1, 50, 50, nullptr},  // the label and the sprite take no clicks
        {2, 20, 20, "Button"}, {2, 19, 20, nullptr},  {2, 59, 39, "Button"}, {2, 60, 39, nullptr},
        {3, 30, 60, "Check"},  {3, 89, 89, "Check"},  {3, 90, 89, nullptr},
    };
    for (const Row& row : rows) {
        const int hit = HitTest(s, PixelScale{row.scale}, row.x, row.y);
        const std::string name = hit < 0 ? "nothing" : s.at(hit).Name;
        EXPECT_EQ(name, row.hit ? row.hit : "nothing")
            << "scale " << row.scale << " at (" << row.x << ", " << row.y << ")";
    }
}

TEST(HitTestTest, OfTwoControlsTheLaterLiesOnTop) {
    Screen s = Panel();
    s.Elements.push_back(MakeElement("Over", ElementKind::CheckBox, 150, 150, 150, 150));
    EXPECT_EQ(HitTest(s, PixelScale{1}, 12, 12), 5);
    EXPECT_EQ(HitTest(s, PixelScale{1}, 25, 12), 0);
}

TEST(HitTestTest, TheCoinShowsOnlyOverAButtonThatAsksForIt) {
    Screen s = Panel();
    EXPECT_FALSE(CoinPointerOver(s, 0));
    s.at(0).PointerOver = true;
    EXPECT_TRUE(CoinPointerOver(s, 0));
    EXPECT_FALSE(CoinPointerOver(s, -1));
    EXPECT_FALSE(CoinPointerOver(s, 99));
}

TEST(ClickTrackerTest, AClickIsAPressAndAReleaseOnTheSameControl) {
    Screen a = Panel(), b = Panel();
    ClickTracker clicks;
    clicks.Press(a, 0);
    EXPECT_EQ(clicks.Release(a, 0), 0);
    EXPECT_EQ(clicks.Release(a, 0), -1);  // a release alone clicks nothing

    clicks.Press(a, 0);
    EXPECT_EQ(clicks.Release(a, 1), -1);  // pressed on one, released on another
    clicks.Press(a, -1);
    EXPECT_EQ(clicks.Release(a, -1), -1);  // on nothing
    clicks.Press(a, 0);
    EXPECT_EQ(clicks.Release(b, 0), -1);  // the same element of another screen

    clicks.Press(a, 1);
    clicks.Forget(b);  // another screen unloaded: the press stands
    EXPECT_EQ(clicks.Release(a, 1), 1);
    clicks.Press(a, 1);
    clicks.Forget(a);  // its own screen unloaded meanwhile
    EXPECT_EQ(clicks.Release(a, 1), -1);
    clicks.Press(a, 1);
    a.Visible = false;  // hidden meanwhile by a handler: nothing shown takes the click
    EXPECT_EQ(clicks.Release(a, 1), -1);
}

}  // namespace
}  // namespace drownlight
