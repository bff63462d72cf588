// The calibration engine against PROJ: calibration points projected by PROJ and placed
// on pixels by a known affine map; the engine's conversions must reproduce that map at
// many other positions. Also the fit choice, the failure paths and the UTM meridian.
#include "data/calibration_engine.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/globals.h"
#include "data/map_pixel.h"
#include "geodesy/datums.h"
#include "data/map_calibration.h"
#include "platform/scripted_dialogs.h"

namespace mapmaking {
namespace {

// Row numbers in geodesy::DatumTable, from which the tests take the datum name that the
// calibration stores. They depend on the order of that table: a row inserted before one of them
// would put another datum under test without a compile error.
constexpr int Wgs84 = geodesy::Wgs84DatumIndex, Osgb = 88, Ireland65 = 49, Rt90 = 102, Ntf = 82,
              Ch1903 = 24, Agd66 = 12, Nad83 = 76, Intl1924Datum = 101;

// Runs one PROJ conversion in a context of its own, so no error state passes from call to call.
// Forward takes latitude and longitude in degrees and gives easting and northing; inverse takes
// easting and northing and gives latitude and longitude in degrees. The outputs mean something
// only when it returns true.
bool Proj(const std::string& def, PJ_DIRECTION dir, double a, double b, double& outA, double& outB)
{
    PJ_CONTEXT* ctx = proj_context_create();
    proj_log_level(ctx, PJ_LOG_NONE);
    // A definition that PROJ can't parse gives a null pointer. The outputs are then left
    // untouched, and only the context has to be destroyed.
    PJ* pj = proj_create(ctx, def.c_str());
    bool ok = pj != nullptr;
    if (ok) {
        // PROJ expects longitude before latitude, and in radians, so the two arguments change
        // places on the way in.
        const PJ_COORD in = dir == PJ_FWD ? proj_coord(proj_torad(b), proj_torad(a), 0, 0) : proj_coord(a, b, 0, 0);
        const PJ_COORD r = proj_trans(pj, dir, in);
        // PROJ marks a failed conversion by infinite coordinates, so both the error number and the
        // values are tested.
        ok = proj_errno(pj) == 0 && std::isfinite(r.xy.x) && std::isfinite(r.xy.y);
        if (dir == PJ_FWD) {
            outA = r.xy.x;
            outB = r.xy.y;
        } else {
            outA = proj_todeg(r.lp.phi);
            outB = proj_todeg(r.lp.lam);
        }
        proj_destroy(pj);
    }
    proj_context_destroy(ctx);
    return ok;
}

// (E, N) of a position by PROJ; for the lat/lon "projection" E = longitude, N = latitude.
bool Projected(const std::string& def, double lat, double lon, double& e, double& n)
{
    if (def.empty()) {
        e = lon;
        n = lat;
        return true;
    }
    return Proj(def, PJ_FWD, lat, lon, e, n);
}

// Formats with a fixed number of decimals, rounding the last one: Text(12000, 0) gives "12000",
// where std::to_string on a double would add six decimals.
std::string Text(double v, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

// Enters a position the way the calibration fields hold it: whole degrees, decimal minutes and a
// letter for the sign. Latitude -33.9 becomes "33", "54.000000000" and "S". Points count from 1.
// The include flag and the grid fields are not touched, so a test that needs them sets them
// itself.
void SetLatLonPoint(int n, int x, int y, double lat, double lon)
{
    data::TCalPoint& p = data::Calibration().CalPoints[static_cast<std::size_t>(n)];
    p.x = std::to_string(x);
    p.y = std::to_string(y);
    p.latdeg = std::to_string(static_cast<int>(std::fabs(lat)));
    // Nine decimals of a minute keep the rounding near 1e-11 degree, far below a pixel in these
    // tests. A fraction just under a full degree may print as 60 minutes, which is still the same
    // position.
    p.latmin = Text((std::fabs(lat) - std::trunc(std::fabs(lat))) * 60.0, 9);
    p.latns = lat < 0 ? "S" : "N";
    p.longdeg = std::to_string(static_cast<int>(std::fabs(lon)));
    p.longmin = Text((std::fabs(lon) - std::trunc(std::fabs(lon))) * 60.0, 9);
    p.longew = lon < 0 ? "W" : "E";
}

// Clears the points and the projection parameters and puts the shared settings back, so it must
// run before a test sets any of them. It leaves the stored fit alone:
// FailedFirstOrderFitPlacesByTheEarlierFirstOrderTerms relies on the earlier fit surviving this
// call.
void ResetCalibration()
{
    data::ClearCalibrationPoints(data::MaxCalPoints);
    data::ResetProjectionParams();
    data::MapPolyCal = false;
    core::TheMapSession().MapImageKind = "normal";
    core::TheMapSession().ZoomPercent = 100.0;
}

// The known map from projected coordinates to pixels: about 8000 pixels across the box,
// with a little shear so that the axes are not independent.
struct PixelModel {
    // e0 and n0 are the projected coordinates placed on pixel 1000,9000; kx and ky are pixels per
    // projected unit. Rows count downwards, so a larger northing gives a smaller y.
    double e0 = 0, n0 = 0, kx = 1, ky = 1;
    void Pixel(double e, double n, double& x, double& y) const
    {
        // Over the full 8000 pixels of the other axis the shear adds 0.02 x 8000 = 160 pixels, far
        // beyond the tolerance, so a fit that treated the axes as independent would fail the
        // check.
        x = 1000 + kx * (e - e0) + 0.02 * ky * (n - n0);
        y = 9000 - ky * (n - n0) + 0.02 * kx * (e - e0);
    }
    void Projected(double x, double y, double& e, double& n) const
    {
        // Inverse of the 2 x 2 map above.
        const double a = kx, b = 0.02 * ky, c = 0.02 * kx, d = -ky;
        const double u = x - 1000, v = y - 9000, det = a * d - b * c;
        e = e0 + (d * u - b * v) / det;
        n = n0 + (-c * u + a * v) / det;
    }
};

// One projection to compare. The values set by params have to agree with those in the proj string,
// since nothing links the two. lat and lon are the centre of the test box, and span is its full
// side in degrees.
struct ProjectionCase {
    const char* projection;
    int datum;
    std::function<void()> params;
    const char* proj;  // PROJ definition of the same plane; "" = lat/lon
    double lat, lon, span;
    double slackPx = 0;  // where our projection and PROJ's differ by design
};

// Builds a pixel model from PROJ's coordinates, enters the first points of the box as calibration
// points, calibrates, and compares both directions on a grid inside the box. At most 7 points can
// be asked for, because the list below holds seven. A failed ASSERT leaves only this function, so
// the caller goes on with its next case.
void CheckAgainstProj(const ProjectionCase& c, int points, double tolerancePx)
{
    tolerancePx += c.slackPx;
    SCOPED_TRACE(std::string(c.projection) + " with " + std::to_string(points) + " points");
    // The reset comes before params because it clears the projection parameters that params sets.
    ResetCalibration();
    c.params();
    data::MapPolyCal = points >= 7;
    data::Calibration().MapDatumName = geodesy::DatumTable[c.datum].Name;
    data::Calibration().MapProjectionName = c.projection;

    const double h = c.span / 2;
    // Corners first (the three-point fit takes the first three), then centre and edges.
    const std::vector<std::pair<double, double>> where{
        {c.lat + h, c.lon - h}, {c.lat + h, c.lon + h}, {c.lat - h, c.lon - h}, {c.lat - h, c.lon + h},
        {c.lat, c.lon},         {c.lat, c.lon - h},     {c.lat + h, c.lon}};
    PixelModel model;
    // The extent comes from the four corners only. With curved parallels an edge may bulge a
    // little beyond it, which does no harm, as the extent serves only to choose the model's scale.
    double emin = 1e300, emax = -1e300, nmin = 1e300, nmax = -1e300;
    for (int i = 0; i < 4; ++i) {
        double e, n;
        ASSERT_TRUE(Projected(c.proj, where[i].first, where[i].second, e, n));
        emin = std::min(emin, e), emax = std::max(emax, e), nmin = std::min(nmin, n), nmax = std::max(nmax, n);
    }
    model.e0 = emin;
    model.n0 = nmin;
    // For the lat/lon case the box is 2 degrees wide, so kx is 4000 pixels per degree. Its first
    // corner, 48 N 7 E, then lands on x = 1000 + 0.02 x 4000 x 2 = 1160 and y = 9000 - 8000 =
    // 1000.
    model.kx = 8000 / (emax - emin);
    model.ky = 8000 / (nmax - nmin);
    for (int i = 0; i < points; ++i) {
        double e, n, x, y;
        ASSERT_TRUE(Projected(c.proj, where[static_cast<std::size_t>(i)].first, where[static_cast<std::size_t>(i)].second, e, n));
        model.Pixel(e, n, x, y);
        SetLatLonPoint(i + 1, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                       where[static_cast<std::size_t>(i)].first, where[static_cast<std::size_t>(i)].second);
    }
    platform::ScriptedDialogs dialogs;
    data::CalculateMapCalibration();
    EXPECT_TRUE(dialogs.asked.empty());
    // Three points are solved exactly, five go to the first-order least-squares fit, and seven
    // with MapPolyCal on to the second-order one.
    EXPECT_EQ(data::Calibration().Fit.CalibrationFitType, points == 3 ? '3' : points >= 7 ? '6' : '5');

    // Five steps on each axis, from -0.4 to 0.4 of the span, give 25 positions inside the
    // calibrated box. The limit is 0.41 because repeated adding of 0.2 may end slightly above 0.4
    // and lose the last step.
    for (double fy = -0.4; fy <= 0.41; fy += 0.2) {
        for (double fx = -0.4; fx <= 0.41; fx += 0.2) {
            const double lat = c.lat + fy * c.span, lon = c.lon + fx * c.span;
            double e, n, mx, my;
            ASSERT_TRUE(Projected(c.proj, lat, lon, e, n));
            model.Pixel(e, n, mx, my);
            int x = 0, y = 0;
            data::LatLonToImagePixel(x, y, lat, lon);
            EXPECT_NEAR(x, mx, tolerancePx) << lat << " " << lon;
            EXPECT_NEAR(y, my, tolerancePx) << lat << " " << lon;

            // Back from the pixel: the position found must lie on the same pixel of the model.
            const int px = static_cast<int>(std::lround(mx)), py = static_cast<int>(std::lround(my));
            // The result is projected again by PROJ, so the error is measured in pixels, and one
            // tolerance serves all projections and latitudes. px and py are taken first, since mx
            // and my are overwritten below.
            const double backLat = data::MapPixelToLat(px, py), backLon = data::MapPixelToLon(px, py);
            ASSERT_TRUE(Projected(c.proj, backLat, backLon, e, n));
            model.Pixel(e, n, mx, my);
            EXPECT_NEAR(mx, px, tolerancePx) << backLat << " " << backLon;
            EXPECT_NEAR(my, py, tolerancePx) << backLat << " " << backLon;
        }
    }
}

// These values match the +proj=tmerc string of the Transverse Mercator case and the user grid
// expected in TransverseMercatorMapGivesTheUserGrid, so a change here has to be made in both
// places.
void SetTm()
{
    geodesy::MapProjection().ProjOriginLat = 0;
    geodesy::MapProjection().ProjCentralMeridian = 23;
    geodesy::MapProjection().ProjScaleFactor = 0.9996;
    geodesy::MapProjection().ProjFalseEasting = 500000;
    geodesy::MapProjection().ProjFalseNorthing = 0;
}

// Tolerance: the calibration pixels are whole pixels, so the fit is off the exact map by
// a fraction of a pixel; with the output rounding, 1 pixel for the least-squares fits and
// 1.5 for the exact three-point fit. Spheres of radius a stand for GCTP's spherical forms.
const std::vector<ProjectionCase>& Cases()
{
    // Several definitions leave out the false easting and northing. That doesn't matter here: the
    // pixel model starts from PROJ's own extent, and the engine fits pixels to its own
    // coordinates, so a constant shift or a uniform scale between the two planes is absorbed by
    // the fit. These cases test the shape of a projection, not its origin.
    static const std::vector<ProjectionCase> cases{
        {"Latitude/Longitude", Wgs84, [] {}, "", 47.0, 8.0, 2.0},
        {"Mercator", Wgs84, [] {}, "+proj=merc +ellps=WGS84", 60.0, 24.9, 2.0},
        {"Transverse Mercator", Wgs84, SetTm, "+proj=tmerc +lat_0=0 +lon_0=23 +k=0.9996 +x_0=500000 +ellps=WGS84", 38.0,
         23.7, 2.0},
        {"(UTM) Universal Transverse Mercator", Wgs84, [] {}, "+proj=tmerc +lon_0=9 +k=0.9996 +ellps=WGS84", 48.0, 9.5,
         2.0},
        {"(BNG) British National Grid", Osgb, [] {}, "+proj=tmerc +lat_0=49 +lon_0=-2 +k=0.9996012717 +ellps=airy",
         54.0, -2.5, 2.0},
        {"(IG) Irish Grid", Ireland65, [] {}, "+proj=tmerc +lat_0=53.5 +lon_0=-8 +k=1.000035 +ellps=mod_airy", 53.0,
         -7.5, 1.5},
        {"(NZG) New Zealand Grid", Wgs84, [] {},
         "+proj=nzmg +lat_0=-41 +lon_0=173 +x_0=2510000 +y_0=6023150 +ellps=intl", -41.3, 174.8, 1.0},
        {"(SG) Swedish Grid", Rt90, [] {}, "+proj=tmerc +lat_0=0 +lon_0=15.80827778 +k=1 +ellps=bessel", 63.8, 18.1,
         2.0},
        {"(SUI) Swiss Grid", Ch1903, [] {}, "+proj=somerc +lat_0=46.952405555 +lon_0=7.439583333 +k_0=1 +ellps=bessel",
         46.8, 8.2, 1.0},
        {"(I) France Zone I", Ntf, [] {},
         "+proj=lcc +lat_0=49.5 +lon_0=2.33722917 +lat_1=48.5985228 +lat_2=50.3959117 +a=6378249.2 +rf=293.466021",
         49.6, 3.1, 1.0},
        {"(II) France Zone II", Ntf, [] {},
         "+proj=lcc +lat_0=46.8 +lon_0=2.33722917 +lat_1=45.8989244 +lat_2=47.6960144 +a=6378249.2 +rf=293.466021",
         46.1, 1.5, 1.0},
        {"(III) France Zone III", Ntf, [] {},
         "+proj=lcc +lat_0=44.1 +lon_0=2.33722917 +lat_1=43.1992914 +lat_2=44.9960939 +a=6378249.2 +rf=293.466021",
         43.3, 5.4, 1.0},
        {"(IV) France Zone IV", Ntf, [] {},
         "+proj=lcc +lat_0=42.165 +lon_0=2.33722917 +lat_1=41.5603877 +lat_2=42.7676633 +a=6378249.2 "
         "+rf=293.466021",
         42.0, 9.0, 1.0},
        {"Lambert Conformal Conic", Wgs84,
         [] {
             geodesy::MapProjection().ProjStdParallel1 = 33;
             geodesy::MapProjection().ProjStdParallel2 = 45;
             geodesy::MapProjection().ProjCentralMeridian = -96;
         },
         "+proj=lcc +lat_1=33 +lat_2=45 +lon_0=-96 +lat_0=0 +ellps=WGS84", 40.5, -80.25, 3.0},
        {"(A)Lambert Azimuthal Equal Area", Wgs84,
         [] {
             geodesy::MapProjection().ProjOriginLat = 52;
             geodesy::MapProjection().ProjCentralMeridian = 10;
         },
         "+proj=laea +lat_0=52 +lon_0=10 +R=6378137", 45.1, 25.7, 3.0},
        {"(EQC) Equidistant Conic", Wgs84,
         [] {
             // With both standard parallels at 40 the cone touches the globe along a single
             // parallel, the special case in which a formula dividing by the difference of the two
             // would break down.
             geodesy::MapProjection().ProjStdParallel1 = 40;
             geodesy::MapProjection().ProjStdParallel2 = 40;
             geodesy::MapProjection().ProjCentralMeridian = 20;
         },
         "+proj=eqdc +lat_1=40 +lat_2=40 +lon_0=20 +lat_0=0 +ellps=WGS84", 55.3, 31.2, 3.0},
        {"Sinusoidal", Wgs84, [] { geodesy::MapProjection().ProjCentralMeridian = 15; },
         "+proj=sinu +lon_0=15 +ellps=WGS84", -33.9, 18.4, 3.0},
        {"Polyconic (American)", Wgs84, [] { geodesy::MapProjection().ProjCentralMeridian = -100; },
         "+proj=poly +lat_0=0 +lon_0=-100 +ellps=WGS84", 30.0, -110.0, 3.0},
        {"Albers Equal Area", Wgs84,
         [] {
             geodesy::MapProjection().ProjOriginLat = 23;
             geodesy::MapProjection().ProjStdParallel1 = 29.5;
             geodesy::MapProjection().ProjStdParallel2 = 45.5;
             geodesy::MapProjection().ProjCentralMeridian = -96;
         },
         "+proj=aea +lat_0=23 +lat_1=29.5 +lat_2=45.5 +lon_0=-96 +ellps=WGS84", 35.0, -75.0, 3.0},
        {"Van Der Grinten", Wgs84, [] { geodesy::MapProjection().ProjCentralMeridian = 0; },
         "+proj=vandg +lon_0=0 +R=6378137", 48.8, 2.3, 3.0},
        {"Vertical Near-Sided Perspective", Wgs84,
         [] {
             // From this height the visible disc reaches about 81 degrees from the point below the
             // viewer. The test box around 30 N 20 E lies within about 38 degrees of it, so every
             // position has a projection.
             geodesy::MapProjection().ProjHeight = 35786000;
             geodesy::MapProjection().ProjOriginLat = 0;
             geodesy::MapProjection().ProjCentralMeridian = 0;
         },
         "+proj=nsper +h=35786000 +lat_0=0 +lon_0=0 +R=6378137", 30.0, 20.0, 3.0},
        {"(WIV) Wagner IV", Wgs84, [] { geodesy::MapProjection().ProjCentralMeridian = 0; },
         "+proj=wag4 +lon_0=0 +R=6378137", 40.0, 100.0, 3.0},
        {"Bonne", Wgs84,
         [] {
             // The standard parallel of this projection is passed in ProjOriginLat, while PROJ
             // takes it as lat_1.
             geodesy::MapProjection().ProjOriginLat = 45;
             geodesy::MapProjection().ProjCentralMeridian = 5;
         },
         "+proj=bonne +lat_1=45 +lon_0=5 +ellps=WGS84", 50.0, -2.0, 3.0},
        // The two Robinson forms interpolate the same table by different schemes (about
        // 100 m apart here, up to 1 km elsewhere): 3 pixels more of 28 m.
        {"Robinson", Wgs84, [] { geodesy::MapProjection().ProjCentralMeridian = 0; }, "+proj=robin +lon_0=0 +R=7408677",
         40.0, 100.0, 2.0, 3.0},
        {"(MT0) Montana State Plane Zone 2500", Nad83, [] {},
         "+proj=lcc +lat_0=44.25 +lon_0=-109.5 +lat_1=45 +lat_2=49 +ellps=GRS80", 46.6, -112.0, 2.0},
        {"(ITA1) Italy Grid Zone 1", Intl1924Datum, [] {}, "+proj=tmerc +lon_0=9 +k=0.9996 +ellps=intl", 45.46, 9.19,
         2.0},
        {"(ITA2) Italy Grid Zone 2", Intl1924Datum, [] {}, "+proj=tmerc +lon_0=15 +k=0.9996 +ellps=intl", 41.9, 12.5,
         2.0},
        {"(VICMAP) Victoria", Agd66, [] {}, "+proj=tmerc +lon_0=145 +k=1 +ellps=aust_SA", -37.8, 144.96, 2.0},
        {"(VICGRID) Victoria", Agd66, [] {}, "+proj=lcc +lat_0=-37 +lon_0=145 +lat_1=-36 +lat_2=-38 +ellps=aust_SA",
         -37.8, 144.96, 2.0},
    };
    return cases;
}

TEST(CalibrationEngine, EveryProjectionAgreesWithProj)
{
    for (const ProjectionCase& c : Cases()) {
        // Three points leave no redundancy, so the pixel rounding of each goes straight into the
        // fit; five points average part of it out, hence the tighter tolerance.
        CheckAgainstProj(c, 3, 1.5);
        CheckAgainstProj(c, 5, 1.0);
    }
    // Index 4 is the British National Grid, so a case inserted above it in Cases() changes what
    // this line tests. Seven points use the whole position list of CheckAgainstProj.
    CheckAgainstProj(Cases()[4], 7, 1.0);  // second order, PolyCal on
}

TEST(CalibrationEngine, FitKindFollowsUsablePoints)
{
    struct Case {
        int points;
        bool polyCal;
        char fit;
    };
    // Both sides of each limit are covered: six points stay first order even with MapPolyCal on,
    // and seven do so when it is off. A single point gives kind '0'.
    for (const Case c : {Case{1, false, '0'}, Case{2, false, '2'}, Case{3, false, '3'}, Case{4, false, '5'},
                         Case{6, true, '5'}, Case{7, true, '6'}, Case{7, false, '5'}, Case{30, true, '6'}}) {
        ResetCalibration();
        data::MapPolyCal = c.polyCal;
        data::Calibration().MapDatumName = "WGS 84";
        data::Calibration().MapProjectionName = "Latitude/Longitude";
        // The remainders scatter the points so that they don't fall on one line, which would make
        // the fit fail. Point 5, for instance, gets x = 500 + 2 x 37 = 574 and y = 1250 % 997 + 5
        // = 258. Pixels and positions follow no common map, so only the kind of fit is checked.
        for (int i = 1; i <= c.points; ++i)
            SetLatLonPoint(i, 100 * i + (i % 3) * 37, 50 * i * i % 997 + i, 10 + 0.01 * i + 0.003 * (i % 3),
                           20 + std::fmod(0.013 * i * i, 0.7));
        platform::ScriptedDialogs dialogs;
        data::CalculateMapCalibration();
        EXPECT_EQ(data::Calibration().Fit.CalibrationFitType, c.fit) << c.points << " points";
        // Even one point, too few for a fit, brings up no message.
        EXPECT_TRUE(dialogs.asked.empty()) << c.points << " points";
    }
}

TEST(CalibrationEngine, TwoPointFitOfTheWorld)
{
    ResetCalibration();
    data::Calibration().MapDatumName = "WGS 84";
    data::Calibration().MapProjectionName = "Latitude/Longitude";
    SetLatLonPoint(1, 0, 0, 90, -180);
    SetLatLonPoint(2, 2500, 1250, -90, 180);
    data::CalculateMapCalibration();
    EXPECT_EQ(data::Calibration().Fit.CalibrationFitType, '2');
    EXPECT_DOUBLE_EQ(data::Calibration().Fit.CalTopNorthing, 90);
    EXPECT_DOUBLE_EQ(data::Calibration().Fit.CalLeftEasting, -180);
    // Latitude falls by 180 degrees over 1250 rows, which gives -0.144 per pixel; longitude rises
    // by 360 over 2500 columns, which gives 0.144. The signs are opposite because rows count
    // downwards.
    EXPECT_DOUBLE_EQ(data::Calibration().Fit.CalNorthingPerPixel, -0.144);
    EXPECT_DOUBLE_EQ(data::Calibration().Fit.CalEastingPerPixel, 0.144);
}

TEST(CalibrationEngine, FailuresShowTheMessageAndLeaveAZeroFit)
{
    struct Case {
        const char* name;
        std::function<void()> points;
        char fit;
    };
    // Two points on one pixel row would spread their degree of latitude over 10 - 10 = 0 rows, so
    // no northing scale exists.
    const Case cases[] = {
        {"same pixel row", [] { SetLatLonPoint(1, 0, 10, 50, 1); SetLatLonPoint(2, 100, 10, 49, 2); }, '2'},
        {"collinear pixels",
         [] {
             // Only the pixels lie on one line; the three positions form a proper triangle, so the
             // failure comes from the pixel side.
             SetLatLonPoint(1, 0, 0, 50, 1);
             SetLatLonPoint(2, 100, 100, 49, 2);
             SetLatLonPoint(3, 200, 200, 49.5, 3);
         },
         '3'},
        {"x is no integer",
         [] {
             SetLatLonPoint(1, 0, 0, 50, 1);
             SetLatLonPoint(2, 100, 100, 49, 2);
             // The point still counts as usable, as the expected kind '2' shows, and its text
             // fails only when it is turned into a number.
             data::Calibration().CalPoints[1].x = "12a";
         },
         '2'},
    };
    for (const Case& c : cases) {
        ResetCalibration();
        data::Calibration().MapDatumName = "WGS 84";
        data::Calibration().MapProjectionName = "Latitude/Longitude";
        // Filled with 5 beforehand, so that zeros afterwards prove that the failed calibration
        // cleared them.
        data::Calibration().Fit.CalAffineForward.fill(5);
        data::Calibration().Fit.CalAffineInverse.fill(5);
        data::Calibration().Fit.CalTopNorthing = data::Calibration().Fit.CalEastingPerPixel = 5;
        c.points();
        platform::ScriptedDialogs dialogs;
        data::CalculateMapCalibration();
        EXPECT_EQ(data::Calibration().Fit.CalibrationFitType, c.fit) << c.name;
        // ASSERT and not EXPECT, because the next line reads element 0.
        ASSERT_EQ(dialogs.asked.size(), 1u) << c.name;
        EXPECT_EQ(dialogs.asked[0].text, data::CalibrationErrorText) << c.name;
        // The two-point fit keeps its result in an origin and a scale per axis, the three-point
        // fit in the two affine blocks, so each kind is checked in its own fields.
        if (c.fit == '2') {
            EXPECT_EQ(data::Calibration().Fit.CalTopNorthing, 0) << c.name;
            EXPECT_EQ(data::Calibration().Fit.CalEastingPerPixel, 0) << c.name;
            // A zero scale places nothing.
            int x = 0, y = 0;
            data::LatLonToImagePixel(x, y, 50, 1);
            EXPECT_EQ(x, data::kPixelFailed) << c.name;
        } else {
            for (double v : data::Calibration().Fit.CalAffineForward) EXPECT_EQ(v, 0) << c.name;
            for (double v : data::Calibration().Fit.CalAffineInverse) EXPECT_EQ(v, 0) << c.name;
        }
    }
}

// A map whose first-order fit fails keeps the earlier map's blocks, which are evaluated in
// bilinear form: the earlier second-order map's c3 (its E² term) must not act as the E·N
// term, only the first-order terms place.
TEST(CalibrationEngine, FailedFirstOrderFitPlacesByTheEarlierFirstOrderTerms)
{
    // Second order, exactly: x = 1000 (E - 1) + 200 (E - 1)² = -800 + 600 E + 200 E²,
    // y = 900 (2 - N), E the longitude and N the latitude, on a 3 x 3 grid of points.
    ResetCalibration();
    data::MapPolyCal = true;
    data::Calibration().MapDatumName = "WGS 84";
    data::Calibration().MapProjectionName = "Latitude/Longitude";
    // Steps of half a degree give whole pixels: longitudes 1, 1.5 and 2 fall on columns 0, 550 and
    // 1200, latitudes 2, 1.5 and 1 on rows 0, 450 and 900. The casts therefore lose nothing, and
    // the nine points fit the formula exactly.
    int n = 1;
    for (const double lat : {2.0, 1.5, 1.0})
        for (const double lon : {1.0, 1.5, 2.0})
            SetLatLonPoint(n++, static_cast<int>(1000 * (lon - 1) + 200 * (lon - 1) * (lon - 1)),
                           static_cast<int>(900 * (2 - lat)), lat, lon);
    platform::ScriptedDialogs dialogs;
    ASSERT_TRUE(data::CalculateMapCalibration());
    ASSERT_EQ(data::Calibration().Fit.CalibrationFitType, '6');
    int x = 0, y = 0;
    data::LatLonToMapPixel(x, y, 1.25, 1.6);
    EXPECT_EQ(x, 672);  // 600 + 72
    EXPECT_EQ(y, 675);
    EXPECT_TRUE(dialogs.asked.empty());

    // The next map: four points whose pixels lie on one line.
    ResetCalibration();
    data::Calibration().MapDatumName = "WGS 84";
    data::Calibration().MapProjectionName = "Latitude/Longitude";
    // The pixels run from 0,0 to 300,300 along the diagonal. The reset turned MapPolyCal off, so
    // four points ask for the first-order fit, which has no solution here.
    for (int i = 0; i < 4; ++i) SetLatLonPoint(i + 1, 100 * i, 100 * i, 1.9 - 0.1 * i, 1.1 + 0.1 * i);
    EXPECT_FALSE(data::CalculateMapCalibration());
    ASSERT_EQ(data::Calibration().Fit.CalibrationFitType, '5');
    // The same dialog script has been in place since the first calibration, which showed nothing,
    // so the one message belongs to this failure.
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, data::CalibrationErrorText);
    data::LatLonToMapPixel(x, y, 1.25, 1.6);
    // If the earlier 200 acted as an E·N term, x would be 160 + 200 x 1.6 x 1.25 = 560. The row is
    // unchanged at 675 because y had no second-order part.
    EXPECT_EQ(x, 160);  // -800 + 600 x 1.6
    EXPECT_EQ(y, 675);
}

TEST(CalibrationEngine, UtmCentralMeridian)
{
    struct Case {
        const char* name;
        bool pointOneAtOrigin;
        double firstLon;
        double meridian;
    };
    // Zone 33 has its meridian at 33 x 6 - 183 = 15, and longitude 16.2 lies in the same zone.
    // Longitude -120 is exactly on a zone edge and counts to the zone east of it, with meridian
    // -117.
    for (const Case& c : {Case{"zone of point 1 at 0,0", true, -120, 15}, Case{"first usable 16.2", false, 16.2, 15},
                          Case{"first usable -120", false, -120, -117}}) {
        ResetCalibration();
        data::Calibration().MapDatumName = "WGS 84";
        data::Calibration().MapProjectionName = "(UTM) Universal Transverse Mercator";
        if (c.pointOneAtOrigin) {
            // Point 1 is excluded from the fit and yet decides the meridian through its zone. The
            // usable points at -120 would give -117, so the expected 15 can come only from here.
            data::Calibration().CalPoints[1].x = data::Calibration().CalPoints[1].y = "0";
            data::Calibration().CalPoints[1].zone = "33";
            data::Calibration().CalPoints[1].include = false;
        } else {
            data::Calibration().CalPoints[1].x = "5";  // included but incomplete: skipped
            data::Calibration().CalPoints[1].y = "5";
        }
        SetLatLonPoint(2, 10, 10, 40, c.firstLon);
        // The second usable point is half a degree further east and stays in the zone of the
        // first, so both would name the same meridian.
        SetLatLonPoint(3, 500, 400, 39.5, c.firstLon + 0.5);
        data::CalculateMapCalibration();
        EXPECT_EQ(geodesy::MapProjection().MapUtmCentralMeridian, c.meridian) << c.name;
    }
}

TEST(CalibrationEngine, PointChoiceRules)
{
    // Point 1 has a grid position that disagrees with its lat/lon: the lat/lon is used.
    // Point 2 is excluded, point 3 incomplete; points 4 and 5 become usable points 2 and 3.
    ResetCalibration();
    data::Calibration().MapDatumName = "WGS 84";
    data::Calibration().MapProjectionName = "Latitude/Longitude";
    SetLatLonPoint(1, 0, 0, 50, 10);
    data::Calibration().CalPoints[1].zone = "32U";
    data::Calibration().CalPoints[1].easting = "1";
    data::Calibration().CalPoints[1].northing = "1";
    SetLatLonPoint(2, 7, 9, 10, 10);
    data::Calibration().CalPoints[2].include = false;
    data::Calibration().CalPoints[3].x = data::Calibration().CalPoints[3].y = "3";
    // Point 3 has a pixel and whole degrees of latitude but no longitude, which makes it
    // incomplete.
    data::Calibration().CalPoints[3].latdeg = "1";
    SetLatLonPoint(4, 1000, 0, 50, 11);
    SetLatLonPoint(5, 0, 1000, 49, 10);
    data::CalculateMapCalibration();
    // Kind '3' shows that exactly points 1, 4 and 5 were used; one more would have given '5'. They
    // fix 50 N 10 E at 0,0, one degree east per 1000 columns and one degree south per 1000 rows,
    // so pixel 1000,1000 must be 49 N 11 E.
    ASSERT_EQ(data::Calibration().Fit.CalibrationFitType, '3');
    EXPECT_NEAR(data::MapPixelToLon(1000, 1000), 11, 1e-9);
    EXPECT_NEAR(data::MapPixelToLat(1000, 1000), 49, 1e-9);
}

TEST(CalibrationEngine, GridPointsOfANationalGrid)
{
    // Two BNG points entered by square letters and square coordinates only; the positions
    // of their full references by PROJ must fall on their pixels.
    ResetCalibration();
    data::Calibration().MapDatumName = geodesy::DatumTable[Osgb].Name;
    data::Calibration().MapProjectionName = "(BNG) British National Grid";
    // Unlike the definitions in Cases(), this one needs the false origin, because full grid
    // references are turned into positions with it below.
    const char* bng = "+proj=tmerc +lat_0=49 +lon_0=-2 +k=0.9996012717 +x_0=400000 +y_0=-100000 +ellps=airy";
    struct GridPoint {
        const char* square;
        double e, n;
        int x, y;
    };
    const GridPoint pts[] = {{"SU", 12000, 34000, 100, 5000}, {"TQ", 45000, 87000, 6000, 200}};
    for (int i = 0; i < 2; ++i) {
        data::TCalPoint& p = data::Calibration().CalPoints[static_cast<std::size_t>(i + 1)];
        p.x = std::to_string(pts[i].x);
        p.y = std::to_string(pts[i].y);
        // The latitude and longitude fields stay empty, so the engine has to get the position from
        // the square letters and the coordinates within the square.
        p.zone = pts[i].square;
        p.easting = Text(pts[i].e, 0);
        p.northing = Text(pts[i].n, 0);
    }
    data::CalculateMapCalibration();
    ASSERT_EQ(data::Calibration().Fit.CalibrationFitType, '2');
    // SU is square (4, 1) and TQ (5, 1) of the 100 km grid from the false origin.
    const double full[2][2] = {{400000 + 12000, 100000 + 34000}, {500000 + 45000, 100000 + 87000}};
    for (int i = 0; i < 2; ++i) {
        double lat, lon;
        ASSERT_TRUE(Proj(bng, PJ_INV, full[i][0], full[i][1], lat, lon));
        int x = 0, y = 0;
        // The fit has 133000 m over 5900 columns, about 22.5 m per pixel. Letters read one 100 km
        // square too far east would therefore shift x by more than 4400 pixels, against a
        // tolerance of 1.
        data::LatLonToImagePixel(x, y, lat, lon);
        EXPECT_NEAR(x, pts[i].x, 1) << pts[i].square;
        EXPECT_NEAR(y, pts[i].y, 1) << pts[i].square;
    }
}

TEST(CalibrationEngine, TransverseMercatorMapGivesTheUserGrid)
{
    ResetCalibration();
    data::Calibration().MapDatumName = "WGS 84";
    data::Calibration().MapProjectionName = "Transverse Mercator";
    // Set after the reset, which clears the projection parameters, and before the calibration,
    // which hands them on to the user grid.
    SetTm();
    SetLatLonPoint(1, 0, 0, 38, 23);
    SetLatLonPoint(2, 100, 100, 37.9, 23.1);
    data::CalculateMapCalibration();
    // Calibrating a Transverse Mercator map also copies its central meridian, scale factor and
    // false easting into the session's user grid. The two points above serve only to make a valid
    // two-point fit.
    EXPECT_EQ(core::TheMapSession().UserGridLon0, 23);
    EXPECT_EQ(core::TheMapSession().UserGridK0, 0.9996);
    EXPECT_EQ(core::TheMapSession().UserGridX0, 500000);
}

}  // namespace
}  // namespace mapmaking
