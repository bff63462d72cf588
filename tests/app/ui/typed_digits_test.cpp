// Through the main window: digits typed in another script (a keyboard whose number row types
// Devanagari, Persian, Thai ... digits, or full-width input) are stored as the number typed,
// in a minutes box of Add/Edit Waypoint and in the bearing of Project Waypoint; a bearing
// without a digit is refused, not taken for 0.
#include "core/command_registry.h"
#include "core/ui/form_registry.h"
#include "data/object_tables.h"
#include "data/route_table.h"
#include "tests/support/digit_scripts.h"
#include "tests/support/program_fixture.h"
#include "windows/ui/add_edit_waypoint_dialog.h"
#include "windows/ui/project_waypoint_window.h"
#include "windows/ui/waypoint_list_window.h"

#include "ui_fmAddEditWp.h"
#include "ui_fmWpView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using testsupport::DigitScript;
using testsupport::InDigitScript;
using testsupport::kDigitScripts;

namespace {

using testsupport::Retype;

class TypedDigitsInWindows : public testsupport::DemoMapTest {
protected:
    static int FirstWaypoint()
    {
        for (int n = 1; n <= data::WaypointSlots; ++n)
            if (data::IsUsedSlot(data::WaypointTable[n])) return n;
        return 0;
    }
};

// Waypoint List, Edit: degrees and minutes typed in each script, saved.
TEST_F(TypedDigitsInWindows, AddEditWaypointStoresTheTypedPosition)
{
    const int slot = FirstWaypoint();
    ASSERT_GT(slot, 0) << "the demo map has no waypoint";
    for (const DigitScript& script : kDigitScripts) {
        SCOPED_TRACE(script.name);
        bool saved = false;
        OnNext<windows::TfmWpView>([&](windows::TfmWpView& list) {
            list.DisplayMode = "DEG";
            QTreeWidget* view = list.ui->WpView;
            for (int i = 0; i < view->topLevelItemCount(); ++i)
                if (view->topLevelItem(i)->text(0).toInt() == slot) view->setCurrentItem(view->topLevelItem(i));
            OnNext<windows::TfmAddEditWp>([&](windows::TfmAddEditWp& editor) {
                Retype(editor.ui->LatDeg, InDigitScript(script, "45"));
                Retype(editor.ui->LatMin, InDigitScript(script, "12.5"));
                editor.ui->LatNS->SetText("N");
                Retype(editor.ui->LongDeg, InDigitScript(script, "29"));
                Retype(editor.ui->LongMin, InDigitScript(script, "30.25"));
                editor.ui->LongEW->SetText("W");
                editor.ui->bSave->click();
                saved = !editor.isVisible();
                if (!saved) editor.ui->bCancel->click();
            });
            list.bEditClick();
            list.close();
        });
        ASSERT_TRUE(core::RunCommand("WaypointList1Click"));
        EXPECT_TRUE(saved) << "Add/Edit Waypoint refused what was typed";
        EXPECT_NEAR(data::WaypointTable[slot].Lat, 45 + 12.5 / 60, 1e-9);      // 45°12.5' N
        EXPECT_NEAR(data::WaypointTable[slot].Lon, -(29 + 30.25 / 60), 1e-9);  // 29°30.25' W
    }
}

// Project Waypoint: 1.5 km at bearing 90 typed in each script from 45° N goes east by
// 1.5 km over the parallel's circumference (latitude barely moves); bearing 9 or 0, what the
// box read before, would move the point north.
TEST_F(TypedDigitsInWindows, ProjectWaypointTakesTheTypedBearingAndRefusesOneWithoutDigits)
{
    data::WaypointTable[30].Name = "Start";
    data::WaypointTable[30].Lat = 45.0;
    data::WaypointTable[30].Lon = -29.6;
    ASSERT_TRUE(core::RunCommand("projectNewWaypoint2Click"));
    auto* project = core::GetForm<windows::TfmProjectWp>("fmProjectWp");
    ASSERT_NE(project, nullptr);
    project->FillProjectWpList();
    project->cWpName->setCurrentText("Start");
    Retype(project->cDistance, "1.5");
    project->cUnit->setCurrentText("Kilometers");
    project->cMT->setCurrentText("True");
    project->cProjection->setCurrentText("Lat/Lon");
    const double eastDegrees = 1.5 / (6378.137 * std::cos(45 * std::numbers::pi / 180)) * 180 / std::numbers::pi;
    for (const DigitScript& script : kDigitScripts) {
        SCOPED_TRACE(script.name);
        Retype(project->cBearing, InDigitScript(script, "90"));
        EXPECT_EQ(project->cBearing->text(), "90");
        const int before = project->cWpName->count();
        project->bProjectClick();
        ASSERT_EQ(project->cWpName->count(), before + 1) << "nothing projected";
        const int made = data::FindWaypointByName(project->cWpName->itemText(before).toStdString());
        ASSERT_GT(made, 0);
        EXPECT_NEAR(data::WaypointTable[made].Lat, 45.0, 1e-3);
        EXPECT_NEAR(data::WaypointTable[made].Lon - -29.6, eastDegrees, 2e-4);  // within the ellipsoid's 1 %
    }
    for (const char* none : {".", "-", ""}) {
        SCOPED_TRACE(std::string("bearing '") + none + "'");
        Retype(project->cBearing, none);
        const int before = project->cWpName->count();
        dialogs.asked.clear();
        project->bProjectClick();
        EXPECT_EQ(project->cWpName->count(), before) << "projected at a bearing never typed";
        ASSERT_FALSE(dialogs.Texts().empty());
        EXPECT_EQ(dialogs.Texts().back(), *none ? std::string("Bearing: '") + none + "' is not a valid floating point value"
                                                : "Bearing not specified");
    }
    project->close();
}

}  // namespace
