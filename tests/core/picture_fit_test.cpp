// Pictures fitted into the cells of the symbol pickers.
#include "core/picture_fit.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(PictureFit, LargePicturesAreScaledAndCentredSmallOnesKeepTheirPixels)
{
    struct Case {
        int w, h, cell, limit;
        core::PictureFit expected;
    } cases[] = {
        {40, 20, 17, 18, {true, 17, 8, 0, 4}},     // 17 / 2 = 8.5: halves go to the even neighbour
        {20, 60, 17, 18, {true, 6, 17, 5, 0}},     // 17 / 3 = 5.67
        {18, 18, 17, 18, {false, 17, 17, 0, 0}},   // cut, not scaled
        {10, 5, 17, 18, {false, 10, 5, 0, 0}},     // padded
        {30, 100, 50, 50, {true, 15, 50, 17, 0}},  // a tall vehicle symbol
    };
    for (const Case& c : cases) {
        const core::PictureFit fit = core::FitPicture(c.w, c.h, c.cell, c.limit);
        EXPECT_EQ(fit.scaled, c.expected.scaled) << c.w << "x" << c.h;
        EXPECT_EQ(fit.width, c.expected.width) << c.w << "x" << c.h;
        EXPECT_EQ(fit.height, c.expected.height) << c.w << "x" << c.h;
        EXPECT_EQ(fit.left, c.expected.left) << c.w << "x" << c.h;
        EXPECT_EQ(fit.top, c.expected.top) << c.w << "x" << c.h;
    }
}

}  // namespace
}  // namespace app
