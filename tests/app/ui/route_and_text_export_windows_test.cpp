// With the demo map in the main window: the route editor's "Show" opens the route details of
// the selected route (without "Navigate To"), and the text exports with the "Waypoint+"
// format write the receiver's own text files of the waypoints and of the track.
#include "core/command_registry.h"
#include "data/object_tables.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "core/string_helpers.h"
#include "platform/scripted_dialogs.h"
#include "navigation/ui/navigation_windows.h"
#include "tests/support/program_fixture.h"
#include "windows/ui/routes_window.h"
#include "windows/ui/text_file_option_windows.h"
#include "windows/ui/waypoint_list_window.h"
#include "ui_fmWpView.h"

#include <QAbstractButton>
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

// A waypoint deleted in the waypoint list keeps its name in its free slot. Looking a
// waypoint up by name finds used waypoints only: the route editor's ReLink leaves the
// route's "Summit" point where it is, instead of moving it to the free slot's (0, 0).
TEST_F(ObjectWindowsTest, ReLinkPassesOverAWaypointDeletedInTheWaypointList)
{
    const data::RouteWpRecord& point = data::RouteTable[1].Wprr[3];
    ASSERT_EQ(core::TrimBlanks(point.Name), "Summit");
    const int summit = point.WaypointNumber;
    const double lat = point.Lat, lon = point.Lon;
    ASSERT_TRUE(data::IsUsedSlot(data::WaypointTable[std::size_t(summit)]));

    OnNext<windows::TfmWpView>([](windows::TfmWpView& view) {
        const QList<QTreeWidgetItem*> rows = view.ui->WpView->findItems("Summit", Qt::MatchExactly, 2);
        ASSERT_EQ(rows.size(), 1);
        view.ui->WpView->clearSelection();
        rows.front()->setSelected(true);
        view.bDeleteClick();
        view.close();
    });
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);  // "Delete the Selected Waypoints"
    ASSERT_TRUE(core::RunCommand("WaypointList1Click"));
    ASSERT_FALSE(data::IsUsedSlot(data::WaypointTable[std::size_t(summit)]));
    ASSERT_EQ(data::WaypointTable[std::size_t(summit)].Name, "Summit") << "the free slot keeps the name";

    auto* editor = core::GetForm<windows::TfmRoutes>("fmRoutes");
    ASSERT_NE(editor, nullptr);
    editor->show();
    auto* relink = editor->findChild<QAbstractButton*>("bWpLink");
    ASSERT_NE(relink, nullptr);
    relink->click();
    EXPECT_EQ(point.Lat, lat);
    EXPECT_EQ(point.Lon, lon);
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
