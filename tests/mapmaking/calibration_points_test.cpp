// The calibration panel model and the three-point solve.
#include "mapmaking/calibration_points.h"

#include <gtest/gtest.h>

#include "app/core/globals.h"
#include "mapmaking/calibration_state.h"

namespace mapmaking {
namespace {

// Checks the solve that turns three pairs of pixel and projected positions into a forward and an
// inverse affine transform, then the panel model whose texts are converted into the calibration
// globals. The panel test is one chain: each apply works on the globals the previous one left, so
// its steps cannot be reordered. Loading the globals into a fresh model closes the round trip.
TEST(ThreePointAffine, ReproducesThePointsBothWays)
{
    const std::array<int, 3> x{10, 4000, 200}, y{20, 150, 3000};
    const std::array<double, 3> u{500123.5, 540987.25, 501500.0}, v{5400000.0, 5398000.5, 5360000.0};
    std::array<double, 6> fwd{}, inv{};
    ASSERT_TRUE(SolveThreePointAffine(x, y, u, v, fwd, inv));
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(fwd[0] * u[i] + fwd[1] * v[i] + fwd[2], x[i], 1e-6);
        EXPECT_NEAR(fwd[3] * u[i] + fwd[4] * v[i] + fwd[5], y[i], 1e-6);
        EXPECT_NEAR(inv[0] * x[i] + inv[1] * y[i] + inv[2], u[i], 1e-6);
        EXPECT_NEAR(inv[3] * x[i] + inv[4] * y[i] + inv[5], v[i], 1e-6);
    }
    // Collinear pixels, or collinear projected positions: no transform, outputs untouched.
    std::array<double, 6> keep{1, 2, 3, 4, 5, 6};
    // These pixels lie on y = x / 2, so they span no area and fix no unique transform. With keep
    // passed as both outputs, a write to either would land in it.
    EXPECT_FALSE(SolveThreePointAffine({0, 100, 200}, {0, 50, 100}, u, v, keep, keep));
    EXPECT_FALSE(SolveThreePointAffine(x, y, {0, 1, 2}, {0, 1, 2}, keep, keep));
    EXPECT_EQ(keep[5], 6);
    EXPECT_EQ(Det3({{{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}}), -3);
}

TEST(CalPanel, MinutesShownByFormat)
{
    // 30 minutes are 30/60 of a degree, written to six places without a leading zero.
    EXPECT_EQ(FormatCalPanelMinutes("30", "d").Text, ".500000");
    EXPECT_EQ(FormatCalPanelMinutes("30", "d").Label, ".dddddd");
    EXPECT_EQ(FormatCalPanelMinutes("30", "dms").Text, "30 0.0000");
    EXPECT_EQ(FormatCalPanelMinutes("", "dm").Text, "");
}

TEST(CalPanel, ApplyConvertsEverythingBeforeChangingAnything)
{
    app::InitGlobals();
    CalPanelModel panel;
    ResetCalPanel(panel);
    EXPECT_EQ(panel.Datum, "WGS 84");
    EXPECT_TRUE(panel.Points[9].include);
    std::string error;

    panel.Projection = "Transverse Mercator";
    panel.Params.CentralMeridian = {"23", "30", "E"};
    panel.Points[1].x = "100";
    panel.Points[1].latmin.Text = "30 30";  // minutes and seconds
    ASSERT_TRUE(ApplyCalPanel(panel, error));
    EXPECT_EQ(ProjScaleFactor, 777);
    EXPECT_EQ(ProjCentralMeridian, 23.5);
    // 30 minutes 30 seconds become 30 + 30/60 = 30.5 decimal minutes.
    EXPECT_EQ(CalPoints[1].latmin, "30.5");

    // A satellite number that is no integer: nothing is taken, not even the points.
    panel.Projection = "Space Oblique Mercator";
    // The value is above 2147483647, the largest 32-bit int, so its conversion fails.
    panel.Params.Satellite = "99999999999";
    panel.Points[1].x = "555";
    EXPECT_FALSE(ApplyCalPanel(panel, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(MapProjectionName, "Transverse Mercator");
    EXPECT_EQ(CalPoints[1].x, "100");

    // A projection without a set-up window leaves the parameters.
    panel.Projection = "Mercator";
    // The refused 555 is still in the panel, so this apply stores it and the load below finds it.
    ASSERT_TRUE(ApplyCalPanel(panel, error));
    EXPECT_EQ(ProjCentralMeridian, 23.5);

    CalPanelModel loaded;
    LoadCalPanelFromMap(loaded);
    EXPECT_EQ(loaded.Points[1].x, "555");
    EXPECT_EQ(loaded.Projection, "Mercator");
}

}  // namespace
}  // namespace mapmaking
