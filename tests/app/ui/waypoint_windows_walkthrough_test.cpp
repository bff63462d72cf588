// A user with the demo map and the waypoint windows, through the main window as start-up
// builds it: waypoints added in degrees and UTM in the Waypoint List, sorted with the demo
// route still joining the same places and changed in bulk; waypoints box-marked on the
// map, inverted, saved and deleted; a waypoint projected; nearest waypoints marked.
#include "app/program_state.h"
#include "app/object_commands.h"
#include "app/ui/form_catalogue.h"
#include "core/ui/form_registry.h"
#include "app/ui/install_map_window.h"
#include "app/ui/main_form.h"
#include "app/ui/nearest_waypoints_window.h"
#include "app/ui/startup.h"
#include "core/command_registry.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "data/object_tables.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "platform/program_folder.h"
#include "platform/scripted_dialogs.h"
#include "windows/bulk_changes.h"
#include "windows/ui/add_edit_waypoint_dialog.h"
#include "windows/ui/mark_control_window.h"
#include "windows/ui/bulk_value_dialogs.h"
#include "windows/ui/project_waypoint_window.h"
#include "windows/ui/waypoint_list_window.h"

#include "tests/support/program_fixture.h"
#include <QApplication>
#include <QAction>
#include <QComboBox>
#include <QToolButton>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ui_fmAddEditWp.h"
#include "ui_fmWpView.h"

namespace {

using windows::TfmAddEditWp;
using windows::TfmWpView;

const std::string kWaypointWindowsWalkthroughDemoMap = std::string(TROVIM_SOURCE_DIR) + "/resources/demo/demo.map";

struct WaypointWindowsWalkthrough : testsupport::ProgramTest {
    QTemporaryDir dataDir;

    void SetUp() override
    {
        ProgramTest::SetUp();
        form->resize(900, 700);
    }
    void TearDown() override
    {
        windows::SetBulkValueRunner({});
        ProgramTest::TearDown();
    }
    static int NumberOf(const std::string& name)
    {
        for (int n = 1; n <= data::WaypointSlots; ++n)
            if (data::IsUsedSlot(data::WaypointTable[n]) && data::WaypointTable[n].Name == name) return n;
        return 0;
    }
};

TEST_F(WaypointWindowsWalkthrough, ListMarksAndProjection)
{
    dialogs.AcceptFile(kWaypointWindowsWalkthroughDemoMap);
    ASSERT_TRUE(core::RunCommand("LoadMapClick"));
    ASSERT_TRUE(core::TheMapSession().MapLoaded);
    std::vector<std::string> routeNames;
    for (int p = 1; p <= data::RoutePointSlots && data::RouteTable[1].Wprr[p].WaypointNumber > 0; ++p)
        routeNames.push_back(data::WaypointTable[data::RouteTable[1].Wprr[p].WaypointNumber].Name);
    ASSERT_FALSE(routeNames.empty());

    OnNext<TfmWpView>([](TfmWpView& view) {
        // Added in degrees.
        view.DisplayMode = "DEG";
        OnNext<TfmAddEditWp>([](TfmAddEditWp& d) {
            // The minutes boxes have their column header.
            EXPECT_FALSE(d.ui->LatMin->GetLabelCaption().trimmed().isEmpty());
            EXPECT_TRUE(d.ui->LatMin->Caption().Label()->isVisible());
            d.ui->Name->setText("AAA DEG");
            d.ui->LatDeg->setText("45");
            d.ui->LatMin->setText("18");
            d.ui->LongDeg->setText("29");
            d.ui->LongMin->setText("30");
            d.ui->LongEW->SetText("W");
            d.ui->bSave->click();
        });
        view.bAddClick();
        // Added in UTM (zone 35 on the working datum).
        core::TheMapSession().PositionFormat = "utm";
        view.DisplayMode = "Alt";
        OnNext<TfmAddEditWp>([](TfmAddEditWp& d) {
            d.ui->Name->setText("AAB UTM");
            d.ui->zone->setText("35");
            d.ui->utmns->SetText("N");
            d.ui->easting->setText("300000");
            d.ui->northing->setText("5020000");
            d.ui->bSave->click();
        });
        view.bAddClick();
        view.ui->bSortbyName->click();
        // Changed in bulk: every waypoint gets the symbol size 25.
        view.ui->WpView->selectAll();
        windows::SetBulkValueRunner([](windows::TfmChangeValue& d) {
            d.Spin->setValue(25);
            d.bChange->click();
        });
        view.BulkChange("fmChangeSS", static_cast<int>(windows::WaypointValue::SymbolSize));
        view.close();
    });
    ASSERT_TRUE(core::RunCommand("WaypointList1Click"));

    const int deg = NumberOf("AAA DEG"), utm = NumberOf("AAB UTM");
    ASSERT_EQ(deg, 1);  // sorted first
    ASSERT_EQ(utm, 2);
    EXPECT_NEAR(data::WaypointTable[deg].Lat, 45.3, 1e-9);
    EXPECT_NEAR(data::WaypointTable[deg].Lon, -29.5, 1e-9);
    EXPECT_NEAR(data::WaypointTable[utm].Lat, 45.3, 0.1);
    EXPECT_EQ(data::WaypointTable[utm].SymbolSize, 25);
    EXPECT_NE(data::WaypointTable[deg].Control, nullptr);
    std::vector<std::string> after;
    for (int p = 1; p <= data::RoutePointSlots && data::RouteTable[1].Wprr[p].WaypointNumber > 0; ++p)
        after.push_back(data::WaypointTable[data::RouteTable[1].Wprr[p].WaypointNumber].Name);
    EXPECT_EQ(after, routeNames);  // the route still joins the same places

    // The Selection Control window puts the waypoint selection mode on.
    ASSERT_TRUE(core::RunCommand("MarkingControl1Click"));
    auto* control = core::GetForm<windows::TfmMarkControl>("fmMarkControl");
    ASSERT_NE(control, nullptr);
    control->bCutWp->click();
    EXPECT_TRUE(form->Item("MarkWaypoints1")->isChecked());
    EXPECT_TRUE(control->bDeleteObjects->isEnabled());

    // Box marking on the map: everything on the demo map, then inverted twice.
    const std::array<double, 10> outline = {45.0, -30.0, 45.6, -30.0, 45.6, -29.0, 45.0, -29.0, 45.0, -30.0};
    app::MarkObjectsInArea(app::BoxOutlineToArea(outline), 1);
    ASSERT_EQ(app::MarkedObjectKind, 1);
    const int marked = data::WaypointTable[deg].Selected;
    ASSERT_TRUE(core::RunCommand("InvertMarking1Click"));
    EXPECT_NE(data::WaypointTable[deg].Selected, marked);
    ASSERT_TRUE(core::RunCommand("InvertMarking1Click"));
    EXPECT_EQ(data::WaypointTable[deg].Selected, 1);

    const std::string saved = dataDir.filePath("marked.wpt").toStdString();
    dialogs.AcceptFile(saved);
    ASSERT_TRUE(core::RunCommand("SaveMarkedObjects1Click"));
    std::ifstream in(saved);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("AAA DEG"), std::string::npos);

    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    ASSERT_TRUE(core::RunCommand("DeleteMarkedObjects1Click"));
    EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[deg]));

    // A waypoint projected from a new one, 10 km north.
    data::WaypointTable[30].Name = "Start";
    data::WaypointTable[30].Lat = 45.2;
    data::WaypointTable[30].Lon = -29.6;
    ASSERT_TRUE(core::RunCommand("projectNewWaypoint2Click"));
    auto* project = core::GetForm<windows::TfmProjectWp>("fmProjectWp");
    ASSERT_NE(project, nullptr);
    project->FillProjectWpList();
    project->cWpName->setCurrentText("Start");
    project->cDistance->setText("10");
    project->cUnit->setCurrentText("Kilometers");
    project->bProjectClick();
    EXPECT_EQ(dialogs.Texts().back().rfind("Waypoint Projected successfully as", 0), 0u);

    // Nearest waypoints from the waypoint's popup start at that waypoint; from the menu at none.
    mapview::HitResult hit;
    hit.Kind = data::MapObjectKind::Waypoint;
    hit.Slot = 30;
    pane->Objects().SetPopupObject(hit);
    ASSERT_TRUE(core::RunCommand("MarkNearestWaypoints2Click"));
    auto* nearest = core::GetForm<app::TfmNearest>("fmNearest");
    ASSERT_NE(nearest, nullptr);
    EXPECT_TRUE(nearest->isVisible());
    EXPECT_EQ(nearest->cWpName->currentText(), "Start");
    nearest->cWpName->setCurrentText("");
    ASSERT_TRUE(core::RunCommand("MarkNearestWaypoints1Click"));
    EXPECT_EQ(nearest->cWpName->currentText(), "");

    // The source list is sorted without regard to letter case, the active track first.
    for (auto [slot, name] : {std::pair{31, "beta"}, {32, "Alpha"}, {33, "Gone"}}) {
        data::WayPoints& w = data::WaypointTable[std::size_t(slot)];
        w.Name = name;
        w.Lat = 45.25;
        w.Lon = -29.75;
        pane->Objects().CreateWaypointControl(slot);
    }
    const auto sources = [nearest] {
        nearest->bRefreshWp->click();
        QStringList texts;
        for (int i = 0; i < nearest->cWpName->count(); ++i) texts << nearest->cWpName->itemText(i);
        return texts;
    };
    ASSERT_TRUE(sources().contains("Gone"));
    // A waypoint deleted in the waypoint list keeps its name in its free slot: not offered.
    OnNext<TfmWpView>([](TfmWpView& view) {
        for (int i = 0; i < view.ui->WpView->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = view.ui->WpView->topLevelItem(i);
            row->setSelected(row->text(2) == "Gone");  // the name column
        }
        view.bDeleteClick();
        view.close();
    });
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    ASSERT_TRUE(core::RunCommand("WaypointList1Click"));
    ASSERT_EQ(data::WaypointTable[33].Name, "Gone");
    ASSERT_FALSE(data::IsUsedSlot(data::WaypointTable[33]));
    const QStringList offered = sources();
    EXPECT_EQ(offered.value(0), "*Track Number 1");
    EXPECT_TRUE(offered.contains("beta") && offered.contains("Alpha"));
    EXPECT_FALSE(offered.contains("Gone"));
    for (int i = 1; i < offered.size(); ++i)
        EXPECT_LE(offered[i - 1].compare(offered[i], Qt::CaseInsensitive), 0) << offered[i - 1].toStdString();
}

// Nearest Waypoints marks only what the map shows: a waypoint hidden with the popup's Hide
// stays out of the marks, so the marked ones' save and delete leave it alone.
TEST_F(WaypointWindowsWalkthrough, NearestWaypointsLeaveAHiddenWaypointUnmarked)
{
    dialogs.AcceptFile(kWaypointWindowsWalkthroughDemoMap);
    ASSERT_TRUE(core::RunCommand("LoadMapClick"));
    ASSERT_TRUE(core::TheMapSession().MapLoaded);
    // Three waypoints 100 m apart at the map's south-west corner, far from the demo's.
    const std::array<std::pair<int, const char*>, 3> placed{{{40, "Near A"}, {41, "Near B"}, {42, "Hidden C"}}};
    for (std::size_t i = 0; i < placed.size(); ++i) {
        data::WayPoints& w = data::WaypointTable[std::size_t(placed[i].first)];
        w.Name = placed[i].second;
        w.Lat = 45.02 + 0.0009 * double(i);
        w.Lon = -29.97;
        ASSERT_NE(pane->Objects().CreateWaypointControl(placed[i].first), nullptr);
    }
    mapview::HitResult hit;
    hit.Kind = data::MapObjectKind::Waypoint;
    hit.Slot = 42;
    hit.Control = data::WaypointTable[42].Control;
    pane->Objects().SetPopupObject(hit);
    ASSERT_NE(form->Item("Hide1"), nullptr);
    form->Item("Hide1")->trigger();
    ASSERT_FALSE(data::WaypointTable[42].Control->Visible());

    ASSERT_TRUE(core::RunCommand("MarkNearestWaypoints1Click"));
    auto* nearest = core::GetForm<app::TfmNearest>("fmNearest");
    ASSERT_NE(nearest, nullptr);
    nearest->bRefreshWp->click();
    nearest->cWpName->setCurrentText("Near A");
    nearest->cDistance->setText("1");
    nearest->cUnit->setCurrentText("Kilometers");
    nearest->bProject->click();
    std::vector<std::string> marked;
    for (int n = 1; n <= data::WaypointSlots; ++n)
        if (data::WaypointTable[n].Selected == 1) marked.push_back(data::WaypointTable[n].Name);
    EXPECT_EQ(marked, (std::vector<std::string>{"Near A", "Near B"}));

    const std::string saved = dataDir.filePath("nearest.wpt").toStdString();
    dialogs.AcceptFile(saved);
    ASSERT_TRUE(core::RunCommand("SaveMarkedObjects1Click"));
    std::ifstream in(saved);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Near B"), std::string::npos);
    EXPECT_EQ(text.str().find("Hidden C"), std::string::npos);

    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    ASSERT_TRUE(core::RunCommand("DeleteMarkedObjects1Click"));
    EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[40]));
    EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[41]));
    EXPECT_TRUE(data::IsUsedSlot(data::WaypointTable[42]));
    EXPECT_EQ(data::WaypointTable[42].Name, "Hidden C");
}

}  // namespace
