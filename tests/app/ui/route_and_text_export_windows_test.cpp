// With the demo map in the main window: the route editor's "Show" opens the route details of
// the selected route (without "Navigate To"), the text exports with the "Waypoint+" format
// write the receiver's own text files of the waypoints and of the track, and a text export in
// a datum typed by name reads back at its place.
#include "core/command_registry.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "platform/scripted_dialogs.h"
#include "navigation/ui/navigation_windows.h"
#include "tests/support/program_fixture.h"
#include "windows/ui/routes_window.h"
#include "windows/ui/text_file_option_windows.h"
#include "windows/ui/waypoint_list_window.h"
#include "ui_fmImportWp.h"
#include "ui_fmWpView.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include <fstream>
#include <functional>
#include <tuple>
#include <utility>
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

// The format an export window shows is kept whole in the settings file at every Save, and the
// next opening shows that entry whole again: the entries end with a blank, which the settings
// file keeps by writing the value between quotes, so the kept line is checked as the file
// holds it.
TEST_F(ObjectWindowsTest, TextExportFormatIsKeptTheSameAtEverySave)
{
    ASSERT_TRUE(data::ReadTrackFile(1, std::string(TROVIM_SOURCE_DIR) + "/resources/demo/demo.plt", false));
    const auto keptLine = [](const std::string& section) {
        bool inSection = false;
        for (std::string line : Lines(core::SettingsFilePath())) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.rfind('[', 0) == 0) inSection = line == "[" + section + "]";
            else if (inSection && line.rfind("Format=", 0) == 0) return line;
        }
        return std::string();
    };
    const auto save = [](windows::TextExportWindow& options, QString& shown) {
        shown = options.cbFormat->currentText();
        options.bOK->click();
    };
    for (const auto& [command, section] : {std::pair{"ExportWaypointstoTextFile1Click", "Waypoint File Export"},
                                           {"ExportTrackstoTextFile1Click", "Track File Export"}}) {
        SCOPED_TRACE(command);
        for (int round = 1; round <= 3; ++round) {
            QString shown;
            if (std::string(section) == "Waypoint File Export")
                OnNext<windows::TfmExportWp>([&](windows::TfmExportWp& o) { save(o, shown); });
            else
                OnNext<windows::TfmExportTrack>([&](windows::TfmExportTrack& o) { save(o, shown); });
            dialogs.AcceptFile(Path("export-" + std::to_string(round) + ".txt"));
            ASSERT_TRUE(core::RunCommand(command));
            EXPECT_EQ(shown.toStdString(), "(DMX) Full Degrees & Minutes ") << "round " << round;
            EXPECT_EQ(keptLine(section), "Format=\"(DMX) Full Degrees & Minutes \"") << "round " << round;
        }
    }
}

// A datum typed into "Export File Datum" (upper-cased as it is typed) writes the file that
// picking it from the list writes: the positions converted into it and its name as the list
// spells it, so that the text imports read the waypoint and the track point back at their
// place. A name that is no datum writes the positions and the name of WGS 84.
TEST_F(ObjectWindowsTest, ATypedExportDatumReadsBackAtTheSamePlace)
{
    data::ClearWaypoints(true);
    data::WayPoints& w = data::WaypointTable[1];
    w.Name = "COVE", w.Lat = -33.5, w.Lon = 151.2;
    ASSERT_TRUE(data::ReadTrackFile(1, std::string(TROVIM_SOURCE_DIR) + "/resources/demo/demo.plt", false));
    ASSERT_NE(data::TrackTable[1].Head, nullptr);
    const std::pair<double, double> trackStart{data::TrackTable[1].Head->Lat, data::TrackTable[1].Head->Lon};

    // Exports with the datum typed key by key or picked from the list.
    const auto exported = [this](const char* command, const std::string& file, const char* typed) {
        const auto choose = [typed](windows::TextExportWindow& options) {
            QComboBox* datum = options.ImportDatumCombo;
            if (typed) {
                datum->lineEdit()->clear();
                for (const QChar c : QString(typed)) {
                    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                    QCoreApplication::sendEvent(datum->lineEdit(), &press);
                }
            } else {
                datum->setCurrentIndex(datum->findText("Australian Geodetic 1966"));
            }
            options.bOK->click();
        };
        if (std::string(command) == "ExportWaypointstoTextFile1Click")
            OnNext<windows::TfmExportWp>(choose);
        else
            OnNext<windows::TfmExportTrack>(choose);
        dialogs.AcceptFile(file);
        EXPECT_TRUE(core::RunCommand(command));
        return Lines(file);
    };
    struct Case {
        const char* exportCommand;
        const char* importCommand;
        std::pair<double, double> place;
        std::function<void()> clear;  // the objects the import is to bring back
        std::function<std::pair<double, double>()> readBack;
    };
    const Case cases[] = {
        {"ExportWaypointstoTextFile1Click", "ImportWaypointsfromTextFile1Click", {-33.5, 151.2},
         [] { data::ClearWaypoints(true); },
         [] {
             for (int n = 1; n <= data::WaypointSlots; ++n)
                 if (data::IsUsedSlot(data::WaypointTable[n]) && data::WaypointTable[n].Name == "COVE")
                     return std::pair{data::WaypointTable[n].Lat, data::WaypointTable[n].Lon};
             return std::pair{0.0, 0.0};
         }},
        {"ExportTrackstoTextFile1Click", "TrackfromTextFile1Click", trackStart,
         [] { data::ClearAllTracks(false); },
         [] {
             const data::TTrackPointRec* p = data::TrackTable[1].Head;
             return p ? std::pair{p->Lat, p->Lon} : std::pair{0.0, 0.0};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exportCommand);
        const std::vector<std::string> typed = exported(c.exportCommand, Path("typed.txt"), "australian geodetic 1966");
        const std::vector<std::string> picked = exported(c.exportCommand, Path("picked.txt"), nullptr);
        ASSERT_GE(typed.size(), 2u);
        EXPECT_EQ(typed[0], "Datum,Australian Geodetic 1966\r");
        EXPECT_EQ(typed, picked);
        const std::vector<std::string> unknown = exported(c.exportCommand, Path("unknown.txt"), "no such datum");
        ASSERT_GE(unknown.size(), 2u);
        EXPECT_EQ(unknown[0], "Datum,WGS 84\r");
        EXPECT_NE(unknown[1], typed[1]) << "the positions are converted into WGS 84";

        for (const char* file : {"typed.txt", "unknown.txt"}) {
            SCOPED_TRACE(file);
            c.clear();
            OnNext<windows::TfmImportWp>([](windows::TfmImportWp& options) { options.ui->bOK->click(); });
            dialogs.AcceptFile(Path(file));
            ASSERT_TRUE(core::RunCommand(c.importCommand));
            const auto [lat, lon] = c.readBack();
            EXPECT_NEAR(lat, c.place.first, 2e-5);  // the file's minutes carry a metre or so
            EXPECT_NEAR(lon, c.place.second, 2e-5);
        }
    }
}

}  // namespace
