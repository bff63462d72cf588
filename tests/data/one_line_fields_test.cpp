// Text fields holding a line break (CR LF, LF or CR, inside the text or at its end) in the
// line-based files the program writes - its own map, waypoint, route, track and point files
// and the text export, WP+ text and PCX5 files a peer reads: every record stays one line,
// reads back as the same record with a blank for each break character (the reader trims the
// field's ends), and the file is byte for byte the one written from the same texts with
// blanks in their place. Names that foreign files bring in with breaks (a shapefile's table
// made by ogr2ogr, a Lowrance USR file made by gpsbabel) save and reopen record by record.
#include "app/program_state.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/map_file.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/pcx5_file.h"
#include "data/point_file.h"
#include "data/lowrance_usr_file.h"
#include "data/point_sets.h"
#include "data/data_file_fields.h"
#include "data/route_file.h"
#include "data/shapefile_points.h"
#include "data/track_file.h"
#include "data/text_exchange_file.h"
#include "data/track_store.h"
#include "data/waypoint_file.h"
#include "data/wp_text_file.h"
#include "geodesy/datums.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/gpsbabel.h"
#include "tests/support/lat_lon_map.h"
#include "tests/support/map_open_recorder.h"
#include "tests/support/object_store_fixture.h"
#include "tests/support/tool_output.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using data::PointSetTable;
using data::RouteTable;
using data::TrackTable;
using data::WaypointTable;

// One kind of line break and where it goes in a text. The label is used for failure traces, so
// that a failing loop pass names its case.
struct BreakCase {
    const char* label;
    std::string lineBreak;
    bool atEnd;
};
// The order matters: tests pick single cases by index, such as 0 for CR LF inside and 3 for CR LF
// at the end, and loops store case i in slot i + 1.
const BreakCase kCases[] = {
    {"CR LF inside", "\r\n", false}, {"LF inside", "\n", false},  {"CR inside", "\r", false},
    {"CR LF at end", "\r\n", true},  {"LF at end", "\n", true},   {"CR at end", "\r", true},
};
constexpr int kCaseCount = static_cast<int>(std::size(kCases));

// The text with the case's break in its middle or at its end.
std::string Holding(const std::string& text, const BreakCase& c)
{
    // An inside break falls at half the length, rounded down: "Cape light" has 10 characters and
    // is cut after the fifth, giving "Cape ", the break, then "light". The blank that was already
    // there stays beside the break.
    if (c.atEnd) return text + c.lineBreak;
    return text.substr(0, text.size() / 2) + c.lineBreak + text.substr(text.size() / 2);
}

// By the rule: each CR and each LF becomes a blank.
std::string Blanked(std::string text)
{
    // Replacing character by character keeps the length, so CR LF becomes two blanks and not one.
    // A text without breaks comes back unchanged.
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// As a reader of a comma field gives it back: without the blanks at its ends.
std::string AsRead(const std::string& text)
{
    const std::string blanked = Blanked(text);
    const std::size_t first = blanked.find_first_not_of(' ');
    // A text of blanks alone has no first character to start from, and substr would throw on npos,
    // so the empty string is returned first.
    if (first == std::string::npos) return {};
    // Blanks inside the text are kept, trimming touches the ends: "Cape light" with CR LF inside
    // reads back with three blanks between the words, and with CR LF at its end as plain "Cape
    // light".
    return blanked.substr(first, blanked.find_last_not_of(' ') - first + 1);
}

// Every line of the file ends with CR LF, and there are `lines` of them.
void ExpectLines(const std::string& bytes, std::size_t lines)
{
    // The checks work together: with as many CRs as LFs, and an LF after each CR, no LF can stand
    // alone. A break that slipped through from a field would raise a count or leave a CR without
    // its LF.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), static_cast<long>(lines));
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), static_cast<long>(lines));
    // A CR that is the last byte has no successor; it is compared as '\0' and reported like any
    // other stray CR.
    for (std::size_t at = bytes.find('\r'); at != std::string::npos; at = bytes.find('\r', at + 1))
        EXPECT_EQ(at + 1 < bytes.size() ? bytes[at + 1] : '\0', '\n') << "a CR that ends no line at byte " << at;
}

class OneLineFields : public testsupport::ObjectStoreTest {
protected:
    // Tracks and point sets filled by these tests are emptied here, before the base class does its
    // own clean-up.
    void TearDown() override
    {
        data::ClearAllTracks(false);
        data::ClearAllPointSets(false);
        ObjectStoreTest::TearDown();
    }
    // Fills the tables through fill (with the texts as given, then blanked), writes each
    // time through write to "breaks" and "blanks" (with the ending) and gives the two
    // files' bytes.
    std::pair<std::string, std::string> WrittenBothWays(
        const std::function<void(const std::function<std::string(const std::string&)>&)>& fill,
        const std::function<void(const std::string& path)>& write, const std::string& ending = "")
    {
        // The tables are not cleared between the two passes, so fill has to overwrite what it set
        // before, or empty its list first if it appends. After the call the tables hold the
        // blanked texts, and a test that reads a file back into the same slots clears them first.
        fill([](const std::string& t) { return t; });
        write(TempPath("breaks" + ending));
        fill(Blanked);
        write(TempPath("blanks" + ending));
        // The pair is in the order breaks, blanks, which the callers rely on when they unpack it.
        return {ReadFile(TempPath("breaks" + ending)), ReadFile(TempPath("blanks" + ending))};
    }
};

TEST_F(OneLineFields, WaypointFile)
{
    const auto [breaks, blanks] = WrittenBothWays(
        [](const auto& text) {
            for (int i = 0; i < kCaseCount; ++i) {
                data::WayPoints& w = WaypointTable[std::size_t(i + 1)];
                // Latitudes step by 0.01, so each record can be told from its neighbours when it
                // is read back.
                w.Lat = 45.0 + i * 0.01, w.Lon = -29.5;
                w.Name = text(Holding("WpC" + std::to_string(i), kCases[i]));
                w.Description = text(Holding("Cape light", kCases[i]));
                w.AttachmentFile = text(Holding("notes.txt", kCases[i]));
            }
        },
        [](const std::string& path) {
            // The writer takes its path from the session and not from a parameter, so the name is
            // set anew for each of the two files.
            core::TheMapSession().WaypointFileName = path;
            data::WriteWaypointFile(true, false);
        });
    EXPECT_EQ(breaks, blanks);
    // Four lines stand beside the records, so six cases make ten lines; a break written as it is
    // would add to that.
    ExpectLines(breaks, 4 + kCaseCount);

    // The slots still hold the blanked texts from the second pass. Unless they are emptied, the
    // checks below could pass without anything being read.
    data::ClearWaypoints(true);
    data::ReadWaypointFile(TempPath("breaks"));
    EXPECT_EQ(data::CountWaypoints(), kCaseCount);
    for (int i = 0; i < kCaseCount; ++i) {
        SCOPED_TRACE(kCases[i].label);
        const data::WayPoints& w = WaypointTable[std::size_t(i + 1)];
        EXPECT_EQ(w.Name, AsRead(Holding("WpC" + std::to_string(i), kCases[i])));
        EXPECT_EQ(w.Description, AsRead(Holding("Cape light", kCases[i])));
        EXPECT_EQ(w.AttachmentFile, AsRead(Holding("notes.txt", kCases[i])));
        EXPECT_DOUBLE_EQ(w.Lat, 45.0 + i * 0.01);
    }
}

TEST_F(OneLineFields, RouteFile)
{
    const auto [breaks, blanks] = WrittenBothWays(
        [](const auto& text) {
            // A route has one name and one description, so these two fields get a case each, CR LF
            // inside and CR LF at the end, while the points below go through the whole list.
            RouteTable[1].Name = text(Holding("Coast run", kCases[0]));
            RouteTable[1].Description = text(Holding("Day one", kCases[3]));
            for (int i = 0; i < kCaseCount; ++i) {
                data::RouteWpRecord& p = RouteTable[1].Wprr[std::size_t(i + 1)];
                p.WaypointNumber = i + 1;
                p.Lat = 45.0 + i * 0.01, p.Lon = -29.5;
                p.Name = text(Holding("Pt" + std::to_string(i), kCases[i]));
                p.Description = text(Holding("Turn here", kCases[i]));
            }
        },
        [this](const std::string& path) {
            // This writer gets its path from a file dialog, so an answer is queued before each of
            // the two calls.
            dialogs.AcceptFile(path);
            data::WriteRouteFile(false);
        });
    EXPECT_EQ(breaks, blanks);
    // MaxRouteNumber is itself a valid route number and numbering starts at 0, hence the + 1.
    ExpectLines(breaks, 4 + (data::MaxRouteNumber + 1) + kCaseCount);  // every route has its line

    data::ClearRouteTable(0);
    ASSERT_TRUE(data::ReadRouteFile(TempPath("breaks")));
    EXPECT_EQ(RouteTable[1].Name, AsRead(Holding("Coast run", kCases[0])));
    EXPECT_EQ(RouteTable[1].Description, AsRead(Holding("Day one", kCases[3])));
    for (int i = 0; i < kCaseCount; ++i) {
        SCOPED_TRACE(kCases[i].label);
        const data::RouteWpRecord& p = RouteTable[1].Wprr[std::size_t(i + 1)];
        EXPECT_EQ(p.WaypointNumber, i + 1);
        EXPECT_EQ(p.Name, AsRead(Holding("Pt" + std::to_string(i), kCases[i])));
        EXPECT_EQ(p.Description, AsRead(Holding("Turn here", kCases[i])));
    }
    // The slot after the last point must still be empty; a point split in two by a break would
    // have spilled into it.
    EXPECT_EQ(RouteTable[1].Wprr[std::size_t(kCaseCount + 1)].WaypointNumber, 0);
}

TEST_F(OneLineFields, TrackAndPointFiles)
{
    // A track has one text field, its name, so every case needs a file of its own. Track 1 is
    // written and read back into track 2, which keeps source and result apart.
    for (const BreakCase& c : kCases) {
        SCOPED_TRACE(c.label);
        data::ClearAllTracks(false);
        const auto [breaks, blanks] = WrittenBothWays(
            [&c](const auto& text) {
                // The filler runs twice and adds points to a list. Without this the second pass
                // would bring the track to four points, and the two files would differ for a
                // reason that has nothing to do with breaks.
                data::ClearTrack(1, false);
                TrackTable[1].TrackName = text(Holding("Ridge walk", c));
                for (int i = 0; i < 2; ++i) {
                    ASSERT_NE(data::AddTrackPoint(1, 0, 38000.5 + i, 100, -29.5, 45.0 + i * 0.01), nullptr);
                    // The count is kept by the caller: here it is raised by hand after a point has
                    // been added.
                    ++TrackTable[1].PointCount;
                }
            },
            [](const std::string& path) { ASSERT_TRUE(data::WriteTrackFile(1, path)); });
        EXPECT_EQ(breaks, blanks);
        ExpectLines(breaks, 6 + 2);
        ASSERT_TRUE(data::ReadTrackFile(2, TempPath("breaks"), false));
        EXPECT_EQ(TrackTable[2].TrackName, AsRead(Holding("Ridge walk", c)));
        EXPECT_EQ(TrackTable[2].PointCount, 2);
    }

    const auto [breaks, blanks] = WrittenBothWays(
        [](const auto& text) {
            // Points are appended as well, so the set is emptied before each pass; otherwise the
            // second file would hold twelve records in place of six.
            data::ClearPointSet(1, false);
            PointSetTable[1].SetName = text(Holding("Harbour lights", kCases[1]));
            for (int i = 0; i < kCaseCount; ++i) {
                const BreakCase& c = kCases[i];
                // The texts are not passed in the order of the Aux fields: "red" comes back as
                // Aux1, the last text "flashing" as Aux2, and "tall", given before it, as Aux3.
                data::AddPoint(1, text(Holding("Pier" + std::to_string(i), c)), text(Holding("red", c)), 0, 1.5,
                               text(Holding("tall", c)), text(Holding("flashing", c)), -29.5, 45.0 + i * 0.01);
                ++PointSetTable[1].PointCount;
            }
        },
        [](const std::string& path) { ASSERT_TRUE(data::WritePointFile(1, path)); });
    EXPECT_EQ(breaks, blanks);
    ExpectLines(breaks, 5 + kCaseCount);
    ASSERT_TRUE(data::ReadPointFile(2, TempPath("breaks"), false));
    EXPECT_EQ(PointSetTable[2].SetName, AsRead(Holding("Harbour lights", kCases[1])));
    const data::PointRecord* p = PointSetTable[2].Head;
    // The loop step follows Next before the next pass tests the pointer, so ASSERT_NE has to come
    // before the first use of p: a list that is too short then ends the test and does not
    // dereference null.
    for (int i = 0; i < kCaseCount; ++i, p = p->Next) {
        SCOPED_TRACE(kCases[i].label);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Name, AsRead(Holding("Pier" + std::to_string(i), kCases[i])));
        EXPECT_EQ(p->Aux1, AsRead(Holding("red", kCases[i])));
        EXPECT_EQ(p->Aux2, AsRead(Holding("flashing", kCases[i])));
        EXPECT_EQ(p->Aux3, AsRead(Holding("tall", kCases[i])));
    }
    // After six records the list must be at its end; a leftover node would mean that a break had
    // made an extra record.
    EXPECT_EQ(p, nullptr);
}


// The map data file: feature names, symbols, waypoint names and attachments, the map's name
// and code and its attached files are one-line fields; a feature's comment and a map
// comment's text keep their breaks (the file carries them encoded).
TEST(OneLineMapFields, MapFileRecords)
{
    // This test has no fixture behind it, so it brings the shared state to a known start itself.
    app::ResetAllState();
    data::ClearMapFeatures();
    data::ClearMapComments();
    data::ClearAllMapTracks();
    data::MapFile().PreviousMapDatumIndex = -1;
    testing_support::MapOpenRecorder window;
    platform::ScriptedDialogs dialogs;
    testing_support::TempFolder folder;
    // A complete map is loaded first, so that there is something valid to write around the
    // records. Its own features and comments are then cleared, which leaves the six of each kind
    // set below.
    ASSERT_TRUE(data::ReadMapFile(std::string(TROVIM_FIXTURES_DIR) + "/maps/new_form.map", ""));
    data::ClearMapFeatures();
    data::ClearMapComments();

    const auto fill = [](const std::function<std::string(const std::string&)>& text) {
        core::TheMapSession().MapName = text(Holding("Test Map", kCases[0]));
        data::MapFile().MapCode = text(Holding("ABC", kCases[4]));
        // The attached files are appended further down and the filler runs twice, so the list
        // starts empty each time; it would otherwise hold twelve names.
        data::MapFile().AttachedFileList.clear();
        for (int i = 0; i < kCaseCount; ++i) {
            data::MapFeatures& f = data::MapFeatureTable[std::size_t(i + 1)];
            f = data::ClearedMapFeature();
            f.Lat = 49.5 + i * 0.01, f.Lon = 11.0;
            f.Name = text(Holding("Lake" + std::to_string(i), kCases[i]));
            f.SymbolFile = text(Holding("pier.bmp", kCases[i]));
            f.WaypointName = text(Holding("MFWp" + std::to_string(i), kCases[i]));
            f.AttachedFile = text(Holding("notes.txt", kCases[i]));
            // Not passed through text: a comment keeps its real breaks in both passes, so both
            // outputs carry the same encoded form and can still be compared byte for byte.
            f.Comment = "line one" + kCases[i].lineBreak + "line two";
            data::MapComments& c = data::MapCommentTable[std::size_t(i + 1)];
            c.Lat = 49.6 + i * 0.01, c.Lon = 11.1;
            // The end cases hold the break twice, inside and at the end, so a reader that trimmed
            // the end of the text would be noticed.
            c.Text = "Hello" + kCases[i].lineBreak + "world" + (kCases[i].atEnd ? kCases[i].lineBreak : "");
            data::MapFile().AttachedFileList.push_back(text(Holding("gone" + std::to_string(i) + ".plt", kCases[i])));
        }
    };
    // The blanked version is formatted in memory and the one with breaks is written to disk last,
    // so the comparison also ties the bytes of WriteMapFile to those of FormatMapFile.
    fill([](const std::string& t) { return Blanked(t); });
    const std::string blanks = data::FormatMapFile();
    fill([](const std::string& t) { return t; });
    ASSERT_TRUE(data::WriteMapFile(folder.File("breaks.map")));
    const std::string breaks = testing_support::ReadFileBytes(folder.File("breaks.map"));
    EXPECT_EQ(breaks, blanks);
    // Three lines a feature, two a comment, one an attached file, beside those of the bare map.
    ExpectLines(breaks, std::size_t(std::count(breaks.begin(), breaks.end(), '\n')));
    data::ClearMapFeatures();
    data::ClearMapComments();
    data::MapFile().AttachedFileList.clear();
    // The same map without the records gives the baseline: 6 features of 3 lines, 6 comments of 2
    // and 6 attached files add 18 + 12 + 6 = 36 lines. Map name and code are still set, so their
    // lines are in both counts.
    const std::string bare = data::FormatMapFile();
    EXPECT_EQ(std::count(breaks.begin(), breaks.end(), '\n') - std::count(bare.begin(), bare.end(), '\n'),
              3 * kCaseCount + 2 * kCaseCount + kCaseCount);

    data::ClearMapFeatures();
    data::ClearMapComments();
    ASSERT_TRUE(data::ReadMapFile(folder.File("breaks.map"), ""));
    EXPECT_EQ(core::TheMapSession().MapName, AsRead(Holding("Test Map", kCases[0])));
    EXPECT_EQ(data::MapFile().MapCode, Blanked(Holding("ABC", kCases[4])));  // the rest of its line, as it stands
    ASSERT_EQ(data::MapFile().AttachedFileList.size(), std::size_t(kCaseCount));
    for (int i = 0; i < kCaseCount; ++i) {
        SCOPED_TRACE(kCases[i].label);
        const data::MapFeatures& f = data::MapFeatureTable[std::size_t(i + 1)];
        EXPECT_EQ(f.Name, AsRead(Holding("Lake" + std::to_string(i), kCases[i])));
        EXPECT_EQ(f.SymbolFile, AsRead(Holding("pier.bmp", kCases[i])));
        EXPECT_EQ(f.WaypointName, AsRead(Holding("MFWp" + std::to_string(i), kCases[i])));
        EXPECT_EQ(f.AttachedFile, Blanked(Holding("notes.txt", kCases[i])));  // the whole line is the name
        EXPECT_EQ(f.Comment, "line one" + kCases[i].lineBreak + "line two");
        EXPECT_DOUBLE_EQ(f.Lat, 49.5 + i * 0.01);
        const data::MapComments& c = data::MapCommentTable[std::size_t(i + 1)];
        EXPECT_EQ(c.Text, "Hello" + kCases[i].lineBreak + "world" + (kCases[i].atEnd ? kCases[i].lineBreak : ""));
        EXPECT_DOUBLE_EQ(c.Lat, 49.6 + i * 0.01);
        // Unlike a feature's attached file, which keeps the blanks at its end, a name in this list
        // comes back trimmed.
        EXPECT_EQ(data::MapFile().AttachedFileList[std::size_t(i)],
                  AsRead(Holding("gone" + std::to_string(i) + ".plt", kCases[i])));
    }
    // The seventh slot has to stay free, or one feature was read as two.
    EXPECT_FALSE(data::IsUsedSlot(data::MapFeatureTable[std::size_t(kCaseCount + 1)]));
    // The attached tracks named are not there: each is reported by its one-line name.
    EXPECT_EQ(std::count_if(dialogs.asked.begin(), dialogs.asked.end(),
                            [](const auto& a) { return a.text.rfind("Could not load attached file gone", 0) == 0; }),
              kCaseCount);
}


// A shapefile made by ogr2ogr whose table's names and notes hold line breaks, imported as
// waypoints and as a point set, saved in the program's own files and read back: the same
// records, one a line, each break a blank.
const char* const kGeoJsonWithBreaks = R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"TOWN":"Cape\r\nNorth","NOTE":"light\r\n"},"geometry":{"type":"Point","coordinates":[150.5,-33.5]}},
{"type":"Feature","properties":{"TOWN":"Bay\nWest","NOTE":"anchorage\n"},"geometry":{"type":"Point","coordinates":[151.0,-34.0]}},
{"type":"Feature","properties":{"TOWN":"Reef\rEast","NOTE":"shoal\r"},"geometry":{"type":"Point","coordinates":[151.25,-34.75]}},
{"type":"Feature","properties":{"TOWN":"Plain","NOTE":"none"},"geometry":{"type":"Point","coordinates":[152.0,-35.0]}}
]})";

// Adds a loaded map and scripted answers for the import, so that no window is needed. A map that
// fails to load stops the test before its body runs.
class ForeignNamesWithBreaks : public OneLineFields {
protected:
    void SetUp() override
    {
        OneLineFields::SetUp();
        ASSERT_TRUE(testsupport::LoadDegreeGridMap(1, 90, -180, 360, 180));
        // Stands in for the window that asks which table columns to use, and answers with the two
        // property names of the GeoJSON above.
        data::SetChooseShapeFieldsHook([](const std::vector<std::string>&, bool, std::string& name, std::string& desc) {
            name = "TOWN";
            desc = "NOTE";
        });
        data::SetShowVectorOptionsHook(nullptr);
    }
    void TearDown() override
    {
        // The hook is global and would go on answering for later tests.
        data::SetChooseShapeFieldsHook(nullptr);
        OneLineFields::TearDown();
    }
};

TEST_F(ForeignNamesWithBreaks, ShapefileNamesSaveAsOneRecordEach)
{
    // The shapefile is made by the real tool, so a machine without it skips the test and does not
    // fail it.
    if (!testsupport::HaveTool("ogr2ogr")) GTEST_SKIP() << "ogr2ogr is not installed";
    WriteFile(TempPath("in.geojson"), kGeoJsonWithBreaks);
    testsupport::ToolOutput("ogr2ogr -f 'ESRI Shapefile' '" + TempPath("towns.shp") + "' '" + TempPath("in.geojson") +
                            "' 2>&1");
    // The same texts as in the GeoJSON, in the same order, since record i is expected in waypoint
    // slot i + 1.
    const std::vector<std::pair<std::string, std::string>> inFile = {
        {"Cape\r\nNorth", "light\r\n"}, {"Bay\nWest", "anchorage\n"}, {"Reef\rEast", "shoal\r"}, {"Plain", "none"}};

    data::ShapefileImportChoice choice;
    // Decides where the records go: false puts them into the waypoint table, and the second import
    // below sets true and fills point set 1 from the same shapefile.
    choice.Points = false;
    choice.OnlyOnMap = false;
    data::ImportShapefiles({TempPath("towns.shp")}, true, choice);
    ASSERT_EQ(data::CountWaypoints(), 4);
    // The import leaves the breaks in the table, so it is the writer that turns them into blanks.
    // Without this check a break lost on import would let the rest pass for nothing.
    ASSERT_EQ(WaypointTable[1].Name, inFile[0].first) << "the import keeps the table's text";
    core::TheMapSession().WaypointFileName = TempPath("towns.wpt");
    data::WriteWaypointFile(true, false);
    // Four lines beside the records and four towns make eight; the five breaks in names and notes
    // that are CR or LF alone, or CR LF, must add none.
    ExpectLines(ReadFile(TempPath("towns.wpt")), 4 + 4);
    data::ClearWaypoints(true);
    data::ReadWaypointFile(TempPath("towns.wpt"));
    ASSERT_EQ(data::CountWaypoints(), 4);
    for (std::size_t i = 0; i < inFile.size(); ++i) {
        SCOPED_TRACE(inFile[i].second);
        EXPECT_EQ(WaypointTable[i + 1].Name, AsRead(inFile[i].first));
        EXPECT_EQ(WaypointTable[i + 1].Description, AsRead(inFile[i].second));
    }

    choice.Points = true;
    data::ImportShapefiles({TempPath("towns.shp")}, true, choice);
    ASSERT_TRUE(data::WritePointFile(1, TempPath("towns.pnt")));
    // A point file has five lines beside its records, so four towns make nine.
    ExpectLines(ReadFile(TempPath("towns.pnt")), 5 + 4);
    ASSERT_TRUE(data::ReadPointFile(2, TempPath("towns.pnt"), false));
    const data::PointRecord* p = PointSetTable[2].Head;
    for (std::size_t i = 0; i < inFile.size(); ++i, p = p->Next) {
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Name, AsRead(inFile[i].first));
    }
    EXPECT_EQ(p, nullptr);
}

// A Lowrance USR file made by gpsbabel from a GPX file whose waypoint names hold line
// breaks (the USR names carry them as they are), loaded and saved as a waypoint file.
TEST_F(ForeignNamesWithBreaks, LowranceUsrNamesSaveAsOneRecordEach)
{
    if (!testsupport::GpsbabelAvailable()) GTEST_SKIP() << "gpsbabel is not installed";
    // The breaks are written as character references, because an XML parser turns a literal CR LF
    // or CR into a single LF and the CR cases would never reach gpsbabel.
    WriteFile(TempPath("in.gpx"), R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1">
<wpt lat="45.1" lon="-29.5"><name>CAPE&#13;&#10;NORTH</name></wpt>
<wpt lat="45.2" lon="-29.6"><name>BAY&#10;WEST</name></wpt>
<wpt lat="45.3" lon="-29.7"><name>REEF&#13;EAST</name></wpt>
</gpx>
)");
    testsupport::RunGpsbabel("-i gpx -f '" + TempPath("in.gpx") + "' -o lowranceusr,wversion=2 -F '" +
                             TempPath("in.usr") + "'");
    const std::vector<std::string> inFile = {"CAPE\r\nNORTH", "BAY\nWEST", "REEF\rEAST"};
    core::TheSettings().WaypointCapacity = 1000;
    core::TheMapSession().WaypointsSaved = true;
    dialogs.AcceptFile(TempPath("in.usr"));
    ASSERT_TRUE(data::ReadLowranceUsrFile());
    ASSERT_EQ(data::CountWaypoints(), 3);
    // Confirms that the breaks survived gpsbabel and the USR reader; the one-line checks below
    // would otherwise prove nothing.
    for (std::size_t i = 0; i < inFile.size(); ++i)
        ASSERT_EQ(WaypointTable[i + 1].Name, inFile[i]) << "the file holds the breaks";

    core::TheMapSession().WaypointFileName = TempPath("usr.wpt");
    data::WriteWaypointFile(true, false);
    ExpectLines(ReadFile(TempPath("usr.wpt")), 4 + 3);
    data::ClearWaypoints(true);
    data::ReadWaypointFile(TempPath("usr.wpt"));
    ASSERT_EQ(data::CountWaypoints(), 3);
    for (std::size_t i = 0; i < inFile.size(); ++i) {
        EXPECT_EQ(WaypointTable[i + 1].Name, AsRead(inFile[i]));
        // The positions went through another format's coordinates, so they are compared within
        // 1e-4 degree, about 11 m of latitude. The three waypoints lie at 45.1, 45.2 and 45.3.
        EXPECT_NEAR(WaypointTable[i + 1].Lat, 45.1 + 0.1 * double(i), 1e-4);
    }
}


// The exchange formats a peer reads: the text export, the WP+ text file and PCX5, each
// written from waypoints whose names and descriptions hold the breaks, then read back by
// the program's own readers.
class OneLineExchangeFields : public OneLineFields {
protected:
    void SetUp() override
    {
        OneLineFields::SetUp();
        // Source and GPS datum are the same one that the export names and the parsers are given,
        // so no datum shift comes between the positions written and those read.
        core::TheMapSession().SourceDatumIndex = core::TheMapSession().GpsDatumIndex = geodesy::Wgs84DatumIndex;
        core::TheSettings().WaypointCapacity = 1000;
        // Takes the place of the export window: it fills in datum and format and confirms, as a
        // user would, so that the export goes ahead.
        data::TextFileWindowHooks().ShowExportWp = [] {
            data::TextFileState().TextFileDatumName = "WGS 84";
            data::TextFileState().TextFileFormat = "(DM) Degr";
            data::TextFileState().TextExportConfirmed = true;
        };
    }
    void TearDown() override
    {
        // Assigning an empty value resets the whole set of hooks, so later tests do not meet the
        // scripted export window.
        data::TextFileWindowHooks() = {};
        OneLineFields::TearDown();
    }
    // Static, so it can be handed to WrittenBothWays as a plain function. Running it twice is
    // harmless, since it assigns the same fields of the same six slots.
    static void Fill(const std::function<std::string(const std::string&)>& text)
    {
        for (int i = 0; i < kCaseCount; ++i) {
            data::WayPoints& w = WaypointTable[std::size_t(i + 1)];
            w.Lat = -33.5 - i * 0.01, w.Lon = 151.25, w.Date = 45000.5;
            w.Name = text(Holding("W" + std::to_string(i), kCases[i]));
            w.Description = text(Holding("Bridge", kCases[i]));
        }
    }
};

TEST_F(OneLineExchangeFields, TextExportWpTextAndPcx5)
{
    // The length of the PCX5 header is taken from the program and not written as a number, so the
    // expected line count follows the header if that changes.
    const std::string pcx5Header = data::Pcx5Header();
    // Each entry queues its own dialog answer and then calls its writer, because the path reaches
    // these writers through a dialog and not as an argument.
    const struct {
        const char* label;
        std::function<void(const std::string&)> write;
        std::size_t lines;
    } writers[] = {
        {"text export",
         [this](const std::string& path) {
             dialogs.AcceptFile(path);
             data::ExportWaypointsToTextFile();
         },
         1 + kCaseCount},
        {"WP+ text",
         [this](const std::string& path) {
             dialogs.fileAnswers.push_back({true, {path}, 1});
             data::WriteWaypointTextFile(true);
         },
         1 + kCaseCount},
        {"PCX5",
         [this](const std::string& path) {
             dialogs.AcceptFile(path);
             ASSERT_TRUE(data::WritePcx5WaypointFile());
         },
         std::size_t(std::count(pcx5Header.begin(), pcx5Header.end(), '\n')) + 1 + kCaseCount},
    };
    std::vector<std::string> files;
    for (const auto& w : writers) {
        SCOPED_TRACE(w.label);
        const auto [breaks, blanks] = WrittenBothWays(Fill, w.write, ".txt");
        EXPECT_EQ(breaks, blanks);
        ExpectLines(breaks, w.lines);
        // Collected in the order of the writers table, which the reading below depends on: 0 is
        // the text export, 1 the WP+ text and 2 PCX5.
        files.push_back(breaks);
    }

    // The parsers return their records, so these are compared directly and the waypoint table,
    // which still holds the blanked texts, plays no part.
    const data::TextParse text = data::ParseTextFile(files[0], false, geodesy::Wgs84DatumIndex, 0.0);
    ASSERT_EQ(text.Waypoints.size(), std::size_t(kCaseCount));
    std::vector<std::string> wpLines;
    data::SplitBoundedLines(files[1], wpLines);
    ASSERT_EQ(wpLines.size(), std::size_t(1 + kCaseCount));
    const data::Pcx5Parse pcx5 = data::ParsePcx5File(files[2], false, geodesy::Wgs84DatumIndex, 0.0);
    ASSERT_EQ(pcx5.Waypoints.size(), std::size_t(kCaseCount));
    for (int i = 0; i < kCaseCount; ++i) {
        SCOPED_TRACE(kCases[i].label);
        const std::string name = AsRead(Holding("W" + std::to_string(i), kCases[i]));
        const std::string description = AsRead(Holding("Bridge", kCases[i]));
        EXPECT_EQ(text.Waypoints[std::size_t(i)].Name, name);
        EXPECT_EQ(text.Waypoints[std::size_t(i)].Description, description);
        data::WpTextWaypoint wp;
        // The first of the seven lines is not a waypoint, so waypoint i stands on line i + 1.
        ASSERT_TRUE(data::ParseWpTextWaypoint(wpLines[std::size_t(i + 1)], 0.0, wp));
        // The name is trimmed here before it is compared, while the comment has to come out of the
        // reader already trimmed.
        EXPECT_EQ(core::TrimBlanks(wp.Name), name);
        EXPECT_EQ(wp.Comment, description);
        EXPECT_EQ(pcx5.Waypoints[std::size_t(i)].Name, name);
        EXPECT_NEAR(pcx5.Waypoints[std::size_t(i)].Lat, -33.5 - i * 0.01, 1e-6);
    }

}

}  // namespace
