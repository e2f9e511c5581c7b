// The backgrounds and the title art keep what is laid over them readable: in every place where
// the game draws a label on a picture, the label's colour stands out from the brighter part of
// the picture (its 95th-percentile luminance) by a contrast ratio of at least 4.5 to 1, and the
// sub and the mines stand out from the play field by at least 3 to 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/resources.hpp"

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
        std::sort(lum.begin(), lum.end());
        const double bright = lum[lum.size() * 95 / 100];
        const double ratio =
            (Luminance(a.dimmest.r, a.dimmest.g, a.dimmest.b) + 0.05) / (bright + 0.05);
        EXPECT_GE(ratio, a.ratio);
    }
}

}  // namespace
}  // namespace drownlight
