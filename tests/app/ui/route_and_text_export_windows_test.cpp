// With the demo map in the main window: the route editor's "Show" opens the route details of
// the selected route (without "Navigate To"), and the text exports with the "Waypoint+"
// format write the receiver's own text files of the waypoints and of the track.
#include "core/command_registry.h"
#include "data/object_tables.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "navigation/ui/navigation_windows.h"
#include "tests/support/program_fixture.h"
#include "windows/ui/routes_window.h"
#include "windows/ui/text_file_option_windows.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include <fstream>
#include <tuple>
#include <vector>


namespace {

struct ObjectWindowsTest : testsupport::DemoMapTest {
    static std::vector<std::string> Lines(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(ObjectWindowsTest, ShowOpensTheSelectedRoutesDetails)
{
    auto* editor = core::GetForm<windows::TfmRoutes>("fmRoutes");
    ASSERT_NE(editor, nullptr);
    editor->show();
    ASSERT_GT(editor->RoutesView->topLevelItemCount(), 0);
    editor->RoutesView->setCurrentItem(editor->RoutesView->topLevelItem(0));
    int shown = 0;
    OnNext<navigation::TfmRouteDetail>([&shown](navigation::TfmRouteDetail& detail) {
        ++shown;
        EXPECT_TRUE(detail.Label1->text().endsWith("Island tour"));
        ASSERT_EQ(detail.List->rowCount(), 4);  // Harbour, Lake Camp, Summit, North Cape
        EXPECT_EQ(detail.List->item(1, 2)->text(), "Lake Camp");
        EXPECT_FALSE(detail.bNavTo->isEnabled());
        detail.reject();
    });
    auto* show = editor->findChild<QPushButton*>("bShow");
    ASSERT_NE(show, nullptr);
    show->click();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(dialogs.Texts().empty());
}

TEST_F(ObjectWindowsTest, WaypointPlusExportsWriteTheReceiversTextFiles)
{
    int waypoints = 0;
    for (int n = 1; n <= data::WaypointSlots; ++n) waypoints += data::IsUsedSlot(data::WaypointTable[n]);
    ASSERT_GT(waypoints, 0);
    ASSERT_TRUE(data::ReadTrackFile(1, std::string(TROVIM_SOURCE_DIR) + "/resources/demo/demo.plt", false));
    const int trackPoints = data::TrackTable[1].PointCount;
    ASSERT_GT(trackPoints, 0);

    const std::string wpFile = Path("wp.txt"), trackFile = Path("track.txt");
    OnNext<windows::TfmExportWp>([](windows::TfmExportWp& options) {
        options.cbFormat->setCurrentText("Waypoint+");
        options.bOK->click();
    });
    dialogs.AcceptFile(wpFile);
    ASSERT_TRUE(core::RunCommand("ExportWaypointstoTextFile1Click"));
    OnNext<windows::TfmExportTrack>([](windows::TfmExportTrack& options) {
        options.cbFormat->setCurrentText("Waypoint+");
        options.bOK->click();
    });
    dialogs.AcceptFile(trackFile);
    ASSERT_TRUE(core::RunCommand("ExportTrackstoTextFile1Click"));

    // The receiver's layout: its datum line, then one "WP" or "TP" line per object.
    for (const auto& [path, kind, count] : {std::tuple{wpFile, "WP,", waypoints}, {trackFile, "TP,", trackPoints}}) {
        SCOPED_TRACE(path);
        const std::vector<std::string> lines = Lines(path);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].rfind("Datum,WGS84,WGS84,0,0,0,0,0", 0), 0u) << lines[0];
        int objects = 0;
        for (const std::string& line : lines) objects += line.rfind(kind, 0) == 0;
        EXPECT_EQ(objects, count);
    }
    EXPECT_NE(Lines(wpFile)[1].find("WP,D,Harbour ,"), std::string::npos) << Lines(wpFile)[1];
}

}  // namespace
