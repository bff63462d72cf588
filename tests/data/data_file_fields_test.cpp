// Whole-file reading and the fixed-width number fields of the data files.
#include "data/data_file_fields.h"

#include "tests/support/user_locales.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// A FIFO without a writer would block an ordinary open: it is refused at once, as is a
// folder and a name holding a NUL; a regular file gives exactly its bytes, an empty one none.
TEST(ReadWholeFile, RegularFilesOnlyAndTheirExactBytes)
{
    const fs::path dir = fs::temp_directory_path() / ("whole_file_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string bytes(200000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 % 251);
    std::ofstream(dir / "data.bin", std::ios::binary) << bytes;
    std::ofstream(dir / "empty.bin");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);

    std::string read = "untouched";
    EXPECT_TRUE(data::ReadWholeFile((dir / "data.bin").string(), read));
    EXPECT_TRUE(read == bytes);
    EXPECT_TRUE(data::ReadWholeFile((dir / "empty.bin").string(), read));
    EXPECT_EQ(read, "");
    read = "untouched";
    // A name holding a NUL names no file, though the system would open data.bin by its first part.
    const std::string nul = (dir / "data.bin").string() + std::string("\0x", 2);
    for (const std::string& refused : {(dir / "pipe").string(), dir.string(), (dir / "none").string(), nul})
        EXPECT_FALSE(data::ReadWholeFile(refused, read)) << refused;
    EXPECT_EQ(read, "untouched");
    EXPECT_EQ(data::OpenRegularFile(nul), -1);
    fs::remove_all(dir);
}

// Away from a rounding tie the field is the C library's fixed form right-aligned in its
// width: a check on many values against printf, independent of the fast formatting.
TEST(FormatRealField, AsPrintfAwayFromTies)
{
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    int checked = 0;
    for (int i = 0; i < 20000; ++i) {
        const int decimals = i % 8, width = 4 + i % 17;
        const double value = mantissa(random) * std::pow(10.0, i % 13 - 2);
        const double scaled = std::fabs(value) * std::pow(10.0, decimals);
        // Ties round away from zero (the table of hand-worked cases covers them), and a value
        // that rounds to zero loses its sign.
        if (std::fabs(scaled - std::floor(scaled) - 0.5) < 1e-3 || scaled < 1.0) continue;
        char expected[64];
        std::snprintf(expected, sizeof expected, "%*.*f", width, decimals, value);
        ASSERT_EQ(data::FormatRealField(value, width, decimals), expected) << value << " " << decimals;
        std::string appended = "x";
        data::AppendRealField(appended, value, width, decimals);
        ASSERT_EQ(appended, std::string("x") + expected);
        ++checked;
    }
    EXPECT_GT(checked, 10000);
}

// The fields keep their point and their width whatever the C library's locale, ties and
// many decimals included (those are worked from the exact expansion, not by the fast form):
// the waypoint, track, route, event, point and map files are written through them.
// Halves round away from zero; an altitude of 1234.5 feet is such a half.
TEST(FormatRealField, TiesAndLongFormsKeepThePointUnderEveryLocale)
{
    testsupport::UnderEachUserLocale([] {
        const struct {
            double value;
            int width, decimals;
            const char* field;
        } cases[] = {
            {100.5, 0, 0, "101"},          {12.25, 0, 1, "12.3"},        {-0.125, 8, 2, "   -0.13"},
            {1234.5, 7, 0, "   1235"},     {-2.5, 0, 0, "-3"},           {45.235, 13, 8, "  45.23500000"},
            {0.5, 4, 12, "0.500000000000"},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(data::FormatRealField(c.value, c.width, c.decimals), c.field) << c.value;
            std::string appended = "x";
            data::AppendRealField(appended, c.value, c.width, c.decimals);
            EXPECT_EQ(appended, std::string("x") + c.field) << c.value;
        }
        EXPECT_EQ(data::FormatScientificField(-777.0), "-7.77000000000000E+0002");
        EXPECT_EQ(data::FormatScientificField(1234.5), " 1.23450000000000E+0003");
    });
}

}  // namespace
