// The fast field reader of large data files: numbers as the shared field reader reads them,
// and fields kept in single precision.
#include "data/comma_fields.h"

#include "core/string_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(CommaFields, NumbersAsTheSharedReaderReadsThem)
{
    // Letters are blanks to the shared reader: infinities and NaNs are no numbers there.
    const char* const fields[] = {"12.5",  " -3.25 ", "+7",   "1e3",  "-0",     "abc", "nan",
                                  "-nan",  "inf",     "-inf", "+inf", "INF",    "1e999", "-1e400",
                                  "4,5",   ".5",      "5.",   "-",    "0x10",   "1.5e-3"};
    for (const char* text : fields) {
        const std::string line = std::string("x,") + text;  // the fields are views into it
        data::CommaFields f;
        f.Split(line);
        const double expected = app::GetCommaFloat(line, 2, -777.0);
        const double got = f.Float(2, -777.0);
        EXPECT_TRUE(got == expected || (std::isnan(got) && std::isnan(expected))) << text << " " << got;
        EXPECT_TRUE(std::isfinite(got)) << text;
    }
}

TEST(CommaFields, SinglePrecisionFieldBeyondTheFloatRangeTakesItsDefault)
{
    constexpr float Largest = std::numeric_limits<float>::max();
    struct Case {
        double value;
        float expected;
    } const cases[] = {
        {1234.5, 1234.5f},   {-1e38, -1e38f},     {double(Largest), Largest},
        {1e39, -777.0f},     {-1e39, -777.0f},    {1e300, -777.0f},
        {std::numeric_limits<double>::quiet_NaN(), -777.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(data::SingleOrDefault(c.value, -777.0f), c.expected) << c.value;

    data::CommaFields f;
    f.Split("1,2,3.5e38,-4e38,100");
    EXPECT_EQ(f.Single(3, -777.0f), -777.0f);
    EXPECT_EQ(f.Single(4, -777.0f), -777.0f);
    EXPECT_EQ(f.Single(5, -777.0f), 100.0f);
}

}  // namespace
