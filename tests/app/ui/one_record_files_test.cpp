// Through the main window: the demo's map and waypoint files saved again from the Save menu
// are the shipped files byte for byte, and a waypoint name and description pasted with line breaks
// into the one-line boxes of Waypoint Properties (Qt keeps the breaks in a pasted text) are
// saved as one record, which loads back as the same waypoint with a blank for each break.
#include "core/command_registry.h"
#include "core/globals.h"
#include "data/object_tables.h"
#include "data/object_stores.h"
#include "data/waypoint_file.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "windows/ui/waypoint_properties_window.h"

#include "tests/support/program_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string kDemoFolder = std::string(TROVIM_SOURCE_DIR) + "/resources/demo/";

struct OneRecordFiles : testsupport::DemoMapTest {};

// The demo's map file and its waypoints (with the demo's symbol set chosen) as the program
// writes them; the golden files of the data tests hold the other kinds byte for byte.
TEST_F(OneRecordFiles, DemoFilesSavedFromTheMenuAreTheShippedBytes)
{
    core::TheSettings().SymbolSetName = "garmin";
    const std::string path = Path("saved-demo.wpt");
    dialogs.AcceptFile(path);
    ASSERT_TRUE(core::RunCommand("SaveWayPoints1Click"));
    EXPECT_EQ(Bytes(path), Bytes(kDemoFolder + "demo.wpt"));
    ASSERT_TRUE(core::RunCommand("SaveMap1Click"));
    EXPECT_EQ(Bytes(Path("demo/demo.map")), Bytes(kDemoFolder + "demo.map"));
}

TEST_F(OneRecordFiles, NamesPastedWithLineBreaksSaveAsOneRecord)
{
    int slot = 1;
    while (slot <= data::WaypointSlots && !data::WaypointTable[std::size_t(slot)].Control) ++slot;
    ASSERT_LE(slot, data::WaypointSlots) << "the demo map shows no waypoint";
    mapview::HitResult hit;
    hit.Kind = data::MapObjectKind::Waypoint;
    hit.Control = data::WaypointTable[std::size_t(slot)].Control;
    hit.Slot = slot;
    pane->Objects().SetPopupObject(hit);
    const int waypoints = data::CountWaypoints();

    QString pastedName, pastedDescription;
    OnNext<windows::TfmWpProperties>([&](windows::TfmWpProperties& properties) {
        const auto paste = [](QLineEdit* box, const QString& text) {
            ASSERT_NE(box, nullptr);
            QGuiApplication::clipboard()->setText(text);
            box->selectAll();
            box->paste();
        };
        paste(properties.findChild<QLineEdit*>("Name"), "Wp\r\nC");
        paste(properties.findChild<QLineEdit*>("Description"), "Quay\nside\r");
        pastedName = properties.findChild<QLineEdit*>("Name")->text();
        pastedDescription = properties.findChild<QLineEdit*>("Description")->text();
        properties.findChild<QPushButton*>("bSave")->click();
    });
    ASSERT_TRUE(core::RunCommand("Properties1Click"));
    EXPECT_EQ(pastedName, "Wp\r\nC") << "the box keeps a pasted text's breaks";
    EXPECT_EQ(pastedDescription, "Quay\nside\r");
    ASSERT_EQ(data::WaypointTable[std::size_t(slot)].Name, "Wp\r\nC");

    const std::string path = Path("pasted.wpt");
    dialogs.AcceptFile(path);
    ASSERT_TRUE(core::RunCommand("SaveWayPoints1Click"));
    const std::string bytes = Bytes(path);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 4 + waypoints);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 4 + waypoints);

    dialogs.AcceptFile(path);
    ASSERT_TRUE(core::RunCommand("LoadWayPoints1Click"));
    EXPECT_EQ(data::CountWaypoints(), waypoints);
    EXPECT_EQ(data::WaypointTable[std::size_t(slot)].Name, "Wp  C");
    EXPECT_EQ(data::WaypointTable[std::size_t(slot)].Description, "Quay side");
}

}  // namespace
