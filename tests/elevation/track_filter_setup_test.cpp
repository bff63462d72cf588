// Track filter set-up files and the unit conversion of the filter run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/program_state.h"
#include "core/globals.h"
#include "data/track_store.h"
#include "elevation/track_filter_setup.h"
#include "tests/support/store_window_stand_ins.h"

namespace {

using namespace elevation;
namespace fs = std::filesystem;

// Checks how a track filter set-up is kept in a file and how its texts become metres for the
// filter. WriteTrackFilterSetup and ReadTrackFilterSetup are tried on files in a temporary folder,
// also with a language hook that translates unit names. RunTrackFilter is then compared with
// data::FilterTrack called with the metres worked out by hand. Stores and track lists are global,
// so each test starts from a reset and leaves them empty.
class TrackFilterSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        testsupport::JoinStoresWithoutWindows();
        data::InitTrackLists();
        folder = fs::temp_directory_path() / ("flt-" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        data::ClearAllTracks(false);
        testsupport::LeaveStoresWithoutWindows();
        fs::remove_all(folder);
    }
    std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A track along the equator with points every 100 m and a 30 degree bend halfway.
    static void MakeTrack(int track)
    {
        // 100 m as degrees on the sphere of one nautical mile per minute, about 0.0009.
        const double step = 100.0 / 1852 / 60;
        double lat = 0, lon = 0;
        for (int i = 0; i < 40; ++i) {
            data::AddTrackPoint(track, i == 0, 0, -777, lon, lat);
            // The count is kept by hand beside the added point.
            ++data::TrackTable[std::size_t(track)].PointCount;
            lon += step;
            // 0.577 is the tangent of 30 degrees, which gives the second half its bend.
            if (i >= 20) lat += step * 0.577;
        }
    }
    static int Count(int track)
    {
        int n = 0;
        for (auto* p = data::TrackTable[std::size_t(track)].Head; p; p = p->Next) ++n;
        return n;
    }
    fs::path folder;
};

TEST_F(TrackFilterSetupTest, FileKeepsTheTextsAsTyped)
{
    // A decimal comma, a text that is no number and an unknown unit: the file must keep them as
    // they are, since conversion waits for the filter run.
    TrackFilterSetup s{"1,5", "Kilometers", "10", "Feet", "abc", "Cubits", "12.5"};
    const fs::path file = folder / "a.flt";
    WriteTrackFilterSetup(file.string(), s);
    EXPECT_EQ(Read(file),
              "Trovimapper Track Filter Setup File Version 1.0\r\n1,5\r\nKilometers\r\n10\r\nFeet\r\nabc\r\nCubits\r\n"
              "12.5\r\n");
    TrackFilterSetup back;
    ASSERT_TRUE(ReadTrackFilterSetup(file.string(), back));
    EXPECT_EQ(back.MaxDistance, "1,5");
    EXPECT_EQ(back.DevUnit, "Cubits");
    EXPECT_EQ(back.MaxAngle, "12.5");

    // Any first line; missing lines read empty.
    std::ofstream(folder / "short.flt") << "anything\n7\nMiles\n";
    // The same variable still holds the first file's values, so the empty fields below show that a
    // read also clears what the file lacks. The lines here end in LF alone.
    ASSERT_TRUE(ReadTrackFilterSetup((folder / "short.flt").string(), back));
    EXPECT_EQ(back.MaxDistance, "7");
    EXPECT_EQ(back.MaxUnit, "Miles");
    EXPECT_EQ(back.MinDistance, "");
    EXPECT_EQ(back.MaxAngle, "");
    EXPECT_FALSE(ReadTrackFilterSetup((folder / "none.flt").string(), back));
}

// The units are kept by their built-in names: a file written under a language reads the same
// in English, and a file that kept the language's texts (as written before) reads under it.
TEST_F(TrackFilterSetupTest, UnitsAreKeptByTheirBuiltInNames)
{
    // Stands in for a loaded language. Texts it doesn't know come back unchanged, so Cubits has no
    // translation.
    core::SetResourceStringHook([](const std::string& english) -> std::string {
        if (english == "Kilometers") return "Kilometros";
        if (english == "Feet") return "Pies";
        return english;
    });
    const fs::path file = folder / "language.flt";
    // The units go in as the window would show them under the language and must come out in
    // English; Cubits matches no unit and is written as it is.
    WriteTrackFilterSetup(file.string(), {"1", "Kilometros", "10", "Pies", "15", "Cubits", "10"});
    EXPECT_EQ(Read(file),
              "Trovimapper Track Filter Setup File Version 1.0\r\n1\r\nKilometers\r\n10\r\nFeet\r\n15\r\nCubits\r\n"
              "10\r\n");
    std::ofstream(folder / "before.flt", std::ios::binary)
        << "Trovimapper Track Filter Setup File Version 1.0\r\n1\r\nKilometros\r\n10\r\nPies\r\n";
    TrackFilterSetup before;
    ASSERT_TRUE(ReadTrackFilterSetup((folder / "before.flt").string(), before));
    EXPECT_EQ(before.MaxUnit, "Kilometers");
    EXPECT_EQ(before.MinUnit, "Feet");
    EXPECT_EQ(before.DevUnit, "");

    // The hook is global, so it is taken away before the English read and doesn't reach later
    // tests.
    core::SetResourceStringHook(nullptr);
    TrackFilterSetup english;
    ASSERT_TRUE(ReadTrackFilterSetup(file.string(), english));
    EXPECT_EQ(english.MaxUnit, "Kilometers");
    EXPECT_EQ(english.MinUnit, "Feet");
    EXPECT_EQ(english.DevUnit, "Cubits");
}

TEST_F(TrackFilterSetupTest, UnitsAreConvertedAtFilterTime)
{
    MakeTrack(1);
    struct Case {
        TrackFilterSetup setup;
        double maxMetres, minMetres, deviation, angle;
    };
    // 0,5 with a comma is read as 0.5 km, 500 m; 49.2126 ft x 0.3048 is 15 m; and 600 of an
    // unknown unit counts as 600 metres.
    const Case cases[] = {
        {{"0,5", "Kilometers", "150", "Meters", "15", "Meters", "10"}, 500, 150, 15, 10},
        {{"600", "Cubits", "0.1", "Kilometers", "49.2126", "Feet", "5"}, 600, 100, 15, 5},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(RunTrackFilter(1, 2, c.setup));
        const int ours = Count(2);
        // The same source filtered into another track with plain metres: equal point counts mean
        // the texts were converted to these values.
        data::FilterTrack(1, 3, c.maxMetres, c.minMetres, c.deviation, c.angle);
        EXPECT_EQ(ours, Count(3));
        // Equal counts would also come from two empty or two unfiltered tracks, so the result must
        // lie strictly between 1 and the 40 points of the source.
        EXPECT_GT(ours, 1);
        EXPECT_LT(ours, 40);
    }
    // Source and target are the same track, which is refused.
    EXPECT_FALSE(RunTrackFilter(2, 2, {}));
}

}  // namespace
