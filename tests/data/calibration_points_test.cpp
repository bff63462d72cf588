// The calibration panel model and the three-point solve.
#include "app/program_state.h"
#include "data/calibration_points.h"

#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/map_calibration.h"

namespace mapmaking {
namespace {

TEST(ThreePointAffine, ReproducesThePointsBothWays)
{
    const std::array<int, 3> x{10, 4000, 200}, y{20, 150, 3000};
    const std::array<double, 3> u{500123.5, 540987.25, 501500.0}, v{5400000.0, 5398000.5, 5360000.0};
    std::array<double, 6> fwd{}, inv{};
    ASSERT_TRUE(data::SolveThreePointAffine(x, y, u, v, fwd, inv));
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(fwd[0] * u[i] + fwd[1] * v[i] + fwd[2], x[i], 1e-6);
        EXPECT_NEAR(fwd[3] * u[i] + fwd[4] * v[i] + fwd[5], y[i], 1e-6);
        EXPECT_NEAR(inv[0] * x[i] + inv[1] * y[i] + inv[2], u[i], 1e-6);
        EXPECT_NEAR(inv[3] * x[i] + inv[4] * y[i] + inv[5], v[i], 1e-6);
    }
    // Collinear pixels, or collinear projected positions: no transform, outputs untouched.
    std::array<double, 6> keep{1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(data::SolveThreePointAffine({0, 100, 200}, {0, 50, 100}, u, v, keep, keep));
    EXPECT_FALSE(data::SolveThreePointAffine(x, y, {0, 1, 2}, {0, 1, 2}, keep, keep));
    EXPECT_EQ(keep[5], 6);
    EXPECT_EQ(data::Det3({{{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}}), -3);
}

TEST(CalPanel, MinutesShownByFormat)
{
    EXPECT_EQ(data::FormatCalPanelMinutes("30", "d").Text, ".500000");
    EXPECT_EQ(data::FormatCalPanelMinutes("30", "d").Label, ".dddddd");
    EXPECT_EQ(data::FormatCalPanelMinutes("30", "dms").Text, "30 0.0000");
    EXPECT_EQ(data::FormatCalPanelMinutes("", "dm").Text, "");
}

TEST(CalPanel, ControlsByName)
{
    app::ResetAllState();
    data::CalPanelModel panel;
    data::ResetCalPanel(panel);
    // Each name reaches its own control, whatever the case of its letters.
    const struct {
        const char* name;
        std::string* field;
    } cases[] = {
        {"X3", &panel.Points[3].x},           {"y9", &panel.Points[9].y},
        {"LatDeg1", &panel.Points[1].latdeg}, {"latmin2", &panel.Points[2].latmin.Text},
        {"longEW4", &panel.Points[4].longew}, {"Zone5", &panel.Points[5].zone},
        {"utmns6", &panel.Points[6].utmns},   {"xMapName", &panel.MapName},
        {"XMAPDATUMCOMBO", &panel.Datum},     {"xcbMapProjection", &panel.Projection},
        {"xMagVarEW", &panel.MagVarEW},
    };
    for (const auto& c : cases) {
        data::SetCalPanelText(panel, c.name, std::string("v-") + c.name);
        EXPECT_EQ(*c.field, std::string("v-") + c.name) << c.name;
        EXPECT_EQ(data::GetCalPanelText(panel, c.name), *c.field) << c.name;
    }
    // Names outside the panel (no point 0 or 10, no such field) touch nothing.
    const data::CalPanelModel before = panel;
    for (const char* name : {"x0", "x10", "height3", "", "include"}) {
        data::SetCalPanelText(panel, name, "zz");
        data::SetCalPanelCheckBox(panel, name, false);
        EXPECT_EQ(data::GetCalPanelText(panel, name), "") << name;
    }
    for (int n = 1; n <= data::CalPanelPointCount; ++n) {
        EXPECT_EQ(panel.Points[n].x, before.Points[n].x);
        EXPECT_TRUE(panel.Points[n].include);
    }

    data::SetCalPanelCheckBox(panel, "Include7", false);
    EXPECT_FALSE(panel.Points[7].include);
    EXPECT_FALSE(data::IsCalPanelBoxChecked(panel, "include7"));
    EXPECT_TRUE(data::IsCalPanelBoxChecked(panel, "include8"));

    core::TheMapSession().LatLonFormat = "dms";
    data::SetCalPanelMinutes(panel, "longmin3", "30");
    EXPECT_EQ(panel.Points[3].longmin.Text, "30 0.0000");
    EXPECT_EQ(data::GetCalPanelText(panel, "LONGMIN3"), "30 0.0000");
}

// The magnetic variation is kept as typed and read as a number when used: a text that is
// no number ("12/5" with "/" typed for the decimal sign) is refused, the box named, and the
// variation before kept; a number is read whole.
TEST(CalPanel, AMagneticVariationThatIsNoNumberIsRefused)
{
    app::ResetAllState();
    data::CalPanelModel panel;
    data::ResetCalPanel(panel);
    std::string error;
    panel.MagVarDeg = "12", panel.MagVarMin = "30.5", panel.MagVarEW = "W";
    ASSERT_TRUE(data::ApplyCalPanel(panel, error)) << error;
    EXPECT_DOUBLE_EQ(data::ManualMagneticVariation(), -(12 + 30.5 / 60));
    for (std::string data::CalPanelModel::*box : {&data::CalPanelModel::MagVarDeg, &data::CalPanelModel::MagVarMin}) {
        for (const char* text : {"12/5", "5x", ".", "1 30"}) {
            SCOPED_TRACE(text);
            data::CalPanelModel bad = panel;
            bad.*box = text;
            EXPECT_FALSE(data::ApplyCalPanel(bad, error));
            EXPECT_EQ(error, std::string("Mag Var: '") + text + "' is not a valid floating point value");
            EXPECT_DOUBLE_EQ(data::ManualMagneticVariation(), -(12 + 30.5 / 60));
        }
    }
}

TEST(CalPanel, ApplyConvertsEverythingBeforeChangingAnything)
{
    app::ResetAllState();
    data::CalPanelModel panel;
    data::ResetCalPanel(panel);
    EXPECT_EQ(panel.Datum, "WGS 84");
    EXPECT_TRUE(panel.Points[9].include);
    std::string error;

    panel.Projection = "Transverse Mercator";
    panel.Params.CentralMeridian = {"23", "30", "E"};
    panel.Points[1].x = "100";
    panel.Points[1].latmin.Text = "30 30";  // minutes and seconds
    ASSERT_TRUE(data::ApplyCalPanel(panel, error));
    EXPECT_EQ(geodesy::MapProjection().ProjScaleFactor, 777);
    EXPECT_EQ(geodesy::MapProjection().ProjCentralMeridian, 23.5);
    EXPECT_EQ(data::Calibration().CalPoints[1].latmin, "30.5");

    // A satellite number that is no integer: nothing is taken, not even the points.
    panel.Projection = "Space Oblique Mercator";
    panel.Params.Satellite = "99999999999";
    panel.Points[1].x = "555";
    EXPECT_FALSE(data::ApplyCalPanel(panel, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(data::Calibration().MapProjectionName, "Transverse Mercator");
    EXPECT_EQ(data::Calibration().CalPoints[1].x, "100");

    // A projection without a set-up window leaves the parameters.
    panel.Projection = "Mercator";
    ASSERT_TRUE(data::ApplyCalPanel(panel, error));
    EXPECT_EQ(geodesy::MapProjection().ProjCentralMeridian, 23.5);

    data::CalPanelModel loaded;
    core::TheMapSession().LatLonFormat = "d";
    data::LoadCalPanelFromMap(loaded);
    EXPECT_EQ(loaded.Points[1].x, "555");
    EXPECT_EQ(loaded.Projection, "Mercator");
    // Stored minutes come back in the selected format: 30.5' as a fraction of a degree.
    EXPECT_EQ(loaded.Points[1].latmin.Text, ".508333");
    EXPECT_EQ(loaded.Points[1].latmin.Label, ".dddddd");
    core::TheMapSession().LatLonFormat = "dms";
    data::ResetCalPanel(loaded);
    EXPECT_EQ(loaded.Points[4].longmin.Text, "");
    EXPECT_EQ(loaded.Points[4].longmin.Label, "Min Secs.s");
}

// A point keeps a typed minutes text as the number typed, however small: once the seconds
// of "0 0.005" became "8.33333333E-000005", cut to its 15 characters "8.33333333E-000",
// 8.33 minutes, a point some 15 km off. A text that cannot fit is refused, not cut.
TEST(CalPanel, PointsKeepTypedMinutesAsTheNumberTyped)
{
    app::ResetAllState();
    data::CalPanelModel panel;
    data::ResetCalPanel(panel);
    std::string error;
    const struct {
        const char* typed;
        double minutes;  // from the definition: minutes + seconds / 60, or degrees * 60
    } cases[] = {
        {"0 0.005", 0.005 / 60},
        {"0 0.001", 0.001 / 60},
        {".000001234567", 0.000001234567 * 60},
        {"12 34.5678", 12 + 34.5678 / 60},
        {",25", 15},
    };
    for (const auto& c : cases) {
        panel.Points[1].latmin.Text = panel.Points[2].longmin.Text = c.typed;
        ASSERT_TRUE(data::ApplyCalPanel(panel, error)) << c.typed << ": " << error;
        for (const std::string& stored :
             {data::Calibration().CalPoints[1].latmin, data::Calibration().CalPoints[2].longmin})
            EXPECT_NEAR(core::StrToFloat(stored), c.minutes, 1e-10) << c.typed << " -> " << stored;
    }

    panel.Points[1].x = "321";
    panel.Points[1].latmin.Text = "1e15 0";  // 16 digits of minutes
    EXPECT_FALSE(data::ApplyCalPanel(panel, error));
    EXPECT_NE(error.find("1000000000000000"), std::string::npos) << error;
    EXPECT_NE(data::Calibration().CalPoints[1].x, "321");
    EXPECT_EQ(data::Calibration().CalPoints[1].latmin, "15");
}

}  // namespace
}  // namespace mapmaking
