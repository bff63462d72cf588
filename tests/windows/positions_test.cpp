// Positions typed into the waypoint edit dialog in degrees and in the grids on a datum
// other than WGS 84, the projection of a new waypoint and the distance table, each against
// the PROJ and GeographicLib tools.
#include "windows/project_waypoint.h"
#include "windows/waypoint_distance.h"
#include "windows/waypoint_entry.h"

#include "core/globals.h"
#include "data/object_tables.h"
#include "geodesy/datums.h"
#include "tests/mapmaking/reference_tools.h"
#include "tests/support/object_store_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

namespace windows {
namespace {

using mapmakingtest::Capture;

// Runs the waypoint edit dialog's storing, the projection of a point and the distance table
// without a window, and compares what they leave in the waypoint table or return as text with a
// reference. Most references come from a command-line tool: the test prints the input into a
// buffer, pipes it through the tool with Capture and reads the numbers back; the others are worked
// by hand. Session, settings and waypoint table are global, so the fixture sets the datum and
// capacity before a test, and a test sets the position format or distance unit it needs. The
// fixture's hooks, dialogs and clock show which controls were asked for, which messages appeared
// and what time was stamped.
constexpr double SphereRadius = 6366707.0195;  // one minute of arc = 1852 m

// The towgs84 and ellipsoid terms of a datum of our table, so that the tools use the same
// three-parameter shift.
std::string DatumTerms(int datum)
{
    // The index is used unchecked, so it must be one that FindDatumIndex found in the table.
    const geodesy::TDatumRec& d = geodesy::DatumTable[datum];
    const geodesy::TEllipsoidRec& e = geodesy::EllipsoidTable[d.EllipsoidIndex];
    char text[200];
    // The shift goes in as whole metres, in the direction from this datum to WGS 84, which is how
    // +towgs84 reads it.
    std::snprintf(text, sizeof text, "+a=%.4f +rf=%.9f +towgs84=%d,%d,%d", e.SemiMajorAxis, e.InverseFlattening, d.DX,
                  d.DY, d.DZ);
    return text;
}

// Two numbers of a tool's first output line.
std::pair<double, double> TwoNumbers(const std::string& output)
{
    std::istringstream in(output);
    // Both start at zero, so empty output from a tool gives 0, 0 rather than stray values, and a
    // comparison with a real position fails. Further columns, such as the height from cs2cs, are
    // left unread.
    double a = 0, b = 0;
    in >> a >> b;
    return {a, b};
}

class PositionEntry : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so that the datum and capacity set after it are the ones the
        // test sees.
        ObjectStoreTest::SetUp();
        core::TheMapSession().SourceDatumIndex = geodesy::FindDatumIndex("WGS 84");
        core::TheSettings().WaypointCapacity = 1000;
    }
    void TearDown() override
    {
        // The control pointers are cleared before the base tear-down, so that it finds none left
        // in the table.
        for (auto& w : data::WaypointTable) w.Control = nullptr;
        ObjectStoreTest::TearDown();
    }
};

// One position written twice: as the texts a user types, and as the numbers and projection terms
// cs2cs takes. The two halves must name the same place, or the case compares different points.
struct GridCase {
    const char* format;
    const char* datum;
    const char* zone;
    const char* hemisphere;
    const char* easting;
    const char* northing;
    const char* projTerms;  // the grid for cs2cs, metres in; "" for degrees
    double x, y;            // cs2cs input (grid metres, or lon lat degrees)
};

// Molodensky against PROJ's Helmert shift and the grid series differ by well under 2 m.
constexpr double Tolerance = 2e-5;  // degrees

TEST_F(PositionEntry, DegreesAndGridsOnAnotherDatumAgreeWithCs2cs)
{
    REQUIRE_TOOLS("cs2cs");
    // The British row shows how the halves match: square TQ has its corner at 500000 E, 100000 N,
    // so 30000 and 80000 within it are 530000 and 180000 on the whole grid. In the degree row, 45
    // degrees 30 minutes 30 seconds is 45 + 30/60 + 30/3600 = 45.508333, and 9 with .2 is 9.2.
    const GridCase cases[] = {
        {"utm", "European 1950", "32", "N", "512345", "5040000", "+proj=utm +zone=32", 512345, 5040000},
        {"utm", "European 1950", "33", "S", "300000", "6100000", "+proj=utm +zone=33 +south", 300000, 6100000},
        {"bng", "Ord Srvy Grt Britn", "TQ", "N", "30000", "80000",
         "+proj=tmerc +lat_0=49 +lon_0=-2 +k=0.9996012717 +x_0=400000 +y_0=-100000", 530000, 180000},
        {"DEG", "European 1950", "", "", "", "", "", 9.2, 45.508333333333},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.zone);
        const int datum = geodesy::FindDatumIndex(c.datum);
        WaypointEntry entry = NewWaypointEntry(datum);
        std::string format = "DEG";
        // The degree case comes last, while the session's format is still "bng" from the case
        // before; that it stores correctly shows that the "DEG" argument picks the degree fields.
        if (std::string(c.format) == "DEG") {
            entry.LatDeg = "45";
            entry.LatMin = "30 30";  // minutes and seconds
            entry.LatNS = "N";
            entry.LongDeg = "9";
            entry.LongMin = ".2";  // a fraction of a degree
            entry.LongEW = "E";
        } else {
            core::TheMapSession().PositionFormat = c.format;
            // "Alt" makes the store read zone, easting and northing by the session's position
            // format, so that format has to be set before the call.
            format = "Alt";
            entry.Zone = c.zone;
            entry.Hemisphere = c.hemisphere;
            entry.Easting = c.easting;
            entry.Northing = c.northing;
        }
        // Slot 7 is reused by each case, so a refused entry must stop the test here; otherwise the
        // checks below would read the position of the case before.
        ASSERT_EQ(StoreWaypointEntry(true, 7, entry, format), EntryOutcome::Stored);
        const std::string from = std::string(*c.projTerms ? c.projTerms : "+proj=longlat") + " " + DatumTerms(datum);
        char input[100];
        std::snprintf(input, sizeof input, "%.9f %.9f", c.x, c.y);
        // With these +proj terms cs2cs writes longitude before latitude, hence the order of the
        // two names.
        const auto [lon, lat] = TwoNumbers(
            Capture("echo '" + std::string(input) + "' | cs2cs -f %.9f " + from + " +to +proj=longlat +datum=WGS84"));
        EXPECT_NEAR(data::WaypointTable[7].Lat, lat, Tolerance);
        EXPECT_NEAR(data::WaypointTable[7].Lon, lon, Tolerance);
        EXPECT_EQ(hooks.waypointControlsCreated.back(), 7);
    }
}

TEST_F(PositionEntry, BlankMinutesAreZeroAndBadOrOriginEntriesStoreNothing)
{
    WaypointEntry entry = NewWaypointEntry(core::TheMapSession().SourceDatumIndex);
    entry.LatDeg = "45";
    entry.LongDeg = "7";
    entry.LongMin = "30";
    entry.LongEW = "W";
    // LatMin was never filled in and counts as zero. The longitude is 7 + 30/60 = 7.5, made
    // negative by the W.
    ASSERT_EQ(StoreWaypointEntry(true, 3, entry, "DEG"), EntryOutcome::Stored);
    EXPECT_DOUBLE_EQ(data::WaypointTable[3].Lat, 45.0);
    EXPECT_DOUBLE_EQ(data::WaypointTable[3].Lon, -7.5);
    EXPECT_FALSE(data::WaypointTable[3].Name.empty());  // a generated name

    WaypointEntry origin = NewWaypointEntry(core::TheMapSession().SourceDatumIndex);
    origin.LatDeg = origin.LongDeg = "0";
    EXPECT_EQ(StoreWaypointEntry(true, 4, origin, "DEG"), EntryOutcome::AtOrigin);
    EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[4]));
    EXPECT_EQ(dialogs.Texts().back(), "A Waypoint cannot be placed at Latitude 0, Longitude 0");

    WaypointEntry text = entry;
    // The copy differs from the stored entry in this one field, so the refusal can only come from
    // it: a number followed by a letter is not read as 1.
    text.LatMin = "1x";
    EXPECT_EQ(StoreWaypointEntry(true, 5, text, "DEG"), EntryOutcome::Invalid);
    EXPECT_EQ(dialogs.Texts().back(), "All the Position Fields are not entered correctly");

    core::TheMapSession().PositionFormat = "bng";
    WaypointEntry grid = NewWaypointEntry(core::TheMapSession().SourceDatumIndex);
    grid.Zone = "T1";  // no such square
    grid.Easting = "100";
    grid.Northing = "200";
    EXPECT_EQ(StoreWaypointEntry(true, 5, grid, "Alt"), EntryOutcome::Invalid);
    grid.Zone = "TQ";
    // A lenient number reader would take "1e" as 1 and drop the unfinished exponent; here it must
    // be refused.
    grid.Easting = "1e";
    EXPECT_EQ(StoreWaypointEntry(true, 5, grid, "Alt"), EntryOutcome::Invalid);
    // A blank easting counts as cancelling, not as a mistake, even though zone and northing are
    // filled in.
    grid.Easting = " ";
    EXPECT_EQ(StoreWaypointEntry(true, 5, grid, "Alt"), EntryOutcome::Cancelled);
    // The four refused entries above all aimed at slot 5, so this one check covers them together.
    EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[5]));

    // A Maidenhead locator alone places the waypoint at its square's south-west corner.
    core::TheMapSession().PositionFormat = "mh";
    WaypointEntry locator = NewWaypointEntry(core::TheMapSession().SourceDatumIndex);
    locator.Zone = "JN45";
    ASSERT_EQ(StoreWaypointEntry(true, 6, locator, "Alt"), EntryOutcome::Stored);
    // Field JN starts at 0 E, 40 N; square 45 adds 4 x 2 degrees east and 5 x 1 degree north.
    EXPECT_NEAR(data::WaypointTable[6].Lat, 45, 1e-9);
    EXPECT_NEAR(data::WaypointTable[6].Lon, 8, 1e-9);

    // An edited waypoint that fails keeps every value.
    const data::WayPoints before = data::WaypointTable[3];
    // False edits the existing slot, here the one stored at the start of this test. The unchanged
    // date shows that nothing is stamped before the fields are accepted.
    EXPECT_EQ(StoreWaypointEntry(false, 3, text, "DEG"), EntryOutcome::Invalid);
    EXPECT_EQ(data::WaypointTable[3].Lat, before.Lat);
    EXPECT_EQ(data::WaypointTable[3].Date, before.Date);
}

TEST_F(PositionEntry, EditingShowsTheStoredValuesAndSavingUnchangedKeepsThePosition)
{
    core::TheMapSession().PositionFormat = "utm";
    core::TheSettings().AltitudeUnit = "Meters";
    // A reference, so the checks after saving read the rewritten slot.
    data::WayPoints& w = data::WaypointTable[8];
    w.Name = "Alp";
    w.Lat = 47.5;
    w.Lon = 9.5;  // zone 32U
    w.Altitude = 1000;
    const WaypointEntry entry = WaypointEntryFromSlot(8);
    EXPECT_EQ(entry.Zone, "32");
    EXPECT_EQ(entry.Hemisphere, "N");
    // Altitudes are stored in feet and shown in whole metres: 1000 x 0.3048 = 304.8, shown as 305.
    EXPECT_EQ(entry.Altitude, "305");
    clock.now = 45000.5;
    ASSERT_EQ(StoreWaypointEntry(false, 8, entry, "Alt"), EntryOutcome::Stored);
    // Rounding to whole metres moves each coordinate by at most half a metre, about 0.0000045
    // degrees of latitude and 0.0000067 of longitude here, within the tolerance.
    EXPECT_NEAR(w.Lat, 47.5, 1e-5);  // whole metres
    EXPECT_NEAR(w.Lon, 9.5, 1e-5);
    // Saving converts the rounded text back, 305 / 0.3048 = 1000.656, so an unchanged save may
    // shift the altitude slightly though it keeps the position.
    EXPECT_NEAR(w.Altitude, 1000.656, 1e-3);
    EXPECT_EQ(w.Date, 45000.5);
    EXPECT_TRUE(hooks.waypointControlsCreated.empty());
}

// ---------------------------------------------------------------- projection

TEST_F(PositionEntry, GreatCircleProjectionOnTheSphereAgreesWithGeod)
{
    REQUIRE_TOOLS("geod");
    const struct {
        // The third case crosses the date line: 120 nautical miles east along the equator are 2
        // degrees, from 179.5 to 181.5, which is also -178.5.
        double lat, lon, bearing, nm;
    } cases[] = {{40, -70, 37, 100}, {-33.9, 18.4, 250, 3000}, {0, 179.5, 90, 120}, {10, 20, 0, 60}};
    for (const auto& c : cases) {
        double lat = 0, lon = 0;
        // The distance comes before the bearing here, while geod takes the bearing first and the
        // distance in metres.
        ProjectGreatCircle(c.lat, c.lon, c.nm, c.bearing, true, 0, lat, lon);
        char input[120];
        std::snprintf(input, sizeof input, "%.9f %.9f %.9f %.3f", c.lat, c.lon, c.bearing, c.nm * 1852);
        const auto [refLat, refLon] = TwoNumbers(
            Capture("echo '" + std::string(input) + "' | geod -f %.10f +a=" + std::to_string(SphereRadius) + " +es=0"));
        EXPECT_NEAR(lat, refLat, 1e-8);
        // The remainder drops whole turns, so 181.5 and -178.5 count as the same longitude.
        EXPECT_NEAR(std::remainder(lon - refLon, 360.0), 0, 1e-8);
    }
}

TEST_F(PositionEntry, EllipsoidalProjectionFollowsTheGeocentricLatitudes)
{
    // 60 nm north from the equator: lat' = 1 degree, then made geographic again.
    const double f = 1 / 298.257223563;
    double lat = 0, lon = 0;
    ProjectGreatCircle(0, 0, 60, 0, false, f, lat, lon);
    // The tangent of the geographic latitude is that of the geocentric one divided by (1 - f)
    // squared, which turns 1 degree into about 1.0067.
    const double expected = std::atan(std::tan(1.0 * M_PI / 180) / ((1 - f) * (1 - f))) * 180 / M_PI;
    EXPECT_NEAR(lat, expected, 1e-12);
    EXPECT_NEAR(lon, 0, 1e-12);
}

TEST_F(PositionEntry, UtmProjectionAgreesWithCs2csThereAndBack)
{
    REQUIRE_TOOLS("cs2cs");
    const int wgs84 = core::TheMapSession().SourceDatumIndex;
    const double lat0 = 47.3, lon0 = 8.6, metres = 25000, bearing = 123;
    double lat = 0, lon = 0;
    ASSERT_TRUE(ProjectOnUtm(lat0, lon0, metres, bearing, 9, wgs84, lat, lon));
    char input[100];
    std::snprintf(input, sizeof input, "%.10f %.10f", lon0, lat0);
    const auto [e, n] =
        TwoNumbers(Capture("echo '" + std::string(input) +
                           "' | cs2cs -f %.6f +proj=longlat +datum=WGS84 +to +proj=utm +zone=32 +datum=WGS84"));
    // A grid bearing runs clockwise from grid north, so the sine gives the easting and the cosine
    // the northing: 25000 m at 123 degrees is about 20967 m east and 13616 m south.
    const double b = bearing * M_PI / 180;
    // The buffer can be reused because the first tool call has already run and its numbers are in
    // e and n.
    std::snprintf(input, sizeof input, "%.6f %.6f", e + metres * std::sin(b), n + metres * std::cos(b));
    const auto [refLon, refLat] =
        TwoNumbers(Capture("echo '" + std::string(input) +
                           "' | cs2cs -f %.10f +proj=utm +zone=32 +datum=WGS84 +to +proj=longlat +datum=WGS84"));
    EXPECT_NEAR(lat, refLat, 1e-7);  // about a centimetre
    EXPECT_NEAR(lon, refLon, 1e-7);
}

TEST_F(PositionEntry, ProjectingFromAWaypointMakesANewOneAndRefusesBadInput)
{
    // On the sphere 60 nautical miles are exactly one degree, which the expected latitude of 11
    // below relies on.
    core::TheMapSession().SphericalDistances = true;
    data::WayPoints& start = data::WaypointTable[1];
    start.Name = "Start";
    start.Lat = 10;
    start.Lon = 20;
    start.Symbol = 9;
    ProjectRequest request{"Start", "0", "Nautical Miles", "0", "True", "Lat/Lon"};
    // An empty name means that no waypoint was made; the dialog's last text says why. A distance
    // of "0" counts as none given.
    EXPECT_EQ(ProjectNewPoint(request), "");
    EXPECT_EQ(dialogs.Texts().back(), "Distance not specified");
    request.Start = "Nowhere";
    request.Distance = "60";
    EXPECT_EQ(ProjectNewPoint(request), "");
    EXPECT_EQ(dialogs.Texts().back(), "Start Waypoint not specified");
    request.Start = "*Last Trackpoint";
    EXPECT_EQ(ProjectNewPoint(request), "");
    EXPECT_EQ(dialogs.Texts().back(), "There is no Track available");

    request.Start = "Start";
    const std::string name = ProjectNewPoint(request);
    ASSERT_FALSE(name.empty());
    // The projection picks the free slot itself, so the test learns it from the control that was
    // asked for.
    const int slot = hooks.waypointControlsCreated.back();
    EXPECT_EQ(data::WaypointTable[slot].Name, name);
    EXPECT_NEAR(data::WaypointTable[slot].Lat, 11, 1e-9);
    EXPECT_NEAR(data::WaypointTable[slot].Lon, 20, 1e-9);
    EXPECT_EQ(data::WaypointTable[slot].Symbol, 9);
    EXPECT_EQ(dialogs.Texts().back(), "Waypoint Projected successfully as " + name);
    EXPECT_DOUBLE_EQ(UnitToNauticalMilesFactor("Kilometres"), 0.5399568035);
}

// ---------------------------------------------------------------- distance table

TEST_F(PositionEntry, DistanceTableAgreesWithGeodAndRhumbSolveOnTheSphere)
{
    REQUIRE_TOOLS("geod", "RhumbSolve");
    core::TheMapSession().SphericalDistances = true;
    core::TheSettings().DistanceUnit = "Nautical Miles";
    const double a[2] = {51.5, -0.1}, b[2] = {40.7, -74.0};
    data::WaypointTable[4] = {};
    data::WaypointTable[4].Lat = a[0];
    data::WaypointTable[4].Lon = a[1];
    data::WaypointTable[9].Lat = b[0];
    data::WaypointTable[9].Lon = b[1];
    const auto rows = DistanceTableRows();
    // Rows hold slot numbers in rising order; slot 4 has a position but no name and is still
    // listed.
    ASSERT_EQ(rows, (std::vector<int>{4, 9}));
    // Row numbers count from 1, so 1 and 2 stand for slots 4 and 9.
    const DistanceTexts t = WaypointDistanceTexts(1, 2, rows);

    char input[100];
    std::snprintf(input, sizeof input, "%.6f %.6f %.6f %.6f", a[0], a[1], b[0], b[1]);
    std::istringstream geod(
        Capture("echo '" + std::string(input) + "' | geod -I -f %.8f +a=" + std::to_string(SphereRadius) + " +es=0"));
    double az1 = 0, az2 = 0, metres = 0;
    // In inverse mode geod writes the azimuth, the back azimuth and then the distance, so three
    // numbers must be read to reach the metres.
    geod >> az1 >> az2 >> metres;
    EXPECT_NEAR(std::stod(t.GreatCircleDistance), metres / 1852, 1e-3);
    EXPECT_EQ(t.GreatCircleDistance.substr(t.GreatCircleDistance.size() - 3), " nm");
    // geod gives westerly azimuths as negative, so -72 becomes 288. The tolerance is just over
    // half of the last shown decimal.
    EXPECT_NEAR(std::stod(t.GreatCircleTrue), std::fmod(az1 + 360, 360), 0.051);

    const auto [rhumbAzimuth, rhumbMetres] = TwoNumbers(
        Capture("echo '" + std::string(input) + "' | RhumbSolve -i -p 6 -e " + std::to_string(SphereRadius) + " 0"));
    EXPECT_NEAR(std::stod(t.RhumbLineDistance), rhumbMetres / 1852, 1e-3);
    EXPECT_NEAR(std::stod(t.RhumbLineTrue), std::fmod(rhumbAzimuth + 360, 360), 0.051);

    // The same row twice has no direction: the distance is a bare "0" without its unit and the
    // bearing is dashes.
    const DistanceTexts same = WaypointDistanceTexts(2, 2, rows);
    EXPECT_EQ(same.GreatCircleDistance, "0");
    EXPECT_EQ(same.RhumbLineMagnetic, "---");
}

}  // namespace
}  // namespace windows
