// Magnetic declination against the published World Magnetic Model test values, the
// model-date ranges, the decimal-year rule and the built-in copy of the model files.
#include "geodesy/magnetic_variation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "geodesy/magnetic_models.h"
#include "platform/clock.h"

namespace geodesy {
namespace {

struct Published {
    double year, altKm, lat, lon, x, y, z, h, f, incl, decl;
};

std::vector<Published> ReadTestValues()
{
    std::ifstream in(std::string(TROVIM_FIXTURES_DIR) + "/magnetic/WMM_TEST_VALUES.csv");
    std::vector<Published> rows;
    std::string line;
    std::getline(in, line);  // column names
    while (std::getline(in, line)) {
        for (char& c : line)
            if (c == ',') c = ' ';
        std::istringstream row(line);
        Published p;
        if (row >> p.year >> p.altKm >> p.lat >> p.lon >> p.x >> p.y >> p.z >> p.h >> p.f >> p.incl >> p.decl)
            rows.push_back(p);
    }
    return rows;
}

TEST(MagneticVariation, ReproducesPublishedTestValues)
{
    const auto rows = ReadTestValues();
    ASSERT_GT(rows.size(), 200u);
    for (const Published& p : rows) {
        SCOPED_TRACE(testing::Message() << p.year << " " << p.altKm << " km " << p.lat << " " << p.lon);
        MagneticField field;
        ASSERT_TRUE(ComputeMagneticField(p.year, p.altKm, p.lat, p.lon, field));
        // The rows before 2020 were computed with the first WMM2015 release, which the 2019
        // revision built in here replaced (up to about 0.2 degree near the poles, a few nT
        // elsewhere).
        const bool firstRelease = p.year < 2020.0;
        const double angleTolerance = firstRelease ? 0.25 : 0.01;
        const double fieldTolerance = firstRelease ? 200 : 0.1 + 1e-6 * p.f;
        EXPECT_NEAR(field.declination, p.decl, angleTolerance);
        EXPECT_NEAR(field.inclination, p.incl, angleTolerance);
        EXPECT_NEAR(field.x, p.x, fieldTolerance);
        EXPECT_NEAR(field.y, p.y, fieldTolerance);
        EXPECT_NEAR(field.z, p.z, fieldTolerance);
        EXPECT_NEAR(field.f, p.f, fieldTolerance);
    }
}

TEST(MagneticVariation, DateAndPositionRanges)
{
    MagneticField field;
    EXPECT_FALSE(ComputeMagneticField(2014.999, 0, 10, 10, field));
    EXPECT_TRUE(ComputeMagneticField(2015.0, 0, 10, 10, field));
    // The newest model runs five years past its end, and no further.
    EXPECT_TRUE(ComputeMagneticField(2035.0, 0, 10, 10, field));
    EXPECT_FALSE(ComputeMagneticField(2035.01, 0, 10, 10, field));

    EXPECT_EQ(ComputeDeclination(1, 1, 2014, 10, 10), kNoMagneticVariation);
    EXPECT_EQ(ComputeDeclination(1, 6, 2036, 10, 10), kNoMagneticVariation);
    EXPECT_NE(ComputeDeclination(1, 6, 2033, 10, 10), kNoMagneticVariation);
    EXPECT_NE(ComputeDeclination(1, 6, 2024, 80, 10), kNoMagneticVariation);
    EXPECT_EQ(ComputeDeclination(1, 6, 2024, 80.0001, 10), kNoMagneticVariation);
    EXPECT_EQ(ComputeDeclination(1, 6, 2024, -80.0001, 10), kNoMagneticVariation);
    EXPECT_NE(ComputeDeclination(1, 6, 2024, 10, -180), kNoMagneticVariation);
    EXPECT_EQ(ComputeDeclination(1, 6, 2024, 10, -180.5), kNoMagneticVariation);
}

TEST(MagneticVariation, ModelChosenByDate)
{
    // A date on the boundary of two sets uses the newer one: just before it the older
    // set, extrapolated, gives a visibly different field.
    MagneticField before, at;
    ASSERT_TRUE(ComputeMagneticField(2019.99999, 0, -60, -60, before));
    ASSERT_TRUE(ComputeMagneticField(2020.0, 0, -60, -60, at));
    EXPECT_GT(std::abs(before.f - at.f), 1.0);
}

TEST(MagneticVariation, DecimalYear)
{
    EXPECT_DOUBLE_EQ(DecimalYearOf(15, 3, 2000), 2000 + 75.0 / 366);
    EXPECT_DOUBLE_EQ(DecimalYearOf(15, 3, 2001), 2001 + 74.0 / 365);
    EXPECT_DOUBLE_EQ(DecimalYearOf(15, 2, 2000), 2000 + 46.0 / 365);
    EXPECT_DOUBLE_EQ(DecimalYearOf(1, 3, 2100), 2100 + 60.0 / 365);  // 2100 is no leap year
}

TEST(MagneticVariation, TodayFromTheClock)
{
    platform::FakeClock clock;
    clock.now = 45823.5;  // 15 June 2025, midday
    platform::InstallClock(&clock);
    const double today = GetMagneticVariation(51.5, -0.1);
    clock.now = 80000;  // 2119: no model
    const double farFuture = GetMagneticVariation(51.5, -0.1);
    platform::InstallClock(nullptr);
    EXPECT_DOUBLE_EQ(today, ComputeDeclination(15, 6, 2025, 51.5, -0.1));
    EXPECT_EQ(farFuture, kNoMagneticVariation);
}

TEST(MagneticVariation, BuiltInModelsMatchTheResourceFiles)
{
    for (const auto& model : EmbeddedMagneticModels()) {
        SCOPED_TRACE(model.fileName);
        std::ifstream in(std::string(TROVIM_SOURCE_DIR) + "/resources/magnetic/" + model.fileName, std::ios::binary);
        ASSERT_TRUE(in);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), model.text);
    }
}

}  // namespace
}  // namespace geodesy
