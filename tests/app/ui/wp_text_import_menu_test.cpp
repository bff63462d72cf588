// "Get Track from WP+ Text File" and "Get Waypoints from WP+ Text File" from the main menu:
// what is loaded goes only when a readable file replaces it.
#include "core/globals.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "platform/scripted_dialogs.h"
#include "platform/cp1252.h"
#include "tests/support/program_fixture.h"

#include <QAction>
#include <gtest/gtest.h>

#include <fstream>

namespace {

// Triggers the two import items on the main form with scripted dialogs, then checks the data
// tables, the status text and the last text shown. Each test seeds its table with known data and
// queues its dialog answers before triggering, because the results are read straight afterwards.
// Track 1 lives in a global table, so teardown clears it before the base fixture is taken down.
struct WpTextImportMenu : testsupport::ProgramTest {
    void SetUp() override
    {
        ProgramTest::SetUp();
        core::TheMapSession().MapLoaded = core::TheMapSession().ImageLoaded = true;
    }
    void TearDown() override
    {
        data::ClearTrack(1, false);
        ProgramTest::TearDown();
    }
    std::string WriteText(const std::string& name, const std::string& text)
    {
        const std::string path = Path(name);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned; binary mode keeps the CRLF line ends as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(WpTextImportMenu, TrackStaysUntilAReadableFileReplacesIt)
{
    data::AddTrackPoint(1, 1, 45000.0, 100, -29.5, 45.3);
    data::AddTrackPoint(1, 0, 45000.1, 100, -29.4, 45.4);
    // A count of 2 means the seeded track is still there; 1 means the single TP line of the file
    // took its place.
    data::TrackTable[1].PointCount = 2;
    const std::string good =
        WriteText("t.txt", "Datum,WGS84,WGS84,0,0,0,0,0\r\nTP,D, 45.50000000, -29.25000000,03/12/2001,14:05:09,1\r\n");
    struct Case {
        const char* what;
        std::string file;  // empty: the dialog is cancelled
        int pointsAfter;
        std::string lastText;
    };
    // The rows share one track and nothing reseeds it, so the readable file must come last: it
    // replaces the two points the other rows expect.
    const Case cases[] = {
        {"cancelled dialog", "", 2, "Import Text File"},
        {"missing file", Path("none.txt"), 2, "Cannot open file " + platform::PathInMessage(Path("none.txt"))},
        {"readable file", good, 1, "Import Text File"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.asked.clear();
        dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
        if (!c.file.empty()) dialogs.AcceptFile(c.file);
        form->Item("GetTrackfromTextFile1")->trigger();
        // Stops here when nothing was shown, since back() on an empty list is undefined.
        ASSERT_FALSE(dialogs.Texts().empty());
        EXPECT_EQ(dialogs.Texts().back(), c.lastText);
        EXPECT_EQ(data::TrackTable[1].PointCount, c.pointsAfter);
        ASSERT_NE(data::TrackTable[1].Head, nullptr);
    }
    EXPECT_DOUBLE_EQ(data::TrackTable[1].Head->Lat, 45.5);
    EXPECT_DOUBLE_EQ(data::TrackTable[1].Head->Lon, -29.25);
    EXPECT_EQ(form->StatusText(0), "Track Points Loaded");
}

TEST_F(WpTextImportMenu, WaypointsStayWhenTheFileCannotBeRead)
{
    data::WaypointTable[1].Name = "CAMP";
    data::WaypointTable[1].Lat = 45.3;
    data::WaypointTable[1].Lon = -29.5;
    dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
    dialogs.AcceptFile(Path("none.txt"));
    form->Item("GetWaypointsfromTextFile1")->trigger();
    ASSERT_FALSE(dialogs.Texts().empty());
    EXPECT_EQ(dialogs.Texts().back(), "Cannot open file " + platform::PathInMessage(Path("none.txt")));
    EXPECT_EQ(data::WaypointTable[1].Name, "CAMP");
    // Only rules out the success text; what the status shows instead is left open.
    EXPECT_NE(form->StatusText(0), "Waypoints Loaded");
}

}  // namespace
