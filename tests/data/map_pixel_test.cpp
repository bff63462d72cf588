// Position <-> pixel conversion for each calibration fit kind, the chart-polynomial path
// and the failure sentinels; projected values checked against PROJ where a projection
// is involved.
#include "data/map_pixel.h"
#include "core/unknown_values.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "core/globals.h"
#include "data/least_squares.h"
#include "geodesy/datums.h"
#include "data/map_calibration.h"
#include "images/bsb.h"

namespace app {
namespace {


class MapPixel : public testing::Test {
protected:
    void SetUp() override
    {
        core::TheMapSession().ZoomPercent = 100;
        core::TheMapSession().MapImageKind = "normal";
        core::TheMapSession().UseChartPolynomial = true;
        core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
        data::Calibration().MapProjectionName = "Latitude/Longitude";
        images::BsbSetPolynomials({}, {}, {}, {}, 0.0);
    }
    void TearDown() override
    {
        images::BsbSetPolynomials({}, {}, {}, {}, 0.0);
        data::Calibration().Fit.CalibrationFitType = '0';
    }
    // A lat/lon map with a per-axis fit.
    static void PerAxis(double left, double top, double perX, double perY)
    {
        data::Calibration().Fit.CalibrationFitType = '2';
        data::Calibration().Fit.CalLeftEasting = left;
        data::Calibration().Fit.CalTopNorthing = top;
        data::Calibration().Fit.CalEastingPerPixel = perX;
        data::Calibration().Fit.CalNorthingPerPixel = perY;
    }
};

TEST_F(MapPixel, PerAxisFitZoomAndRounding)
{
    PerAxis(10, 50, 0.001, -0.001);
    int x = 0, y = 0;
    core::TheMapSession().ZoomPercent = 50;
    data::LatLonToMapPixel(x, y, 49.8, 10.5);
    EXPECT_EQ(x, 250);
    EXPECT_EQ(y, 100);
    EXPECT_EQ(data::LatLonToMapX(49.8, 10.5), 250);
    EXPECT_EQ(data::LatLonToMapY(49.8, 10.5), 100);
    int ix = 0, iy = 0;
    data::LatLonToImagePixel(ix, iy, 49.8, 10.5);
    core::TheMapSession().ZoomPercent = 100;
    data::LatLonToMapPixel(x, y, 49.8, 10.5);
    EXPECT_EQ(x, 500);
    EXPECT_EQ(ix, x);
    EXPECT_EQ(iy, y);
    EXPECT_NEAR(data::MapPixelToLon(500, 200), 10.5, 1e-12);
    EXPECT_NEAR(data::MapPixelToLat(500, 200), 49.8, 1e-12);

    // Halves go to the even pixel.
    PerAxis(0, 0, 0.5, 0.5);
    data::LatLonToMapPixel(x, y, 1.75, 1.25);
    EXPECT_EQ(x, 2);  // 2.5
    EXPECT_EQ(y, 4);  // 3.5
}

TEST_F(MapPixel, FailuresGiveSentinels)
{
    PerAxis(10, 50, 0, -0.001);  // zero scale
    int x = 1, y = 1;
    data::LatLonToMapPixel(x, y, 49.8, 10.5);
    EXPECT_EQ(x, data::kPixelFailed);
    EXPECT_EQ(y, data::kPixelFailed);
    EXPECT_EQ(data::LatLonToMapX(49.8, 10.5), data::kAxisFailed);

    // A projection that fails: Albers with its parallels unset.
    PerAxis(0, 0, 1, -1);
    data::Calibration().MapProjectionName = "Albers Equal Area";
    geodesy::MapProjection().ProjStdParallel1 = geodesy::MapProjection().ProjStdParallel2 = 777;
    data::LatLonToMapPixel(x, y, 49.8, 10.5);
    EXPECT_EQ(x, data::kPixelFailed);
    EXPECT_EQ(data::MapPixelToLat(10, 10), core::NoPosition);
    EXPECT_EQ(data::MapPixelToLon(10, 10), core::NoPosition);

    // No fit loaded: the outputs stay as they were.
    data::Calibration().Fit.CalibrationFitType = '0';
    data::Calibration().MapProjectionName = "Latitude/Longitude";
    x = y = 7;
    data::LatLonToMapPixel(x, y, 49.8, 10.5);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 7);
    EXPECT_EQ(data::MapPixelToLat(10, 10), core::NoPosition);
}

TEST_F(MapPixel, LongitudeBeyond180IsWrapped)
{
    PerAxis(180, 0, 0.01, -0.01);
    EXPECT_NEAR(data::MapPixelToLon(1000, 0), -170, 1e-9);
}

// Mercator map with an affine fit: the pixel must follow PROJ's Mercator.
TEST_F(MapPixel, AffineFitOnAProjection)
{
    data::Calibration().MapProjectionName = "Mercator";
    data::Calibration().Fit.CalibrationFitType = '3';
    // x = E / 100 + 20, y = -N / 100 + 70000 and its exact inverse.
    data::Calibration().Fit.CalAffineForward = {0.01, 0, 20, 0, -0.01, 70000};
    data::Calibration().Fit.CalAffineInverse = {100, 0, -2000, 0, -100, 7000000};
    PJ* pj = proj_create(nullptr, "+proj=merc +ellps=WGS84");
    ASSERT_NE(pj, nullptr);
    PJ_COORD r = proj_trans(pj, PJ_FWD, proj_coord(proj_torad(12.0), proj_torad(55.0), 0, 0));
    proj_destroy(pj);
    int x, y;
    core::TheMapSession().ZoomPercent = 200;
    data::LatLonToMapPixel(x, y, 55.0, 12.0);
    EXPECT_EQ(x, static_cast<int>(std::nearbyint((r.xy.x / 100 + 20) * 2)));
    EXPECT_EQ(y, static_cast<int>(std::nearbyint((-r.xy.y / 100 + 70000) * 2)));
    const int ix = static_cast<int>(std::nearbyint(r.xy.x / 100 + 20));
    const int iy = static_cast<int>(std::nearbyint(-r.xy.y / 100 + 70000));
    EXPECT_NEAR(data::MapPixelToLat(ix, iy), 55.0, 1e-3);
    EXPECT_NEAR(data::MapPixelToLon(ix, iy), 12.0, 1e-3);
}

TEST_F(MapPixel, PolynomialFitsRoundTrip)
{
    // Points of an exact affine relation between pixel and lat/lon.
    const std::array<int, 5> px{0, 1000, 0, 1000, 500}, py{0, 0, 800, 800, 400};
    std::array<double, 5> e{}, n{};
    for (int i = 0; i < 5; ++i) {
        e[i] = 5 + px[i] * 0.002;
        n[i] = 45 - py[i] * 0.0015;
    }
    ASSERT_EQ(data::FitLinearCalibration(
                  5, px, py, e, n, data::Calibration().Fit.CalPolyReverseE, data::Calibration().Fit.CalPolyReverseN,
                  data::Calibration().Fit.CalPolyForwardX, data::Calibration().Fit.CalPolyForwardY),
              data::FitOk);
    data::Calibration().Fit.CalibrationFitType = '5';
    int x, y;
    data::LatLonToMapPixel(x, y, 45 - 300 * 0.0015, 5 + 700 * 0.002);
    EXPECT_EQ(x, 700);
    EXPECT_EQ(y, 300);
    EXPECT_NEAR(data::MapPixelToLon(700, 300), 6.4, 1e-9);
    EXPECT_NEAR(data::MapPixelToLat(700, 300), 44.55, 1e-9);
}

// Four or more points fitted in the least-squares sense: where the points were placed off
// their true pixels the forward and reverse fits disagree, and a pixel's position must be
// the one the forward fit puts on that pixel, not the reverse fit's first guess.
TEST_F(MapPixel, ScatteredPointsGoBackToTheirPixel)
{
    // A true relation lon = 5 + 0.002 x, lat = 45 - 0.0015 y on a 600 x 400 image; each
    // point placed up to 60 pixels off its position, as on a warped scan.
    const std::array<int, 6> tx{0, 600, 0, 600, 300, 150}, ty{0, 0, 400, 400, 200, 300};
    const std::array<int, 6> dx{40, -50, -30, 60, 20, -45}, dy{-35, 45, 50, -40, -25, 30};
    std::array<int, 6> px{}, py{};
    std::array<double, 6> e{}, n{};
    for (int i = 0; i < 6; ++i) {
        px[i] = tx[i] + dx[i];
        py[i] = ty[i] + dy[i];
        e[i] = 5 + tx[i] * 0.002;
        n[i] = 45 - ty[i] * 0.0015;
    }
    data::CalibrationFit& fit = data::Calibration().Fit;
    ASSERT_EQ(data::FitLinearCalibration(6, px, py, e, n, fit.CalPolyReverseE, fit.CalPolyReverseN,
                                         fit.CalPolyForwardX, fit.CalPolyForwardY),
              data::FitOk);
    fit.CalibrationFitType = '5';
    // The forward fit's exact inverse, by Cramer's rule on its two first-order forms.
    const auto& fx = fit.CalPolyForwardX.c;
    const auto& fy = fit.CalPolyForwardY.c;
    const double det = fx[1] * fy[2] - fx[2] * fy[1];
    double worstGuess = 0;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{600, 400}, std::pair{300, 200}, std::pair{40, 380}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        const double lon = ((x - fx[0]) * fy[2] - fx[2] * (y - fy[0])) / det;
        const double lat = (fx[1] * (y - fy[0]) - (x - fx[0]) * fy[1]) / det;
        const auto& re = fit.CalPolyReverseE.c;
        const auto& rn = fit.CalPolyReverseN.c;
        worstGuess = std::max({worstGuess, std::fabs(re[0] + re[1] * x + re[2] * y - lon) / 0.002,
                               std::fabs(rn[0] + rn[1] * x + rn[2] * y - lat) / 0.0015});
        // Within a tenth of a pixel, so the pixel of the position is this one.
        EXPECT_NEAR(data::MapPixelToLon(x, y), lon, 0.002 * 0.1);
        EXPECT_NEAR(data::MapPixelToLat(x, y), lat, 0.0015 * 0.1);
        int bx = 0, by = 0;
        data::LatLonToMapPixel(bx, by, data::MapPixelToLat(x, y), data::MapPixelToLon(x, y));
        EXPECT_EQ(bx, x);
        EXPECT_EQ(by, y);
    }
    // The reverse fit alone puts some of these positions pixels away (13 here).
    EXPECT_GT(worstGuess, 10.0);
}

// A chart without polynomials, one that does not use them and any other map kind convert
// through the calibration; a chart's polynomials win otherwise.
TEST_F(MapPixel, ChartPolynomialsOnlyForChartsThatUseThem)
{
    PerAxis(10, 50, 0.001, -0.001);
    core::TheMapSession().MapImageKind = "bsb";
    int x, y;
    data::LatLonToMapPixel(x, y, 49.8, 10.5);  // the chart has none: the calibration
    EXPECT_EQ(x, 500);
    EXPECT_EQ(y, 200);

    // column = 11 + 0 lon, row = 22; longitude 181 (shown as -179), latitude 1.5
    images::BsbSetPolynomials({1, 11}, {1, 22}, {1, 181}, {1, 1.5}, 0.0);
    data::LatLonToMapPixel(x, y, 49.8, 10.5);
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 22);
    EXPECT_EQ(data::LatLonToMapY(49.8, 10.5), 22);
    EXPECT_EQ(data::MapPixelToLat(1, 1), 1.5);
    EXPECT_EQ(data::MapPixelToLon(1, 1), -179.0);

    core::TheMapSession().UseChartPolynomial = false;
    data::LatLonToMapPixel(x, y, 49.8, 10.5);
    EXPECT_EQ(x, 500);
    EXPECT_NEAR(data::MapPixelToLon(500, 200), 10.5, 1e-12);

    core::TheMapSession().UseChartPolynomial = true;
    core::TheMapSession().MapImageKind = "normal";
    data::LatLonToMapPixel(x, y, 49.8, 10.5);
    EXPECT_EQ(x, 500);
}

}  // namespace
}  // namespace app
