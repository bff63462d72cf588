// DUZ references: candidates against PROJ's UTM inverse on AGD66, and the candidates a map
// sheet keeps.
#include "data/duz_track.h"

#include "core/globals.h"
#include "data/track_store.h"
#include "geodesy/datums.h"
#include "tests/support/object_store_fixture.h"
#include "tests/support/tool_output.h"

#include <sstream>

namespace {

class DuzTrackTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        core::TheMapSession().SourceDatumIndex = geodesy::FindDatumIndex("Australian Geodetic 1966");
        data::ClearAllTracks(false);
    }
    void TearDown() override
    {
        data::ClearAllTracks(false);
        ObjectStoreTest::TearDown();
    }
};

TEST_F(DuzTrackTest, CandidatesAgreeWithProjInEachZone)
{
    // Six digits or nothing: read as numbers, exponents overflow or underflow, and a sign,
    // a point or a blank make another number than the figures say.
    using namespace std::string_literals;
    for (const std::string& bad : {"12345"s, "1234567"s, "E23456"s, "e99000"s, "000e99"s, "000e-9"s, "12.456"s, " 23456"s,
                                   "+12345"s, "0x1234"s, "12345\n"s, "12\0" "456"s})
        EXPECT_TRUE(data::DuzCandidates(bad).empty()) << bad;
    const auto c = data::DuzCandidates("123456");
    ASSERT_EQ(c.size(), 432u);
    if (!testsupport::HaveTool("cs2cs")) GTEST_SKIP() << "cs2cs is not installed";
    // Index = (zone - 52) * 144 + j * 16 + (k - 56).
    struct Pick {
        int zone, j, k;
    } picks[] = {{52, 0, 56}, {52, 4, 60}, {53, 3, 62}, {54, 8, 71}, {54, 5, 68}};
    for (const Pick& p : picks) {
        const std::size_t index = std::size_t((p.zone - 52) * 144 + p.j * 16 + (p.k - 56));
        const std::string e = std::to_string(p.j) + "12300", n = std::to_string(p.k) + "45600";
        const std::string out = testsupport::ToolOutput("echo '" + e + " " + n + "' | cs2cs -f %.9f +proj=utm +zone=" +
                                                        std::to_string(p.zone) + " +south +ellps=aust_SA +to +proj=longlat +ellps=aust_SA");
        double lon = 0, lat = 0;
        std::istringstream(out) >> lon >> lat;
        EXPECT_NEAR(c[index].Lat, lat, 1e-5) << p.zone << " " << e << " " << n;  // 1 m
        EXPECT_NEAR(c[index].Lon, lon, 1e-5) << p.zone << " " << e << " " << n;
    }
}

TEST_F(DuzTrackTest, OnlyCandidatesOnTheMapAreAdded)
{
    // A sheet round zone 53, easting 312300, northing 6245600 (about 33.9 S, 132.9 E).
    const auto all = data::DuzCandidates("123456");
    const data::DuzCandidate target = all[std::size_t(144 + 3 * 16 + 6)];
    auto sheet = [&](double lat, double lon) { return std::abs(lat - target.Lat) < 0.2 && std::abs(lon - target.Lon) < 0.2; };
    EXPECT_EQ(data::AddDuzTrackPoints(4, "123456", sheet), 1);
    EXPECT_EQ(data::AddDuzTrackPoints(4, "124457", sheet), 1);
    EXPECT_EQ(data::AddDuzTrackPoints(4, "999999", sheet), 0);
    EXPECT_EQ(data::AddDuzTrackPoints(4, "12345", sheet), 0);
    EXPECT_EQ(data::TrackTable[4].PointCount, 2);
    EXPECT_NEAR(data::TrackTable[4].Head->Lat, target.Lat, 1e-12);
}

}  // namespace
