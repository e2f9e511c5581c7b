// The backgrounds and the title art keep what is laid over them readable: in every place where
// the game draws a label on a picture, the label's colour stands out from the brighter part of
// the picture (its 95th-percentile luminance) by a contrast ratio of at least 4.5 to 1, and the
// sub and the mines stand out from the play field by at least 3 to 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "assets/resources.hpp"
#include "game/game.hpp"
#include "platform/screen.hpp"

namespace drownlight {
namespace {

double Linear(double v) {
    v /= 255;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Luminance(int r, int g, int b) {
    return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}

struct LabelArea {
    int picture;
    int left, top, right, bottom;  // pixels of the picture, inclusive
    Color dimmest;                 // the dimmest text colour drawn there
    double ratio;
    const char* what;
};

constexpr Color kTopRow{192, 192, 255}, kBottomRow{255, 128, 255};
constexpr Color kSubHull{242, 200, 16};  // the sub's yellow; the mines' white is brighter

constexpr LabelArea kAreas[] = {
    {11, 0, 0, 497, 33, kTopRow, 4.5, "the play field's top row"},
    {12, 0, 0, 497, 33, kTopRow, 4.5, "the play field's top row"},
    {13, 0, 0, 497, 33, kTopRow, 4.5, "the play field's top row"},
    {14, 0, 0, 497, 33, kTopRow, 4.5, "the play field's top row"},
    {15, 0, 0, 497, 33, kTopRow, 4.5, "the play field's top row"},
    {11, 0, 355, 497, 374, kBottomRow, 4.5, "the play field's bottom row"},
    {12, 0, 355, 497, 374, kBottomRow, 4.5, "the play field's bottom row"},
    {13, 0, 355, 497, 374, kBottomRow, 4.5, "the play field's bottom row"},
    {14, 0, 355, 497, 374, kBottomRow, 4.5, "the play field's bottom row"},
    {15, 0, 355, 497, 374, kBottomRow, 4.5, "the play field's bottom row"},
    {11, 0, 34, 497, 354, kSubHull, 3, "the sub and the white mines over the play field"},
    {12, 0, 34, 497, 354, kSubHull, 3, "the sub and the white mines over the play field"},
    {13, 0, 34, 497, 354, kSubHull, 3, "the sub and the white mines over the play field"},
    {14, 0, 34, 497, 354, kSubHull, 3, "the sub and the white mines over the play field"},
    {15, 0, 34, 497, 354, kSubHull, 3, "the sub and the white mines over the play field"},
    {12, 0, 4, 400, 41, {255, 192, 128}, 4.5, "the title screen's legend over the wreck"},
    {15, 40, 128, 470, 300, {192, 192, 255}, 4.5, "the options screen's texts over the seabed"},
    {104, 34, 241, 331, 256, {255, 192, 128}, 4.5, "the credit line over the title art"},
};

// The contrast of `text` over the brighter part (95th percentile) of some colours.
double ContrastOver(Color text, std::vector<double> lum) {
    std::sort(lum.begin(), lum.end());
    const double bright = lum[lum.size() * 95 / 100];
    return (Luminance(text.r, text.g, text.b) + 0.05) / (bright + 0.05);
}

TEST(Readability, LabelsStandOutFromThePictures) {
    for (const LabelArea& a : kAreas) {
        SCOPED_TRACE(::testing::Message() << "picture " << a.picture << ": " << a.what);
        const PictureData p = PictureResource(a.picture);
        ASSERT_GT(p.width, a.right);
        ASSERT_GT(p.height, a.bottom);
        std::vector<double> lum;
        for (int y = a.top; y <= a.bottom; ++y) {
            for (int x = a.left; x <= a.right; ++x) {
                const std::uint8_t* c = &p.rgba[(y * p.width + x) * 4];
                lum.push_back(Luminance(c[0], c[1], c[2]));
            }
        }
        EXPECT_GE(ContrastOver(a.dimmest, lum), a.ratio);
    }
}

// The title screen as drawn at scale 1, pictures only: the colour at game pixel (x, y) of the
// topmost picture there, or of the screen's own background picture.
class TitlePictures {
  public:
    TitlePictures() { TitleDesign(screen_); }
    const Screen& screen() const { return screen_; }

    double LuminanceAt(int x, int y) {
        for (auto e = screen_.Elements.rbegin(); e != screen_.Elements.rend(); ++e) {
            if (e->Kind != ElementKind::Picture) continue;
            const PictureData& p = Picture(e->Picture);
            const int left = e->Left / 15, top = e->Top / 15;
            const int width = e->Stretch ? (e->Left + e->Width) / 15 - left : p.width;
            const int height = e->Stretch ? (e->Top + e->Height) / 15 - top : p.height;
            if (x < left || y < top || x >= left + width || y >= top + height) continue;
            return At(p, (x - left) * p.width / width, (y - top) * p.height / height);
        }
        const PictureData& back = Picture(screen_.Picture);
        if (x < back.width && y < back.height) return At(back, x, y);
        return Luminance(screen_.BackColor.r, screen_.BackColor.g, screen_.BackColor.b);
    }

  private:
    Screen screen_;
    std::map<int, PictureData> pictures_;

    const PictureData& Picture(int number) {
        auto found = pictures_.find(number);
        if (found == pictures_.end())
            found = pictures_.emplace(number, PictureResource(number)).first;
        return found->second;
    }
    static double At(const PictureData& p, int x, int y) {
        const std::uint8_t* c = &p.rgba[(y * p.width + x) * 4];
        return Luminance(c[0], c[1], c[2]);
    }
};

// Every caption of the title screen, wherever it lies: on the title art, on the wreck, or on
// the screen's background between the two.
TEST(Readability, EveryTitleScreenCaptionStandsOut) {
    TitlePictures title;
    for (const Element& e : title.screen().Elements) {
        if (e.Kind != ElementKind::Label) continue;
        SCOPED_TRACE(e.Caption);
        std::vector<double> lum;
        for (int y = e.Top / 15; y < (e.Top + e.Height) / 15; ++y) {
            for (int x = e.Left / 15; x < (e.Left + e.Width) / 15; ++x) {
                lum.push_back(title.LuminanceAt(x, y));
            }
        }
        EXPECT_GE(ContrastOver(e.ForeColor, lum), 4.5);
    }
}

}  // namespace
}  // namespace drownlight
