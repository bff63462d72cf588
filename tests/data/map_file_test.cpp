// The map data file: golden files of the current and older forms read and written back,
// the neat-line and table-limit rules, and attached files.
#include "app/program_state.h"
#include "data/map_file.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/map_pixel.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "data/calibration_engine.h"
#include "data/map_calibration.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/map_open_recorder.h"
#include "tests/support/tool_output.h"

namespace data {
namespace {

using testing_support::MapOpenRecorder;
using testing_support::ReadFileBytes;
using testing_support::TempFolder;

const std::string Fixtures = std::string(TROVIM_FIXTURES_DIR) + "/maps/";

// What the reader asked, less the image loader's error: the golden map's image is not
// there, and the tests here are about the map file.
std::vector<std::string> Asked(const platform::ScriptedDialogs& dialogs)
{
    std::vector<std::string> texts;
    for (const auto& a : dialogs.asked)
        if (a.text.rfind("Error Loading Image", 0) != 0) texts.push_back(a.text);
    return texts;
}

void FreshState()
{
    app::ResetAllState();
    data::ClearMapFeatures();
    data::ClearMapComments();
    ClearAllMapTracks();
    MapFile().PreviousMapDatumIndex = -1;
}

// Metres per pixel along x at the image centre of the golden map, worked out by PROJ:
// the centre (49.5 N, 11 E) and the pixel 200 to the right (11.1 E) in UTM zone 32.
std::string ExpectedMetresPerPixelLine()
{
    PJ* pj = proj_create(PJ_DEFAULT_CTX, "+proj=utm +zone=32 +ellps=WGS84");
    const PJ_COORD a = proj_trans(pj, PJ_FWD, proj_coord(proj_torad(11.0), proj_torad(49.5), 0, 0));
    const PJ_COORD b = proj_trans(pj, PJ_FWD, proj_coord(proj_torad(11.1), proj_torad(49.5), 0, 0));
    proj_destroy(pj);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "MM1B,%8.6f", std::fabs(b.xy.x - a.xy.x) / 200.0);
    return buffer;
}

TEST(MapFile, GoldenFileReadAndWrittenBackByteExact)
{
    FreshState();
    MapOpenRecorder window;
    platform::ScriptedDialogs dialogs;
    const std::string path = Fixtures + "new_form.map";
    // The map names "image.png" beside the folder it is read from: a white one of the
    // 4000 x 3000 pixels the file records, in a scratch folder made current for the read.
    TempFolder images;
    ASSERT_TRUE(testsupport::Shell("pbmmake -white 4000 3000 | pnmtopng > '" + images.File("image.png") + "'"));
    const std::filesystem::path current = std::filesystem::current_path();
    std::filesystem::current_path(images.Path());
    const bool read = ReadMapFile(path, "");
    std::filesystem::current_path(current);
    ASSERT_TRUE(read);
    EXPECT_EQ(core::TheMapSession().MapImageWidth, 4000);

    EXPECT_EQ(core::TheMapSession().MapName, "Test Map");
    EXPECT_EQ(MapFile().MapCode, "ABC");
    EXPECT_EQ(data::Calibration().Fit.CalibrationFitType, '2');
    EXPECT_FALSE(data::Calibration().CalPoints[3].include);
    EXPECT_EQ(data::Calibration().CalPoints[3].zone, "32U");
    EXPECT_EQ(MapFeatureTable[1].Name, "Lake, North");
    EXPECT_EQ(MapFeatureTable[1].Comment, "line one\r\nline two");
    EXPECT_EQ(MapFeatureTable[1].AttachedFile, "notes.txt");
    EXPECT_EQ(MapCommentTable[2].Text, "Hello, world\r\nsecond line");
    EXPECT_TRUE(window.Called("MF 1"));
    EXPECT_TRUE(window.Called("MC 2"));
    EXPECT_EQ(core::TheSettings().MapMovingMapFlag, "Yes");
    EXPECT_EQ(MapFile().MapOpenX, 1200);
    EXPECT_FALSE(MapFile().ClipToNeatLine);
    EXPECT_EQ(core::TheMapSession().SavedLatLonGridSettings.LineIntervalText, "10 Min");
    EXPECT_TRUE(core::TheMapSession().OtherGridSettings.LabelLast3Digits);
    // The attached track does not exist: reported, kept in the list.
    ASSERT_EQ(MapFile().AttachedFileList.size(), 1u);
    ASSERT_EQ(Asked(dialogs).size(), 1u);
    EXPECT_EQ(Asked(dialogs)[0], "Could not load attached file missing.plt");

    // Neat-line positions follow from the two-point fit: lon = 10 + x / 2000, lat = 50 - y / 3000.
    EXPECT_NEAR(MapFile().MapBorderLon[2], 11.95, 1e-12);
    EXPECT_NEAR(MapFile().MapBorderLat[3], 49.0333333333, 1e-9);

    std::string golden = ReadFileBytes(path);
    const std::size_t at = golden.find("MM1B,MM1B_PLACEHOLDER");
    ASSERT_NE(at, std::string::npos);
    golden.replace(at, std::string("MM1B,MM1B_PLACEHOLDER").size(), ExpectedMetresPerPixelLine());
    EXPECT_EQ(FormatMapFile(), golden);

    // Written through a temporary file: the result is the same bytes and nothing else is left.
    TempFolder folder;
    ASSERT_TRUE(WriteMapFile(folder.File("out.map")));
    EXPECT_EQ(ReadFileBytes(folder.File("out.map")), golden);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    EXPECT_TRUE(core::TheMapSession().MapFileSaved);
}

// A feature's symbol file name comes back whole from its MF line: longer than the field's 30,
// with a comma (the comma code keeps it from splitting the line), and as maps written before
// hold it: padded to 30, and with the code page's letter 209 that is no comma code there.
TEST(MapFile, ASymbolFileNameComesBackWholeFromItsFeatureLine)
{
    FreshState();
    MapOpenRecorder window;
    TempFolder program;
    core::TheProgramFiles().ProgramFolder = program.Path();
    std::filesystem::create_directory(program.File("symbols"));
    const std::string cyrillicWithComma = "сеть, 2.bmp";  // UTF-8: 209 leads "с"
    for (const std::string& name : std::vector<std::string>{"harbour_light_north_pier_A.bmp_large.bmp",
                                                            "light, red.bmp", "Ñandú.bmp", cyrillicWithComma})
        program.Write("symbols/" + name, "BM");
    const struct {
        std::string name;  // as the feature holds it: a file's text
        std::size_t fieldWidth;
    } cases[] = {
        {"harbour_light_north_pier_A.bmp_large.bmp", 40},
        {"light, red.bmp", 30},
        {"\xD1"
         "and\xFA.bmp",
         30},  // the code page's "Ñandú.bmp", as the dialog stores it
        {cyrillicWithComma, 30},
        {"pier.bmp", 30},
        {"no such symbol, anywhere.bmp", 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshState();
        core::TheProgramFiles().ProgramFolder = program.Path();
        MapFeatureTable[1] = ClearedMapFeature();
        MapFeatureTable[1].Lat = 45, MapFeatureTable[1].Lon = -29, MapFeatureTable[1].SymbolFile = c.name;
        const std::string text = FormatMapFile();
        const std::size_t at = text.find("\r\nMF,");
        ASSERT_NE(at, std::string::npos);
        const std::string line = text.substr(at + 2, text.find("\r\n", at + 2) - at - 2);
        EXPECT_EQ(core::GetCommaFieldRaw(line, 12, ""), "0") << "the fields keep their places: " << line;
        EXPECT_EQ(core::GetCommaFieldRaw(line, 9, "").size(), c.fieldWidth) << line;
        MapFeatures back = ClearedMapFeature();
        ReadMapFeatureFields(line, 1, back);
        EXPECT_EQ(back.SymbolFile, c.name) << line;
    }
    // An older map's line: the code page's letter 209, padded to 30.
    MapFeatures old = ClearedMapFeature();
    ReadMapFeatureFields("MF,   1,Cape,  45.000000, -29.000000, 0,  16777215,  16711680,\xD1"
                         "and\xFA.bmp                     ,1,MF1           ,0",
                         1, old);
    EXPECT_EQ(old.SymbolFile, "\xD1"
                              "and\xFA.bmp");
    EXPECT_EQ(old.WaypointName, "MF1");
}

// A datum line whose map datum or shift ellipsoid is blanks alone, or a lone CR that the save
// writes as a blank, means WGS 84 as an empty field does: saved once more, the map is the file
// that names WGS 84 in both, and a save reads back and saves as itself.
TEST(MapFile, ADatumFieldOfBlanksOrALineBreakIsWgs84AndItsSaveSettles)
{
    TempFolder images;
    ASSERT_EQ(std::system(("pbmmake -white 40 30 | pnmtopng > '" + images.File("small.png") + "'").c_str()), 0);
    const std::string path = Fixtures + "new_form.map", image = images.File("small.png");
    const std::string golden = ReadFileBytes(path);
    const std::string wgs84Line = "\r\nWGS 84,,   0.0000,   0.0000,WGS 84\r\n";
    const std::size_t at = golden.find(wgs84Line);
    ASSERT_NE(at, std::string::npos);
    const auto saved = [&](const std::string& text) {
        FreshState();
        MapOpenRecorder window;
        platform::ScriptedDialogs dialogs;
        ReadMapFileText(text, path, image);
        return FormatMapFile();
    };
    const std::string wgs84 = saved(golden);
    for (const std::string datumLine : {"\r,,   0.0000,   0.0000,WGS 84", "WGS 84,,   0.0000,   0.0000,\r",
                                        "\r,,   0.0000,   0.0000,\r", "   ,,   0.0000,   0.0000, ", ",,0,0,"}) {
        SCOPED_TRACE(testing::PrintToString(datumLine));
        std::string text = golden;
        text.replace(at + 2, wgs84Line.size() - 4, datumLine);
        const std::string first = saved(text), second = saved(first);
        EXPECT_EQ(second, wgs84);
        EXPECT_EQ(saved(second), second);
        EXPECT_EQ(data::Calibration().MapDatumName, "WGS 84");
        EXPECT_EQ(core::TheMapSession().ShiftEllipsoidName, "WGS 84");
        if (datumLine.find('\r') == std::string::npos) {
            EXPECT_EQ(first, wgs84);  // read as WGS 84 at once
        }
    }
}

TEST(MapFile, ReadOnlyFileIsWrittenOnlyWhenTheUserAgrees)
{
    FreshState();
    MapOpenRecorder window;
    TempFolder folder;
    const std::string path = folder.File("locked.map");
    for (const platform::ModalResult answer : {platform::ModalResult::Abort, platform::ModalResult::Yes}) {
        folder.Write("locked.map", "old contents");
        std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
        platform::ScriptedDialogs dialogs;
        dialogs.messageAnswers = {answer};
        core::TheMapSession().MapFileSaved = false;
        const bool agreed = answer == platform::ModalResult::Yes;
        EXPECT_EQ(WriteMapFile(path), agreed);
        ASSERT_EQ(Asked(dialogs).size(), 1u);
        EXPECT_NE(Asked(dialogs)[0].find("Read Only"), std::string::npos);
        EXPECT_EQ(ReadFileBytes(path) == "old contents", !agreed);
        EXPECT_EQ(core::TheMapSession().MapFileSaved, agreed);
        EXPECT_EQ(window.Called("MarkMapIndexOutOfDate"), agreed);
    }
}

TEST(MapFile, OlderFormsAndTableLimits)
{
    FreshState();
    MapOpenRecorder window;
    platform::ScriptedDialogs dialogs;
    MapFile().MapCode = "kept";
    ASSERT_TRUE(ReadMapFile(Fixtures + "old_form.map", ""));

    EXPECT_EQ(data::Calibration().MapProjectionName, "(UTM) Universal Transverse Mercator");
    EXPECT_EQ(MapFile().MapCode, "kept");  // line 4 with one comma leaves the code
    EXPECT_EQ(data::Calibration().MapDatumName, "European 1950");
    EXPECT_EQ(data::Calibration().MapMagVariationText.hemisphere, "W");
    EXPECT_TRUE(data::MapPolyCal);  // from the later MCPC line
    // MSF 2: pixels halved, halves to even.
    EXPECT_EQ(data::Calibration().CalPoints[1].x, "200");
    EXPECT_EQ(data::Calibration().CalPoints[1].y, "150");
    EXPECT_EQ(data::Calibration().CalPoints[1].zone, "33U");
    EXPECT_EQ(data::Calibration().CalPoints[1].utmns, "N");
    // An all-zero UTM point is no point.
    EXPECT_EQ(data::Calibration().CalPoints[2].x, "");
    EXPECT_EQ(data::Calibration().CalPoints[2].easting, "");
    // DEG form: numbers as short general texts.
    EXPECT_EQ(data::Calibration().CalPoints[3].latdeg, "47");
    EXPECT_EQ(data::Calibration().CalPoints[3].latmin, "30.123457");
    EXPECT_EQ(data::Calibration().CalPoints[3].longmin, "15.5");
    EXPECT_EQ(data::Calibration().CalPoints[3].longew, "E");
    // "EX" is not "ex".
    EXPECT_TRUE(data::Calibration().CalPoints[4].include);
    EXPECT_FALSE(data::Calibration().CalPoints[5].include);
    EXPECT_EQ(geodesy::MapProjection().ProjOriginLat, 1);
    EXPECT_EQ(geodesy::MapProjection().ProjPath, 10);
    // The MM1A neat line with the one valid MMPXY on top; the count of 150 was skipped.
    EXPECT_EQ(MapFile().MapBorderPointCount, 4);
    EXPECT_EQ(MapFile().MapBorderX[2], 200);  // 400 / 2
    EXPECT_EQ(MapFile().MapBorderY[2], 30);
    EXPECT_EQ(MapFile().MapBorderX[3], 300);
    // Feature 501 does not exist: the lines after it are ordinary lines; the comment's
    // text line keeps its comma.
    EXPECT_FALSE(IsUsedSlot(MapFeatureTable[1]));
    EXPECT_EQ(MapCommentTable[1].Text, "comment text, with comma");
    EXPECT_TRUE(Asked(dialogs).empty());
}

TEST(MapFile, MissingNeatLineIsReportedOnceAndLimitedToTheImage)
{
    FreshState();
    MapOpenRecorder window;
    platform::ScriptedDialogs dialogs;
    TempFolder folder;
    std::string text = ReadFileBytes(Fixtures + "new_form.map");
    text = text.substr(0, text.find("MMPNUM"));
    folder.Write("no_neat.map", text);
    MapFile().MapBorderX[2] = 99999;
    MapFile().MapBorderY[3] = -5;
    ASSERT_TRUE(ReadMapFile(folder.File("no_neat.map"), ""));
    ASSERT_EQ(Asked(dialogs).size(), 2u);  // the missing attached track, then the neat line
    EXPECT_NE(Asked(dialogs)[1].find("This map file is missing information"), std::string::npos);
    // The border is the image's rectangle, not what the previous map left behind.
    EXPECT_EQ(MapFile().MapBorderPointCount, 4);
    const int w = core::TheMapSession().MapImageWidth, h = core::TheMapSession().MapImageHeight;
    const std::array<int, 5> xs{0, 0, w, w, 0}, ys{0, 0, 0, h, h};
    for (std::size_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(MapFile().MapBorderX[i], xs[i]) << i;
        EXPECT_EQ(MapFile().MapBorderY[i], ys[i]) << i;
    }
    // Saved again, the map holds the neat line it lacked.
    const std::string saved = FormatMapFile();
    EXPECT_NE(saved.find("MMPNUM,4"), std::string::npos);
    EXPECT_NE(saved.find("MMPXY,3," + std::to_string(w) + "," + std::to_string(h)), std::string::npos);
    EXPECT_NE(saved.find("MMPLL,4,"), std::string::npos);
}

TEST(MapFile, BadPointNumberEndsTheReadButKeepsTheDerivedValues)
{
    FreshState();
    MapOpenRecorder window;
    platform::ScriptedDialogs dialogs;
    TempFolder folder;
    std::string text = ReadFileBytes(Fixtures + "new_form.map");
    text.replace(text.find("Point04"), 7, "PointXY");
    folder.Write("bad.map", text);
    EXPECT_FALSE(ReadMapFile(folder.File("bad.map"), ""));
    EXPECT_EQ(core::TheMapSession().MapName, "Test Map");
    EXPECT_EQ(MapFile().MapOutlineLat[0], data::MapPixelToLat(0, 0) + 1);
}

TEST(MapFile, AttachedTracksFillAtMost49MapTracksAndAllNamesAreKept)
{
    FreshState();
    MapOpenRecorder window;
    platform::ScriptedDialogs dialogs;
    TempFolder folder;
    ClearTrack(2, false);
    AddTrackPoint(2, 1, 40000.0, -777, 10.5, 49.5);
    AddTrackPoint(2, 0, 40000.1, -777, 10.6, 49.6);
    TrackTable[2].PointCount = 2;
    ASSERT_TRUE(WriteTrackFile(2, folder.File("t.plt")));

    std::string text = ReadFileBytes(Fixtures + "new_form.map");
    std::string tf;
    for (int i = 0; i < 60; ++i) tf += "TF,t.plt\r\n";
    text.replace(text.find("TF,missing.plt\r\n"), 16, tf);
    folder.Write("tracks.map", text);
    ASSERT_TRUE(ReadMapFile(folder.File("tracks.map"), ""));
    EXPECT_TRUE(Asked(dialogs).empty());
    EXPECT_EQ(MapFile().AttachedFileList.size(), 60u);
    EXPECT_EQ(MapTrackTable[49].PointCount, 2);
    EXPECT_EQ(MapTrackTable[50].PointCount, 0);
    const std::string written = FormatMapFile();
    EXPECT_NE(written.find(tf), std::string::npos);
}

}  // namespace
}  // namespace data
