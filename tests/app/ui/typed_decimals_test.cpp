// Through the main window: a decimal typed the program's way or the user's (a comma, the
// Arabic decimal separator, the sign of the locale the run is in) into the number boxes of
// Edit Position and of the User Grid, and into plain boxes read as decimals, is stored as the
// number typed.
#include "app/ui/config_form.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/form_registry.h"
#include "data/object_tables.h"
#include "data/route_table.h"
#include "geodesy/ui/edit_position_window.h"
#include "geodesy/ui/user_grid_window.h"
#include "platform/profile_file.h"
#include "tests/support/program_fixture.h"
#include "tests/support/typed_keys.h"
#include "mapview/ui/range_rings_window.h"
#include "windows/ui/project_waypoint_window.h"
#include "windows/ui/waypoint_list_window.h"
#include "windows/ui/waypoint_properties_window.h"

#include "ui_fmConfig.h"
#include "ui_fmWpView.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The decimal signs a user types: the point, the comma, the Arabic decimal separator and the
// sign of the system locale.
QStringList DecimalSigns() { return {".", ",", QStringLiteral("\u066B"), QLocale::system().decimalPoint()}; }

class TypedDecimals : public testsupport::DemoMapTest {
protected:
    static int FirstWaypoint()
    {
        for (int n = 1; n <= data::WaypointSlots; ++n)
            if (data::IsUsedSlot(data::WaypointTable[n])) return n;
        return 0;
    }
};

// Waypoint List, the waypoint's properties, Edit Position: degrees and minutes typed with
// each sign, saved in both windows.
TEST_F(TypedDecimals, EditPositionStoresTheTypedMinutes)
{
    const int slot = FirstWaypoint();
    ASSERT_GT(slot, 0) << "the demo map has no waypoint";
    for (const QString& sign : DecimalSigns()) {
        SCOPED_TRACE("sign " + sign.toStdString());
        bool saved = false;
        OnNext<windows::TfmWpView>([&](windows::TfmWpView& list) {
            auto* view = list.findChild<QTreeWidget*>("WpView");
            QTreeWidgetItem* row = nullptr;
            for (int i = 0; view && i < view->topLevelItemCount(); ++i)
                if (view->topLevelItem(i)->text(0).toInt() == slot) row = view->topLevelItem(i);
            ASSERT_NE(row, nullptr);
            OnNext<windows::TfmWpProperties>([&](windows::TfmWpProperties& properties) {
                OnNext<geodesy::TfmEditPosition>([&](geodesy::TfmEditPosition& editor) {
                    editor.DegreesItem->click();
                    testsupport::Retype(editor.LatDeg, "45");
                    testsupport::Retype(editor.LatMin, "1" + sign + "5");
                    editor.LatNS->SetText("N");
                    testsupport::Retype(editor.LongDeg, "29");
                    testsupport::Retype(editor.LongMin, "30" + sign + "25");
                    editor.LongEW->SetText("W");
                    editor.bSave->click();
                    saved = !editor.isVisible();
                    if (!saved) editor.bCancel->click();
                });
                properties.findChild<QPushButton*>("bEditPosition")->click();
                properties.findChild<QPushButton*>("bSave")->click();
            });
            list.ShowWaypointProperties(*row);
            list.close();
        });
        ASSERT_TRUE(core::RunCommand("WaypointList1Click"));
        EXPECT_TRUE(saved) << "Edit Position refused what was typed";
        EXPECT_NEAR(data::WaypointTable[slot].Lat, 45 + 1.5 / 60, 1e-9);       // 45°01.5' N
        EXPECT_NEAR(data::WaypointTable[slot].Lon, -(29 + 30.25 / 60), 1e-9);  // 29°30.25' W
    }
}

// Configuration, User Grid: the origin's minutes, the scale factor and the false easting and
// northing typed with each sign, saved with the configuration.
TEST_F(TypedDecimals, UserGridStoresTheTypedParameters)
{
    // The User Grid as the alternate grid, the map's own not used: its set-up can be opened.
    Restart([] {
        auto ini = platform::ProfileDocument::Load(core::SettingsFilePath());
        ini.WriteString("Maps", "Use Map User Grid", "0");
        ini.WriteString("System", "Alternate Grid", "5");
        ini.Save(core::SettingsFilePath());
    });
    for (const QString& sign : DecimalSigns()) {
        SCOPED_TRACE("sign " + sign.toStdString());
        bool opened = false;
        QTimer::singleShot(0, [&] {
            auto* config = qobject_cast<app::TfmConfig*>(QApplication::activeModalWidget());
            ASSERT_NE(config, nullptr);
            OnNext<geodesy::TfmPjUser>([&](geodesy::TfmPjUser& grid) {
                opened = true;
                const auto box = [&grid](const char* name) { return grid.findChild<QLineEdit*>(name); };
                testsupport::Retype(box("latDeg1"), "10");
                testsupport::Retype(box("LatMin1"), "1" + sign + "5");
                testsupport::Retype(box("LongDeg1"), "20");
                testsupport::Retype(box("LongMin1"), "0");
                testsupport::Retype(box("k"), "0" + sign + "9996");
                testsupport::Retype(box("easting1"), "500000" + sign + "5");
                testsupport::Retype(box("northing1"), "-10" + sign + "25");
                grid.findChild<QPushButton*>("bClose")->click();
            });
            config->ui->bUserSetup->click();
            config->bSaveClick();
        });
        ASSERT_TRUE(core::RunCommand("Configuration1Click"));
        ASSERT_TRUE(opened);
        EXPECT_NEAR(std::fabs(core::TheMapSession().UserGridLat0), 10 + 1.5 / 60, 1e-9);
        EXPECT_EQ(core::TheMapSession().UserGridK0, 0.9996);
        EXPECT_EQ(core::TheMapSession().UserGridX0, 500000.5);
        EXPECT_EQ(core::TheMapSession().UserGridY0, -10.25);
    }
}

// Plain boxes read as decimals, each opened from the main window: 1.5 typed with each sign
// reads as 1.5 (a sign dropped or read as a stop would give 15 or 1).
TEST_F(TypedDecimals, PlainDecimalBoxesReadTheTypedNumber)
{
    data::WaypointTable[30].Name = "Start";
    data::WaypointTable[30].Lat = 45.0;
    data::WaypointTable[30].Lon = -29.6;
    for (const QString& sign : DecimalSigns()) {
        SCOPED_TRACE("sign " + sign.toStdString());
        const QString typed = "1" + sign + "5";

        // Range Rings: the radius in metres.
        form->Item("RangeRingsSetup1")->trigger();
        auto* rings = core::GetForm<mapview::TfmRangeRings>("fmRangeRings");
        ASSERT_NE(rings, nullptr);
        rings->cRadiusUnit->setCurrentText("Meters");
        testsupport::Retype(rings->cRingRadius, typed);
        EXPECT_EQ(core::TheSettings().RangeRings.RadiusMetres, 1.5);
        rings->close();

        // Project Waypoint: 1.5 km due north of a waypoint at 45°N is 1.5 / 111.13 km of
        // latitude (the meridian's degree there).
        ASSERT_TRUE(core::RunCommand("projectNewWaypoint2Click"));
        auto* project = core::GetForm<windows::TfmProjectWp>("fmProjectWp");
        ASSERT_NE(project, nullptr);
        project->FillProjectWpList();
        project->cWpName->setCurrentText("Start");
        testsupport::Retype(project->cDistance, typed);
        project->cUnit->setCurrentText("Kilometers");
        project->cMT->setCurrentText("True");
        testsupport::Retype(project->cBearing, "0");
        const int before = project->cWpName->count();
        project->bProjectClick();
        ASSERT_EQ(project->cWpName->count(), before + 1) << "nothing projected";
        const int made = data::FindWaypointByName(project->cWpName->itemText(before).toStdString());
        ASSERT_GT(made, 0);
        EXPECT_NEAR((data::WaypointTable[made].Lat - 45.0) * 111.13, 1.5, 0.005);
        project->close();

        // Configuration: the Store Track Point Interval, an editable combo box.
        QTimer::singleShot(0, [&] {
            auto* config = qobject_cast<app::TfmConfig*>(QApplication::activeModalWidget());
            ASSERT_NE(config, nullptr);
            testsupport::Retype(config->ui->cTrackUpdateDistance, typed);
            config->bSaveClick();
        });
        ASSERT_TRUE(core::RunCommand("Configuration1Click"));
        EXPECT_EQ(core::TheSettings().TrackLogDistance, 1.5);
    }
}

}  // namespace
