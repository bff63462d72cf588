// Data files that name a file by a text holding a NUL, which no file can have, in their first,
// a middle or their last record: each reader keeps every record it keeps for a damaged one
// and says so, or reads nothing and leaves the table, its file name and its saved state as
// they were - never a part of the file marked as the file.
#include "app/program_state.h"
#include "data/map_file.h"
#include "data/point_file.h"
#include "data/point_sets.h"
#include "data/waypoint_file.h"

#include "core/globals.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/map_open_recorder.h"
#include "tests/support/object_store_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using data::WaypointTable;
using testing_support::ReadFileBytes;
using testing_support::TempFolder;

constexpr int kRecords = 3;
const char* const kPlaces[kRecords] = {"first record", "middle record", "last record"};

// The NUL goes into an attached file's name of record `bad`: the attached file, the
// proximity file and the proximity symbol for the first, middle and last.
std::string WaypointFileWithNul(int bad)
{
    std::string text = "Trovimapper Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n";
    for (int r = 0; r < kRecords; ++r) {
        std::string files[3] = {"a.jpg", "b.wav", "c.bmp"};
        if (r == bad) files[r] = std::string("x\0y", 3) + files[r];
        text += "   " + std::to_string(r + 1) + ",W" + std::to_string(r + 1) + ",  49.50000" + std::to_string(r) +
                ",  11.000000, 38000.0000000,  0, 0, 3,         0,     65535,,  0, 0,    0,   -777, 8, 0,17,0,10.0,2," +
                files[0] + "," + files[1] + "," + files[2] + "\r\n";
    }
    return text;
}

class WaypointNamesHoldingNul : public testsupport::ObjectStoreTest {
protected:
    // The table as the user left it: one waypoint of another file, not saved.
    void LoadedBefore()
    {
        data::ClearWaypoints(false);
        WaypointTable[5].Name = "Old";
        WaypointTable[5].Lat = 49.4;
        WaypointTable[5].Lon = 11.2;
        core::TheMapSession().WaypointFileName = TempPath("old.wpt");
        core::TheMapSession().WaypointsSaved = false;
        dialogs.asked.clear();
    }
    void ExpectAsBefore()
    {
        EXPECT_EQ(data::CountWaypoints(), 1);
        EXPECT_EQ(WaypointTable[5].Name, "Old");
        EXPECT_EQ(core::TheMapSession().WaypointFileName, TempPath("old.wpt"));
        EXPECT_FALSE(core::TheMapSession().WaypointsSaved);
    }
    // The box that says why names the NUL.
    void ExpectNulShown()
    {
        bool shown = false;
        for (const std::string& text : dialogs.Texts()) shown |= text.find("holds a NUL character") != std::string::npos;
        EXPECT_TRUE(shown) << "no box said why";
    }
};

TEST_F(WaypointNamesHoldingNul, LoadsAndAppendsReadNothingAndPointSetsKeepEveryRecord)
{
    const std::string file = TempPath("bad.wpt");
    for (int bad = 0; bad < kRecords; ++bad) {
        SCOPED_TRACE(kPlaces[bad]);
        WriteFile(file, WaypointFileWithNul(bad));

        // Load Waypoint File: the user lets the unsaved waypoints go, and the file fails whole.
        LoadedBefore();
        dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
        EXPECT_FALSE(data::ReadWaypointFile(file));
        ExpectAsBefore();
        ExpectNulShown();

        // Append Waypoints from File, all or the visible ones: nothing is added.
        for (const bool visibleOnly : {false, true}) {
            LoadedBefore();
            dialogs.AcceptFile(file);
            data::AppendWaypointsFromFile(visibleOnly);
            ExpectAsBefore();
            ExpectNulShown();
        }

        // A point set keeps no attached files: every record is a point.
        data::ClearAllPointSets(false);
        dialogs.asked.clear();
        ASSERT_TRUE(data::ReadWaypointFileAsPoints(1, file, false));
        std::vector<std::string> names;
        for (const data::PointRecord* p = data::PointSetTable[1].Head; p; p = p->Next) names.push_back(p->Name);
        EXPECT_EQ(names, (std::vector<std::string>{"W1", "W2", "W3"}));
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
    }
    // The same file without the NUL loads whole, marked as the file.
    WriteFile(file, WaypointFileWithNul(-1));
    LoadedBefore();
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    EXPECT_TRUE(data::ReadWaypointFile(file));
    EXPECT_EQ(data::CountWaypoints(), kRecords);
    EXPECT_EQ(WaypointTable[3].ProximitySymbolFile, "c.bmp");
    EXPECT_EQ(core::TheMapSession().WaypointFileName, file);
    EXPECT_TRUE(core::TheMapSession().WaypointsSaved);
}

// A map file holds its names as text: a feature's symbol and attached file holding a NUL are
// kept as the file holds them (the map opens; nothing is looked up by them) and written back
// so; an attached data file so named is one that could not be loaded, said as such, and the
// map's other attached files load.
TEST(MapNamesHoldingNul, FeatureNamesAreKeptAsReadAndAnAttachedFileIsReportedWhileTheRestLoads)
{
    const std::string nul("\0", 1);
    for (int bad = 0; bad < kRecords; ++bad) {
        SCOPED_TRACE(kPlaces[bad]);
        app::ResetAllState();
        data::ClearMapFeatures();
        data::ClearMapComments();
        data::ClearAllMapTracks();
        data::MapFile().PreviousMapDatumIndex = -1;
        testing_support::MapOpenRecorder window;
        platform::ScriptedDialogs dialogs;
        TempFolder folder;
        data::ClearTrack(2, false);
        data::AddTrackPoint(2, 1, 40000.0, -777, 10.5, 49.5);
        data::AddTrackPoint(2, 0, 40000.1, -777, 10.6, 49.6);
        data::TrackTable[2].PointCount = 2;
        ASSERT_TRUE(data::WriteTrackFile(2, folder.File("t.plt")));

        std::string features, attached;
        std::vector<std::string> names;
        for (int r = 0; r < kRecords; ++r) {
            const std::string n = std::to_string(r + 1);
            // The symbol's 0xD1 reads two ways, so the reader looks each reading up.
            const std::string symbol = r == bad ? "s\xD1" + nul + "x.bmp" : "s" + n + ".bmp";
            const std::string attachment = r == bad ? "notes" + nul + ".txt" : "notes" + n + ".txt";
            features += "MF,   " + n + ",F" + n + ",  49.500000,  11.000000, 3,  16777215,  16711680," + symbol +
                        std::string(30 - symbol.size(), ' ') + ",1,MF" + n + "           ,0\r\n" + attachment +
                        "\r\ncomment " + n + "\r\n";
            const std::string track = r == bad ? "t" + nul + "x.plt" : "t.plt";
            attached += "TF," + track + "\r\n";
            names.push_back(track);
        }
        std::string text = ReadFileBytes(std::string(TROVIM_FIXTURES_DIR) + "/maps/new_form.map");
        const std::size_t mf = text.find("MF,   1,");
        text.replace(mf, text.find("MC,   2,") - mf, features);
        text.replace(text.find("TF,missing.plt\r\n"), 16, attached);
        folder.Write("nul.map", text);

        ASSERT_TRUE(data::ReadMapFile(folder.File("nul.map"), ""));
        for (int r = 1; r <= kRecords; ++r) EXPECT_EQ(data::MapFeatureTable[r].Name, "F" + std::to_string(r));
        EXPECT_EQ(data::MapFeatureTable[bad + 1].SymbolFile, "s," + nul + "x.bmp");
        EXPECT_EQ(data::MapFeatureTable[bad + 1].AttachedFile, "notes" + nul + ".txt");
        EXPECT_EQ(data::MapFile().AttachedFileList, names);
        EXPECT_EQ(data::MapTrackTable[1].PointCount, 2);
        EXPECT_EQ(data::MapTrackTable[2].PointCount, 2);
        EXPECT_EQ(data::MapTrackTable[3].PointCount, 0);
        std::vector<std::string> shown;
        for (const std::string& asked : dialogs.Texts())
            if (asked.rfind("Error Loading Image", 0) != 0) shown.push_back(asked);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].rfind("Could not load attached file", 0), 0u) << shown[0];
        EXPECT_NE(shown[0].find("holds a NUL character"), std::string::npos) << shown[0];

        const std::string written = data::FormatMapFile();
        EXPECT_NE(written.find(features), std::string::npos) << "the features are written back as read";
        EXPECT_NE(written.find(attached), std::string::npos) << "the attached files are written back as read";
    }
}

}  // namespace
