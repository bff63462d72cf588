// ECW and Maptech map imports through fake run-time libraries installed as the library
// opener: an ECW library that reads each image's file information from a key=value file
// beside it, and a Maptech library whose header record is the chart file's bytes and whose
// LL2XY is linear. Without a library the run shows its message and writes nothing.
#include "mapmaking/ecw_import.h"
#include "mapmaking/maptech_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/program_state.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/map_calibration.h"
#include "data/map_file.h"
#include "images/ecw.h"
#include "images/map_image_loader.h"
#include "images/rml.h"
#include "mapmaking/map_set_import.h"
#include "tests/mapmaking/map_set_member.h"
#include "platform/library_loader.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/map_open_recorder.h"

namespace mapmaking {
namespace {

namespace fs = std::filesystem;

// ---- the fake ECW library: the SDK's file information record, filled from "<name>.info"
struct EcwInfoRecord {
    std::uint32_t width, height;
    std::uint16_t bands, compressionRate;
    std::int32_t cellSizeUnits;
    double cellIncrementX, cellIncrementY, originX, originY;
    const char* datum;
    const char* projection;
};
// Owns the strings that info.datum and info.projection point into, so a view must stay where it
// was allocated: a copy's record would still point into the first one.
struct FakeEcwView {
    EcwInfoRecord info{};
    std::string datum, projection;
};
std::string ecwFolder;  // where the fake finds the ".info" files, by the image's last name

int OpenFileView(const char* name, void** view, void*)
{
    std::ifstream in(ecwFolder + "/" + core::ChangeFileExt(core::ExtractFileName(name), ".info"));
    // Non-zero is the failure result; the other calls of this fake return 0 for success.
    if (!in) return 1;
    std::map<std::string, std::string> values;
    // A line is split at its first "=", so a value may hold another one; a line without "=" is
    // passed over.
    for (std::string line; std::getline(in, line);)
        if (const auto eq = line.find('='); eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    auto* v = new FakeEcwView;
    // Both strings get their final text before the record takes their c_str(): a later assignment
    // could move the text and leave the pointers dangling.
    v->datum = values["datum"];
    v->projection = values["projection"];
    // All six numbers must be in the .info file: a missing key reads as an empty string, on which
    // std::stoul and std::stod throw. The 3, 1 and 0 fill bands, compressionRate and cellSizeUnits
    // alike for each image.
    v->info = {std::uint32_t(std::stoul(values["width"])),
               std::uint32_t(std::stoul(values["height"])),
               3,
               1,
               0,
               std::stod(values["cellx"]),
               std::stod(values["celly"]),
               std::stod(values["originx"]),
               std::stod(values["originy"]),
               v->datum.c_str(),
               v->projection.c_str()};
    *view = v;
    return 0;
}
// The record handed out is part of the view, so it can be read only until CloseFileView deletes
// that view.
int GetViewFileInfo(void* view, const EcwInfoRecord** info)
{
    *info = &static_cast<FakeEcwView*>(view)->info;
    return 0;
}
// Choosing a region and reading lines succeed without touching their arguments: the tests look at
// the map files written, not at pixels.
int SetFileView(void*, std::uint32_t, std::uint32_t*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                std::uint32_t, std::uint32_t)
{
    return 0;
}
int ReadViewLineBGR(void*, std::uint8_t*) { return 0; }
int CloseFileView(void* view, int)
{
    // Cast back to the type OpenFileView allocated, since deleting through a void pointer would
    // not run the destructor that frees the strings.
    delete static_cast<FakeEcwView*>(view);
    return 0;
}

// ---- the fake Maptech library: header = the chart file's bytes; pixel = 10 per minute
std::vector<std::string> headerCalls;

// Serves both header functions. The call is noted before the file is opened, so headerCalls also
// shows charts whose header could not be read, and kind tells which function was chosen.
std::uint8_t ReadHeader(const char* name, std::uint8_t* header, const char* kind)
{
    headerCalls.push_back(std::string(kind) + " " + core::ExtractFileName(name));
    std::ifstream in(name, std::ios::binary);
    in.read(reinterpret_cast<char*>(header), MaptechHeaderSize);
    // A file shorter than the header still delivers the bytes it has, and gcount() tells how many.
    // 192 is where the datum ends (offset 190 plus 2 bytes): the 256 bytes of a ChartRecord pass,
    // the 9 bytes of "too short" fail.
    return in.gcount() >= 192 ? 1 : 0;
}
std::uint8_t GetRMLheader(const char* name, std::uint8_t* header) { return ReadHeader(name, header, "RML"); }
std::uint8_t GetPCXheader(const char* name, std::uint8_t* header) { return ReadHeader(name, header, "PCX"); }
// Latitudes and longitudes are in minutes, with west positive, so x grows as lon falls. With north
// 2400 and west 4530, the point 2370, 4500 gives x = (4530 - 4500) * 10 = 300 and y = (2400 -
// 2370) * 10 = 300.
std::uint8_t LL2XY(const std::uint8_t* header, float lat, float lon, std::int32_t* x, std::int32_t* y)
{
    float north = 0, west = 0;
    // Copied bytewise because offsets 158 and 166 are not multiples of 4; ChartRecord writes the
    // same offsets.
    std::memcpy(&north, header + 158, 4);
    std::memcpy(&west, header + 166, 4);
    *x = std::int32_t(std::lround((west - lon) * 10));
    *y = std::int32_t(std::lround((north - lat) * 10));
    return 1;
}

// One class stands in for both libraries: it answers to the symbols of either, and the importer
// looks up those it needs.
class FakeLibrary final : public platform::SharedLibrary {
public:
    void* Symbol(const std::string& name) override
    {
        // The casts drop the function types, so nothing checks at compile time that a fake's
        // parameters agree with those the caller uses; a change on one side must be made on the
        // other by hand.
        static const std::map<std::string, void*> symbols = {
            {"NCScbmOpenFileView", reinterpret_cast<void*>(&OpenFileView)},
            {"NCScbmGetViewFileInfo", reinterpret_cast<void*>(&GetViewFileInfo)},
            {"NCScbmSetFileView", reinterpret_cast<void*>(&SetFileView)},
            {"NCScbmReadViewLineBGR", reinterpret_cast<void*>(&ReadViewLineBGR)},
            {"NCScbmCloseFileViewEx", reinterpret_cast<void*>(&CloseFileView)},
            {"GetRMLheader", reinterpret_cast<void*>(&GetRMLheader)},
            {"GetPCXheader", reinterpret_cast<void*>(&GetPCXheader)},
            {"LL2XY", reinterpret_cast<void*>(&LL2XY)}};
        const auto at = symbols.find(name);
        return at == symbols.end() ? nullptr : at->second;
    }
};

// Gives each test its own folder, with the sources in "src" and the maps written to "maps". "maps"
// is not created here, so its absence after a run shows that nothing was written.
class LibraryImports : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        core::FileDialogs();
        core::TheProgramFiles().ProgramFolder = dir.Path();
        // Has to be the folder WriteEcw writes to, or OpenFileView finds no .info file.
        ecwFolder = dir.File("src");
        headerCalls.clear();
        fs::create_directories(dir.File("src"));
        InstallLibraries(true);
    }
    void TearDown() override
    {
        // Readers go before the opener, as in InstallLibraries; the opener is then emptied so that
        // the fake does not carry over into later tests.
        images::CloseAllReaders();
        platform::InstallLibraryOpener({});
    }

    // With present false an opener is still installed but yields no library, so the result does
    // not depend on what the machine has.
    void InstallLibraries(bool present)
    {
        // An image the import opened is read through the library being replaced: closed first.
        images::CloseAllReaders();
        // present is captured by value because the opener is kept and called after this function
        // has returned.
        platform::InstallLibraryOpener([present](const std::string& name) -> std::unique_ptr<platform::SharedLibrary> {
            if (!present || (name != images::EcwLibraryName && name != images::RmlLibraryName)) return nullptr;
            return std::make_unique<FakeLibrary>();
        });
    }
    MapSetImportCounts Run(const char* form)
    {
        // Drops the messages of an earlier run, so that a test's second run can compare the whole
        // list.
        dialogs.asked.clear();
        return RunMapSetImport(testsupport::MapSetMember(form), dir.File("src"), dir.File("maps"));
    }

    testing_support::TempFolder dir;
    testing_support::MapOpenRecorder window;
    platform::ScriptedDialogs dialogs;
};

// The image itself is only a placeholder; what the fake reports comes from the .info file. The
// size is 4000 by 3000 for each image, and celly is negative because northing or latitude falls
// from row to row. std::to_string keeps six decimals, enough for a cell of 0.001.
void WriteEcw(testing_support::TempFolder& dir, const std::string& name, const std::string& projection,
              const std::string& datum, double originX, double originY, double cell)
{
    dir.Write("src/" + name, "ecw");
    dir.Write("src/" + core::ChangeFileExt(name, ".info"),
              "width=4000\nheight=3000\ncellx=" + std::to_string(cell) + "\ncelly=" + std::to_string(-cell) +
                  "\noriginx=" + std::to_string(originX) + "\noriginy=" + std::to_string(originY) + "\ndatum=" + datum +
                  "\nprojection=" + projection + "\n");
}

TEST_F(LibraryImports, EcwProjectionsDatumsAndPoints)
{
    // projection and datumCode go into the .info file; datum, zone and hemisphere are what the map
    // file must then hold.
    struct Case {
        const char* file;
        const char* projection;
        const char* datumCode;
        const char* datum;
        const char* zone;
        const char* hemisphere;
    };
    // The hemisphere comes from the leading N or S of the UTM names, while AMG and MGA give south.
    // The last row has an unknown datum code, which ends as WGS 84.
    const Case cases[] = {
        {"north.ecw", "NUTM50", "WGS84", "WGS 84", "50", "N"},
        {"south.ecw", "SUTM55", "NAD83", "NAD83", "55", "S"},
        {"amg.ecw", "AMG55", "AGD66", "Australian Geodetic 1966", "55", "S"},
        {"mga.ecw", "MGA56", "GDA94", "Australian Geocentric 1994 (GDA94)", "56", "S"},
        {"odd.ecw", "NUTM33", "UNHEARD", "WGS 84", "33", "N"},
    };
    for (const Case& c : cases) WriteEcw(dir, c.file, c.projection, c.datumCode, 400000, 5000000, 10);
    WriteEcw(dir, "SC5012.ecw", "GEODETIC", "WGS84", 150, -33, 0.001);  // geographic: a warning, once
    WriteEcw(dir, "SD5101.ecw", "GEODETIC", "WGS84", 151, -34, 0.001);
    WriteEcw(dir, "local.ecw", "LOCAL", "WGS84", 1000, 1000, 1);
    WriteEcw(dir, "lambert.ecw", "LAMBERT", "WGS84", 1000, 1000, 1);
    dir.Write("src/stream.ecwp", "ecwp://server/layers/area1.ecw\r\n");
    WriteEcw(dir, "area1.ecw", "NUTM50", "WGS84", 400000, 5000000, 10);
    // Only the image is moved away; area1.info stays for the fake to read. Left in place,
    // area1.ecw would be a further source image beside the stream file.
    fs::rename(dir.File("src/area1.ecw"), dir.File("elsewhere.bin"));  // the address is read, not a file

    const MapSetImportCounts counts = Run("fmECWimport");
    // Eight are the five table cases, the two geographic images and the stream; the two refused
    // are LOCAL and LAMBERT.
    EXPECT_EQ(counts.imported, 8);
    EXPECT_EQ(counts.notImported, 2);
    const std::vector<std::string> texts = dialogs.Texts();
    const auto shown = [&texts](const std::string& part) {
        return std::count_if(texts.begin(), texts.end(),
                             [&part](const std::string& t) { return t.find(part) != std::string::npos; });
    };
    EXPECT_EQ(shown("Auslig RASTER 250K"), 1);
    EXPECT_EQ(shown("as \"LOCAL\""), 1);
    EXPECT_EQ(texts.back(), "2 Maps were NOT Imported successfully");
    EXPECT_FALSE(fs::exists(dir.File("maps/lambert.map")));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Reading fills the shared calibration that the checks below look at, so a failed read
        // must stop the test rather than let them see the map read before.
        ASSERT_TRUE(data::ReadMapFile(dir.File("maps/" + core::ChangeFileExt(c.file, ".map")), ""));
        EXPECT_EQ(data::Calibration().MapDatumName, c.datum);
        EXPECT_EQ(data::Calibration().MapProjectionName, "(UTM) Universal Transverse Mercator");
        // Point 2 is the corner opposite the origin: 400000 + 4000 * 10 = 440000 east and 5000000
        // - 3000 * 10 = 4970000 north.
        EXPECT_EQ(data::Calibration().CalPoints[2].x, "4000");
        EXPECT_EQ(data::Calibration().CalPoints[2].easting, "440000");
        EXPECT_EQ(data::Calibration().CalPoints[2].northing, "4970000");
        EXPECT_EQ(data::Calibration().CalPoints[2].zone, c.zone);
        EXPECT_EQ(data::Calibration().CalPoints[2].utmns, c.hemisphere);
    }
    ASSERT_TRUE(data::ReadMapFile(dir.File("maps/SC5012.map"), ""));
    EXPECT_EQ(data::Calibration().MapProjectionName, "Latitude/Longitude");
    EXPECT_EQ(data::Calibration().CalPoints[2].x, "1000");  // 1000 pixels in, whatever the image size
    // -33 - 1000 * 0.001 = -34, and in longitude 150 + 1000 * 0.001 = 151.
    EXPECT_EQ(data::Calibration().CalPoints[2].latdeg, "34");
    EXPECT_EQ(data::Calibration().CalPoints[2].latns, "S");
    EXPECT_EQ(data::Calibration().CalPoints[2].longdeg, "151");
    ASSERT_TRUE(data::ReadMapFile(dir.File("maps/area1.map"), ""));
    EXPECT_EQ(core::TheMapSession().MapImageFileName, "ecwp://server/layers/area1.ecw");

    // Without the library: its message before anything else, nothing written.
    InstallLibraries(false);
    // The first run's maps are removed so that the check for the folder speaks of the second run
    // alone.
    fs::remove_all(dir.File("maps"));
    // A marker: the refused run must leave the loaded map's name as it was.
    core::TheMapSession().MapFileName = dir.File("loaded.map");
    EXPECT_FALSE(Run("fmECWimport").ran);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{images::kEcwMissingText});
    EXPECT_FALSE(fs::exists(dir.File("maps")));
    EXPECT_EQ(core::TheMapSession().MapFileName, dir.File("loaded.map"));
}

// A chart header record as the library hands it over.
std::string ChartRecord(int number, const std::string& title, std::int16_t projection, float meridian, float north,
                        float south, float west, float east, std::int16_t datum)
{
    // Zero filled, so a title under 80 bytes is followed by a NUL; a longer one is cut at 80.
    std::string r(256, '\0');
    std::memcpy(&r[0], &number, 4);
    std::memcpy(&r[14], title.data(), std::min<std::size_t>(title.size(), 80));
    std::memcpy(&r[124], &projection, 2);
    // Angles are in minutes, with north and west positive: 2400 is 40 N, 4530 is 75.5 W, and an
    // eastern longitude is negative.
    const std::pair<std::size_t, float> singles[] = {
        {150, meridian}, {158, north}, {162, south}, {166, west}, {170, east}};
    for (auto [offset, value] : singles) std::memcpy(&r[offset], &value, 4);
    std::memcpy(&r[190], &datum, 2);
    return r;
}

TEST_F(LibraryImports, MaptechChartsAtTheirCorners)
{
    // 40 N to 39.5 N, 75.5 W to 75 W, polyconic about 75 W.
    dir.Write("src/CHART1.RML", ChartRecord(12345, "Harbour Entrance", 2, 4500, 2400, 2370, 4530, 4500, 67));
    // The "&" and "/" of the file name and title become blanks in the map's file name, so " & "
    // leaves three. Projection 0 gives Mercator, and the unknown datum 999 gives WGS 84.
    dir.Write("src/A&B.HDR", ChartRecord(7, "Bay/Sound & Inlet", 0, 0, 2400, 2370, 4530, 4500, 999));
    // Runs from 10700 / 60 = 178.33 E to 10900 / 60 = 181.67 E, across the date line. The name
    // holds both endings, and the last one decides which header function is called.
    dir.Write("src/X.HDR.RML", ChartRecord(8, "Dateline", 9, 0, 600, 540, -10700, -10900, 8));
    dir.Write("src/short.rml", "too short");
    dir.Write("src/notes.txt", "no chart");

    const MapSetImportCounts counts = Run("fmMaptechImport");
    EXPECT_EQ(counts.imported, 3);
    // Only short.rml counts as refused; notes.txt has no chart ending and enters neither count.
    EXPECT_EQ(counts.notImported, 1);
    EXPECT_EQ(dialogs.Texts().back(), "3 Maps were Imported successfully");  // some imported: no second message
    EXPECT_NE(std::find(headerCalls.begin(), headerCalls.end(), "RML X.HDR.RML"), headerCalls.end());

    ASSERT_TRUE(data::ReadMapFile(dir.File("maps/CHART1 - Harbour Entrance (12345).map"), ""));
    EXPECT_EQ(core::TheMapSession().MapName, "Harbour Entrance (12345)");
    EXPECT_EQ(core::TheMapSession().MapImageFileName, dir.File("src/CHART1.RML"));
    EXPECT_EQ(data::Calibration().MapDatumName, "European 1979");
    EXPECT_EQ(data::Calibration().MapProjectionName, "Polyconic (American)");
    // The header's 4500 minutes west become -75 degrees: the program's projection counts west as
    // negative.
    EXPECT_DOUBLE_EQ(geodesy::MapProjection().ProjCentralMeridian, -75);
    // Corners (north, west), (north, east), (south, east), (south, west) at 10 pixels a minute.
    const char* pixels[][2] = {{"0", "0"}, {"300", "0"}, {"300", "300"}, {"0", "300"}};
    // The calibration points are used from index 1, hence i + 1 beside pixels[i].
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(data::Calibration().CalPoints[i + 1].x, pixels[i][0]);
        EXPECT_EQ(data::Calibration().CalPoints[i + 1].y, pixels[i][1]);
    }
    EXPECT_EQ(data::Calibration().CalPoints[2].longdeg, "75");
    EXPECT_EQ(data::Calibration().CalPoints[2].longew, "W");

    ASSERT_TRUE(data::ReadMapFile(dir.File("maps/A B - Bay Sound   Inlet (7).map"), ""));
    EXPECT_EQ(data::Calibration().MapDatumName, "WGS 84");
    EXPECT_EQ(data::Calibration().MapProjectionName, "Mercator");
    ASSERT_TRUE(data::ReadMapFile(dir.File("maps/X HDR - Dateline (8).map"), ""));
    EXPECT_EQ(data::Calibration().CalPoints[2].longdeg, "180");  // beyond 180 east: 180
    EXPECT_EQ(data::Calibration().MapDatumName, "NAD83");

    // Without the library: its message before anything else, nothing written.
    InstallLibraries(false);
    fs::remove_all(dir.File("maps"));
    EXPECT_FALSE(Run("fmMaptechImport").ran);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{MaptechMissingText});
    EXPECT_FALSE(fs::exists(dir.File("maps")));
}

}  // namespace
}  // namespace mapmaking
