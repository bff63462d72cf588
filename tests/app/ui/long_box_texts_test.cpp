// Texts the program puts in a box whose typing limit is shorter come back whole, through the
// main window as start-up builds it: Edit Position under the Maidenhead and MGRS grids saved
// without typing keeps the position; property windows, Point Set and Route Properties and the
// track filter opened and closed unchanged keep the texts they were given; Select Nearest
// Waypoints works from a waypoint whose name is longer than its box's limit.
#include "app/ui/nearest_waypoints_window.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/form_registry.h"
#include "core/ui/labelled_controls.h"
#include "core/unknown_values.h"
#include "data/held_point.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "geodesy/ui/edit_position_window.h"
#include "mapview/ui/map_objects_layer.h"
#include "tests/support/program_fixture.h"
#include "windows/ui/map_object_dialogs.h"
#include "windows/ui/point_control_window.h"
#include "windows/ui/point_property_dialogs.h"
#include "windows/ui/point_set_properties_dialog.h"
#include "windows/ui/route_properties_dialog.h"
#include "windows/ui/routes_window.h"
#include "windows/ui/waypoint_properties_window.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The demo map's south-west corner, away from the demo's own waypoints.
constexpr double kLat = 45.02, kLon = -29.97;

struct LongBoxTexts : testsupport::DemoMapTest {
    // A waypoint with its control on the map, made the popup menu's object.
    void PlaceWaypoint(int slot, const std::string& name, double lat, double lon)
    {
        data::WayPoints& w = data::WaypointTable[std::size_t(slot)];
        w.Name = name;
        w.Lat = lat, w.Lon = lon;
        ASSERT_NE(pane->Objects().CreateWaypointControl(slot), nullptr);
    }
    // The message boxes shown since the last clear (file dialogs not counted).
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& asked : dialogs.asked)
            if (asked.kind == "message" || asked.kind == "show") texts.push_back(asked.text);
        return texts;
    }
    void Popup(data::MapObjectKind kind, data::MapObjectControl* control, int slot, data::PointRecord* point = nullptr)
    {
        mapview::HitResult hit;
        hit.Kind = kind;
        hit.Control = control;
        hit.Slot = slot;
        hit.Point = data::HeldSetPoint(1, point);
        pane->Objects().SetPopupObject(hit);
    }
};

// Waypoint Properties -> Edit Position with the grid shown and Save pressed without typing:
// the locator or grid reference the window filled in is read back whole, so the waypoint stays
// where it was. The expected texts are worked out apart from our grids: the Maidenhead
// locator of 45.25 N 29.5 W by hand (its 12 characters name the south-west corner exactly),
// the MGRS square by GeoConvert ("GeoConvert -m" gives 26TLR0382013763). An MGRS reference
// names its metre square, the UTM figures are shown to 0.1 m.
TEST_F(LongBoxTexts, EditPositionSavedUnchangedKeepsTheGridPosition)
{
    const struct {
        const char* format;
        const char* zone;
        double tolerance;  // degrees
    } cases[] = {{"mh", "HN55GG 00AA00", 1e-9}, {"mgrs", "26TLR", 1.5e-5}, {"utm", "26", 2e-6}};
    core::WriteIniInteger("Edit Position", "Coordinate System", 1);
    PlaceWaypoint(40, "SUMMIT CAIRN 2", 45.25, -29.5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        core::TheMapSession().PositionFormat = c.format;
        data::WaypointTable[40].Lat = 45.25, data::WaypointTable[40].Lon = -29.5;
        Popup(data::MapObjectKind::Waypoint, data::WaypointTable[40].Control, 40);
        QString shown;
        OnNext<windows::TfmWpProperties>([&shown](windows::TfmWpProperties& properties) {
            OnNext<geodesy::TfmEditPosition>([&shown](geodesy::TfmEditPosition& editor) {
                shown = editor.zone->text();
                editor.bSave->click();
                if (editor.isVisible()) editor.reject();  // refused: checked below
            });
            properties.findChild<QPushButton*>("bEditPosition")->click();
            properties.findChild<QPushButton*>("bSave")->click();
        });
        dialogs.asked.clear();
        ASSERT_TRUE(core::RunCommand("Properties1Click"));
        EXPECT_EQ(shown, c.zone);
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        EXPECT_NEAR(data::WaypointTable[40].Lat, 45.25, c.tolerance);
        EXPECT_NEAR(data::WaypointTable[40].Lon, -29.5, c.tolerance);
    }
}

// Each window is given texts longer than its boxes take from the user (in brackets), opened
// from the main window and closed with its own Save, OK or Close without a change: every
// text is stored as it was given.
TEST_F(LongBoxTexts, WindowsClosedUnchangedKeepTheTextsTheyWereGiven)
{
    const auto text = [](const char* stem, std::size_t length) {
        std::string t = stem;
        for (char c = 'A'; t.size() < length; c = c == 'Z' ? 'A' : char(c + 1)) t += c;
        return t;
    };
    const std::string wpName = text("NORTH RIDGE CAIRN ", 20), wpDesc = text("Cairn on the ridge ", 120);
    const std::string featureName = text("Lighthouse ", 120), featureWp = text("LIGHTHOUSE ", 14);
    const std::string comment = text("Harbour office ", 300);
    const std::string pointName = text("Well ", 60), aux1 = text("Depth ", 30), aux2 = text("Owner ", 25),
                      aux3 = text("Kind ", 16);
    const std::string setName = text("Wells of the island survey ", 70);
    const std::string routeName = text("COASTAL LOOP ", 20), routeDesc = text("Round the island ", 70);
    const std::vector<std::string> filter = {"1234.567890123", "Meters", "0.000012345678", "Feet",
                                             "15.25000000001", "Miles",  "179.9999999999"};

    data::PointRecord* point = nullptr;
    struct Case {
        const char* window;
        std::function<void()> run;  // gives the texts, opens the window, closes it unchanged
        std::function<void()> check;
    };
    const Case cases[] = {
        {"Waypoint Properties (14, 100)",
         [&] {
             PlaceWaypoint(41, wpName, kLat, kLon);
             data::WaypointTable[41].Description = wpDesc;
             Popup(data::MapObjectKind::Waypoint, data::WaypointTable[41].Control, 41);
             OnNext<windows::TfmWpProperties>(
                 [](windows::TfmWpProperties& d) { d.findChild<QPushButton*>("bSave")->click(); });
             ASSERT_TRUE(core::RunCommand("Properties1Click"));
         },
         [&] {
             EXPECT_EQ(data::WaypointTable[41].Name, wpName);
             EXPECT_EQ(data::WaypointTable[41].Description, wpDesc);
         }},
        {"Map Feature Properties (100, 10)",
         [&] {
             data::MapFeatures& f = data::MapFeatureTable[3];
             f = data::ClearedMapFeature();
             f.Lat = kLat, f.Lon = kLon, f.Name = featureName, f.WaypointName = featureWp, f.CreateWaypoint = 1;
             Popup(data::MapObjectKind::MapFeature, pane->Objects().CreateMapFeatureControl(3), 3);
             OnNext<windows::TfmMfProperties>(
                 [](windows::TfmMfProperties& d) { d.findChild<QPushButton*>("bSave")->click(); });
             ASSERT_TRUE(core::RunCommand("Properties1Click"));
         },
         [&] {
             EXPECT_EQ(data::MapFeatureTable[3].Name, featureName);
             EXPECT_EQ(data::MapFeatureTable[3].WaypointName, featureWp);
         }},
        {"Map Comment Properties (250)",
         [&] {
             data::MapComments& c = data::MapCommentTable[4];
             c.Lat = kLat, c.Lon = kLon, c.Text = comment, c.Width = 130, c.Height = 22, c.FontSize = 7;
             Popup(data::MapObjectKind::MapComment, pane->Objects().CreateMapCommentControl(4), 4);
             OnNext<windows::TfmMcProperties>(
                 [](windows::TfmMcProperties& d) { d.findChild<QPushButton*>("bSave")->click(); });
             ASSERT_TRUE(core::RunCommand("Properties1Click"));
         },
         [&] { EXPECT_EQ(data::MapCommentTable[4].Text, comment); }},
        {"Point Properties (50, 20, 20, 12)",
         [&] {
             point = data::AddPoint(1, pointName, aux1, 0, core::NoAltitude, aux3, aux2, kLon, kLat);
             ASSERT_NE(point, nullptr);
             ++data::PointSetTable[1].PointCount;
             Popup(data::MapObjectKind::Point, pane->Objects().CreatePointControl(point, "visible"), 0, point);
             OnNext<windows::TfmPtProperties>(
                 [](windows::TfmPtProperties& d) { d.findChild<QPushButton*>("bSave")->click(); });
             ASSERT_TRUE(core::RunCommand("Properties1Click"));
         },
         [&] {
             ASSERT_NE(point, nullptr);
             EXPECT_EQ(point->Name, pointName);
             EXPECT_EQ(point->Aux1, aux1);
             EXPECT_EQ(point->Aux2, aux2);
             EXPECT_EQ(point->Aux3, aux3);
         }},
        {"Point Control -> Properties -> Close (50)",
         [&] {
             ASSERT_NE(data::AddPoint(2, "W1", "", 0, core::NoAltitude, "", "", kLon, kLat), nullptr);
             ++data::PointSetTable[2].PointCount;
             data::PointSetTable[2].SetName = setName;
             ASSERT_TRUE(core::RunCommand("PointControl1Click"));
             auto* control = dynamic_cast<windows::TfmPointControl*>(core::FindForm("fmPointControl"));
             ASSERT_NE(control, nullptr);
             control->TrackList->setCurrentItem(control->TrackList->topLevelItem(1));
             OnNext<windows::TfmPointProperties>([](windows::TfmPointProperties& d) { d.bClose->click(); });
             control->findChild<QAbstractButton*>("bProperties")->click();
         },
         [&] { EXPECT_EQ(data::PointSetTable[2].SetName, setName); }},
        {"Route Editor -> Properties -> OK (16, 40)",
         [&] {
             data::RouteTable[1].Name = routeName;
             data::RouteTable[1].Description = routeDesc;
             ASSERT_TRUE(core::RunCommand("Routes1Click"));
             auto* editor = dynamic_cast<windows::TfmRoutes*>(core::FindForm("fmRoutes"));
             ASSERT_NE(editor, nullptr);
             editor->RefreshRouteList(false, 0);
             for (int row = 0; row < editor->RoutesView->topLevelItemCount(); ++row)
                 if (editor->RoutesView->topLevelItem(row)->text(0).trimmed() == "1")
                     editor->RoutesView->setCurrentItem(editor->RoutesView->topLevelItem(row));
             OnNext<windows::TfmAddWp2Route>(
                 [](windows::TfmAddWp2Route& d) { d.findChild<QPushButton*>("bOk")->click(); });
             editor->findChild<QAbstractButton*>("bProperties")->click();
         },
         [&] {
             EXPECT_EQ(data::RouteTable[1].Name, routeName);
             EXPECT_EQ(data::RouteTable[1].Description, routeDesc);
         }},
        {"Track Filter: a set-up file loaded, the window closed (10)",
         [&] {
             const std::string file = Path("long.flt");
             QFile out(QString::fromStdString(file));
             ASSERT_TRUE(out.open(QIODevice::WriteOnly));
             out.write("Track Filter Setup\r\n");
             for (const std::string& line : filter) out.write((line + "\r\n").c_str());
             out.close();
             ASSERT_TRUE(core::RunCommand("TrackFilterControl1Click"));
             QWidget* window = core::FindForm("fmTrackFilter");
             ASSERT_NE(window, nullptr);
             dialogs.AcceptFile(file);
             window->findChild<QAbstractButton*>("bLoad")->click();
             window->close();
         },
         [&] {
             EXPECT_EQ(core::ReadIniString("Track Filter", "Max Distance", ""), filter[0]);
             EXPECT_EQ(core::ReadIniString("Track Filter", "Min Distance", ""), filter[2]);
             EXPECT_EQ(core::ReadIniString("Track Filter", "Deviation Distance", ""), filter[4]);
             EXPECT_EQ(core::ReadIniString("Track Filter", "Max Angle", ""), filter[6]);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        dialogs.asked.clear();
        c.run();
        c.check();
        EXPECT_EQ(Messages(), std::vector<std::string>{});
    }
}

// Select Nearest Waypoints from a waypoint whose name is longer than the box's 10 characters,
// opened from the waypoint's popup menu and then picked from the window's list: the box holds
// the whole name, and Select marks the waypoints within 1 km of that waypoint, not of another
// whose name is its first 10 characters.
TEST_F(LongBoxTexts, NearestWaypointsSelectAroundAWaypointWithALongName)
{
    PlaceWaypoint(40, "SUMMIT CAIRN 2", kLat, kLon);
    PlaceWaypoint(41, "SADDLE", kLat + 0.0045, kLon);         // 500 m north
    PlaceWaypoint(42, "SUMMIT CAI", kLat + 0.2, kLon + 0.2);  // far away
    PlaceWaypoint(43, "SUMMIT CAI SPRING", kLat + 0.2045, kLon + 0.2);
    const auto marked = [] {
        std::vector<std::string> names;
        for (int n = 1; n <= data::WaypointSlots; ++n)
            if (data::IsUsedSlot(data::WaypointTable[n]) && data::WaypointTable[n].Selected == 1)
                names.push_back(data::WaypointTable[n].Name);
        return names;
    };

    Popup(data::MapObjectKind::Waypoint, data::WaypointTable[40].Control, 40);
    ASSERT_TRUE(core::RunCommand("MarkNearestWaypoints2Click"));
    auto* nearest = core::GetForm<app::TfmNearest>("fmNearest");
    ASSERT_NE(nearest, nullptr);
    EXPECT_EQ(nearest->cWpName->currentText(), "SUMMIT CAIRN 2");
    nearest->cDistance->setText("1");
    nearest->cUnit->setCurrentText("Kilometers");
    dialogs.asked.clear();
    nearest->bProject->click();
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(marked(), (std::vector<std::string>{"SUMMIT CAIRN 2", "SADDLE"}));

    // Picked from the list, after the prefix's own waypoint was chosen.
    nearest->bRefreshWp->click();
    nearest->cWpName->setCurrentIndex(nearest->cWpName->findText("SUMMIT CAI SPRING"));
    EXPECT_EQ(nearest->cWpName->currentText(), "SUMMIT CAI SPRING");
    nearest->bProject->click();
    EXPECT_EQ(marked(), (std::vector<std::string>{"SUMMIT CAI", "SUMMIT CAI SPRING"}));
    nearest->cWpName->setCurrentIndex(nearest->cWpName->findText("SUMMIT CAIRN 2"));
    EXPECT_EQ(nearest->cWpName->currentText(), "SUMMIT CAIRN 2");
    nearest->bProject->click();
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(marked(), (std::vector<std::string>{"SUMMIT CAIRN 2", "SADDLE"}));
}

}  // namespace
