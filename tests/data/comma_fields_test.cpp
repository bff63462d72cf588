// The fast field reader of large data files: numbers as the shared field reader reads them,
// and fields kept in single precision.
#include "data/comma_fields.h"

#include "core/string_helpers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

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
        const double expected = core::GetCommaFloat(line, 2, -777.0);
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

// The file reader gives the lines the cursor gives over the same bytes, also where lines
// and CR LF pairs cross the reader's 1 MiB buffer, for a line longer than the buffer and
// for a last line without its LF.
TEST(FileLineReader, LinesAsTheCursorGivesThemAcrossItsBuffer)
{
    const fs::path dir = fs::temp_directory_path() / ("file_lines_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string bytes;
    for (int i = 0; bytes.size() < (3u << 20); ++i) {
        bytes += std::string(std::size_t(i % 97), char('a' + i % 26));
        bytes += i % 5 == 0 ? "\n" : (i % 7 == 0 ? "\r\r\n" : "\r\n");
        if (i == 5000) bytes += std::string((2u << 20) + 3, 'L') + "\r\n";  // longer than the buffer
    }
    const std::string endings[] = {"", "\n", "\r\n", "last line", "last\r"};
    for (const std::string& ending : endings) {
        SCOPED_TRACE(ending.size());
        const std::string text = bytes + ending;
        std::ofstream(dir / "lines.txt", std::ios::binary) << text;
        std::vector<std::string> expected, got;
        data::LineCursor cursor(text);
        for (std::string_view line; cursor.Next(line);) expected.emplace_back(line);
        data::FileLineReader reader((dir / "lines.txt").string());
        ASSERT_TRUE(reader.IsOpen());
        for (std::string_view line; reader.Next(line);) got.emplace_back(line);
        EXPECT_FALSE(reader.Failed());
        EXPECT_EQ(got.size(), expected.size());
        EXPECT_TRUE(got == expected);
    }
    // A small file gets a small buffer; what is written to it after the open is read
    // all the same, across that buffer and in a line longer than it.
    {
        std::ofstream(dir / "grows.txt", std::ios::binary) << "first\r\n";
        data::FileLineReader reader((dir / "grows.txt").string());
        std::string more;
        for (int i = 0; i < 400; ++i) more += std::string(std::size_t(i % 53), 'g') + "\r\n";
        more += std::string(9000, 'L') + "\nend";
        std::ofstream(dir / "grows.txt", std::ios::binary | std::ios::app) << more;
        std::vector<std::string> expected, got;
        const std::string text = "first\r\n" + more;
        data::LineCursor cursor(text);
        for (std::string_view line; cursor.Next(line);) expected.emplace_back(line);
        for (std::string_view line; reader.Next(line);) got.emplace_back(line);
        EXPECT_TRUE(got == expected);
    }
    std::ofstream(dir / "empty.txt");
    std::string_view line;
    EXPECT_FALSE(data::FileLineReader((dir / "empty.txt").string()).Next(line));
    for (const fs::path& missing : {dir / "none.txt", dir}) {
        data::FileLineReader reader(missing.string());
        EXPECT_FALSE(reader.IsOpen());
        EXPECT_FALSE(reader.Next(line));
    }
    fs::remove_all(dir);
}

}  // namespace
