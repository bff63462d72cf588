// Map-book references: the candidate positions against PROJ's inverse UTM (south zones) on
// the Australian National ellipsoid, their order, and the first accepted candidate.
#include "mapmaking/qmb_find.h"

#include "tests/mapmaking/reference_tools.h"

#include <gtest/gtest.h>

#include <sstream>

namespace mapmaking {
namespace {

TEST(QmbFind, CandidatesMatchProjInverseUtm)
{
    REQUIRE_TOOLS("cs2cs");
    const auto candidates = data::DuzCandidates("456234");
    // Three zones (52 to 54) times nine leading easting digits (0 to 8) times sixteen northing
    // prefixes (56 to 71) make 432. The reference gives the rest: 456 becomes 45600 and 234
    // becomes 23400.
    ASSERT_EQ(candidates.size(), 432u);
    EXPECT_EQ(candidates.front().Zone, 52);
    EXPECT_EQ(candidates.front().Easting, 45600);
    EXPECT_EQ(candidates.front().Northing, 5623400);
    EXPECT_EQ(candidates.back().Zone, 54);
    EXPECT_EQ(candidates.back().Easting, 845600);
    EXPECT_EQ(candidates.back().Northing, 7123400);
    // The index is zone * 144 + digit * 16 + prefix, each counted from its first value. So 150 is
    // zone 53, digit 0, prefix 62.
    for (std::size_t i : {0u, 17u, 150u, 144u * 2 + 3 * 16 + 5, 431u}) {
        const data::DuzCandidate& c = candidates[i];
        std::ostringstream command;
        command << "echo '" << c.Easting << " " << c.Northing << "' | cs2cs +proj=utm +zone=" << c.Zone
                << " +south +ellps=aust_SA +to +proj=longlat +ellps=aust_SA -f %.7f";
        std::istringstream out(mapmakingtest::Capture(command.str()));
        double lon = 0, lat = 0;
        ASSERT_TRUE(out >> lon >> lat) << command.str();
        // 1e-5 degrees is about a metre on the ground.
        EXPECT_NEAR(c.Lat, lat, 1e-5) << i;
        EXPECT_NEAR(c.Lon, lon, 1e-5) << i;
    }
    // Zone 54, digit 3, prefix 61.
    const data::DuzCandidate& worked = candidates[2 * 144 + 3 * 16 + 5];
    EXPECT_EQ(worked.Easting, 345600);
    EXPECT_EQ(worked.Northing, 6123400);
}

TEST(QmbFind, FirstAcceptedCandidateAndBadReferences)
{
    data::DuzCandidate found{};
    int tried = 0;
    ASSERT_TRUE(FindQmbPosition(
        "456234",
        [&](const data::DuzCandidate& c) {
            ++tried;
            return c.Zone == 54 && c.Easting == 345600 && c.Northing == 6123400;
        },
        found));
    // The wanted candidate has index 341, and the search calls the test for it and the 341 before
    // it, 342 calls in all.
    EXPECT_EQ(tried, 2 * 144 + 3 * 16 + 6);
    EXPECT_EQ(found.Zone, 54);
    // Too short, too long, a letter among the digits, and empty. The test function would accept
    // anything, so a false result with no calls shows that the reference is refused before a
    // candidate is tried.
    for (const char* bad : {"45623", "4562345", "45a234", ""}) {
        tried = 0;
        EXPECT_FALSE(FindQmbPosition(
            bad, [&](const data::DuzCandidate&) { return ++tried, true; }, found))
            << bad;
        EXPECT_EQ(tried, 0);
    }
}

}  // namespace
}  // namespace mapmaking
