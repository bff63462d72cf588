// The tool windows hand the main map's keys on, on the demo map at start-up: F2..F12 run the
// presets the user bound to them, Page Up/Down zoom one step where the window takes them,
// and the overview, moving-map control and navigation control windows also scroll the map
// with the arrows, except while the name-search panel shows (in the main window too); a distance picked from the
// moving-map control's list gives the keys back to the main window.
#include "core/ui/form_registry.h"
#include "app/ui/main_form.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "mapmaking/calibration_mode.h"
#include "mapmaking/ui/calibration_panel.h"
#include "mapmaking/ui/calibration_windows.h"
#include "mapview/ui/map_scroll_box.h"
#include "mapview/ui/overview_window.h"
#include "mapview/ui/pane_store_views.h"
#include "navigation/ui/moving_map_control_window.h"
#include "tests/support/program_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ToolWindowKeys : public testsupport::DemoMapTest {
protected:
    void SetUp() override
    {
        DemoMapTest::SetUp();
        core::TheSettings().FunctionKeyCommands[5] = 64;  // "Other - Zoom 200%"
    }
    std::string Zoom() const { return form->ZoomCombo->currentText().toStdString(); }
    static void Press(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(window, &press);
    }
    // At 100 % with the map's top-left corner in view.
    void Reset()
    {
        ASSERT_TRUE(core::RunCommand("Zoom100"));
        form->ScrollBox1->setHPosition(0);
        form->ScrollBox1->setVPosition(0);
    }
};

TEST_F(ToolWindowKeys, EachToolWindowWorksTheMainMapAsItsKeysSay)
{
    struct Case {
        const char* form;
        const char* command;  // opens it; none for the permanent windows
        bool zoomSteps;       // Page Up / Page Down
        bool mapKeys;         // arrows
    };
    const Case cases[] = {
        {"fmMapView", nullptr, true, true},
        {"fmMovingMapControl", "MovingMapControl1Click", true, true},
        {"fmNavControl", "NavigationControl1Click", true, true},
        {"fmTrackReplay", nullptr, true, false},
        {"fmMMsimulator", "SoftwareSimulator1Click", true, false},
        {"fmElevControl", "ElevationControl1Click", false, false},
    };
    const int inc = core::TheSettings().MapScrollIncrement;
    // Undocked, the control windows take the keys themselves.
    core::TheSettings().DockControls = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        if (c.command) {
            ASSERT_TRUE(core::RunCommand(c.command));
        }
        QWidget* window = core::FindForm(c.form);
        ASSERT_NE(window, nullptr);

        Reset();
        Press(window, Qt::Key_F5);
        EXPECT_EQ(Zoom(), "200");

        Reset();
        Press(window, Qt::Key_PageUp);
        EXPECT_EQ(Zoom(), c.zoomSteps ? "125" : "100");
        Press(window, Qt::Key_PageDown);
        EXPECT_EQ(Zoom(), "100");

        Reset();
        Press(window, Qt::Key_Right);
        Press(window, Qt::Key_Down);
        EXPECT_EQ(form->ScrollBox1->hPosition(), c.mapKeys ? inc : 0);
        EXPECT_EQ(form->ScrollBox1->vPosition(), c.mapKeys ? inc : 0);
        Press(window, Qt::Key_Left);
        EXPECT_EQ(form->ScrollBox1->hPosition(), 0);
    }
}

// The control windows' arrows scroll the map also while the calibration panel shows, and
// each arrow, sideways too, brings the overview's guide box along.
TEST_F(ToolWindowKeys, ControlWindowArrowsScrollWhileCalibratingAndMoveTheGuideBox)
{
    auto* overview = dynamic_cast<mapview::TfmMapView*>(core::FindForm("fmMapView"));
    ASSERT_NE(overview, nullptr);
    overview->show();
    core::TheSettings().DockControls = false;
    ASSERT_TRUE(core::RunCommand("MovingMapControl1Click"));
    ASSERT_TRUE(core::RunCommand("NavigationControl1Click"));
    const int inc = core::TheSettings().MapScrollIncrement;
    for (const bool calibrating : {false, true}) {
        if (calibrating) {
            form->Item("CheckCalibration1")->trigger();
            QCoreApplication::processEvents();
            ASSERT_TRUE(mapmaking::CalibrationMode().CalPanelActive);
        }
        for (const char* name : {"fmMovingMapControl", "fmNavControl"}) {
            SCOPED_TRACE(std::string(name) + (calibrating ? " calibrating" : ""));
            QWidget* window = core::FindForm(name);
            ASSERT_NE(window, nullptr);
            Reset();
            mapview::UpdateOverviewGuideBox();
            const int left = overview->GuideRect().left();
            Press(window, Qt::Key_Right);
            EXPECT_EQ(form->ScrollBox1->hPosition(), inc);
            EXPECT_GT(overview->GuideRect().left(), left);
            Press(window, Qt::Key_Left);
            EXPECT_EQ(form->ScrollBox1->hPosition(), 0);
            EXPECT_EQ(overview->GuideRect().left(), left);
        }
    }
    mapmaking::CalibrationPanel()->bCalibrateCancel->click();
}

// A track log distance picked from the moving-map control's list hands the keys back to
// the main window, so the map keys work at once.
TEST_F(ToolWindowKeys, PickingATrackLogDistanceGivesTheMainWindowTheFocus)
{
    core::TheSettings().DockControls = false;
    form->show();
    ASSERT_TRUE(core::RunCommand("MovingMapControl1Click"));
    auto* control = dynamic_cast<navigation::TfmMovingMapControl*>(core::FindForm("fmMovingMapControl"));
    ASSERT_NE(control, nullptr);
    control->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), control);
    const int twenty = control->cbTrackUpdateDistance->findText("20");
    control->cbTrackUpdateDistance->setCurrentIndex(twenty);
    emit control->cbTrackUpdateDistance->activated(twenty);
    QApplication::processEvents();
    EXPECT_EQ(core::TheSettings().TrackLogDistance, 20.0);
    EXPECT_EQ(QApplication::activeWindow(), form);
}

TEST_F(ToolWindowKeys, NameSearchRunsThePresetsFromEachOfItsControlsDockedOrNot)
{
    ASSERT_TRUE(core::RunCommand("NameSearch1Click"));
    QWidget* window = core::FindForm("fmNameSearch");
    ASSERT_NE(window, nullptr);
    auto* locked = window->findChild<QCheckBox*>("cLocked");
    ASSERT_NE(locked, nullptr);
    std::vector<QWidget*> controls;  // found before docking moves them into the main window
    for (const char* name : {"cSearchName", "cTypeCode", "Grid1", "bPlot"}) {
        controls.push_back(window->findChild<QWidget*>(name));
        ASSERT_NE(controls.back(), nullptr) << name;
    }
    for (bool docked : {false, true}) {
        if (locked->isChecked() != docked) locked->click();
        for (QWidget* widget : controls) {
            SCOPED_TRACE(widget->objectName().toStdString() + (docked ? " docked" : ""));
            Reset();
            Press(widget, Qt::Key_F5);
            EXPECT_EQ(Zoom(), "200");
        }
    }
    locked->click();
}

TEST_F(ToolWindowKeys, AreaCalculationZoomsTheMapFromItsUnitList)
{
    ASSERT_TRUE(core::RunCommand("AreaCalculation1Click"));
    QWidget* window = core::FindForm("fmAreaCalc");
    ASSERT_NE(window, nullptr);
    auto* units = window->findChild<QComboBox*>("units");
    ASSERT_NE(units, nullptr);
    const QString unit = units->currentText();
    Reset();
    Press(units, Qt::Key_PageUp);
    EXPECT_EQ(Zoom(), "125");
    Press(units, Qt::Key_PageDown);
    EXPECT_EQ(Zoom(), "100");
    EXPECT_EQ(units->currentText(), unit);
    Press(units, Qt::Key_F5);
    EXPECT_EQ(Zoom(), "200");
    window->close();
}

TEST_F(ToolWindowKeys, TheNameSearchPanelKeepsTheArrowsButNotThePresets)
{
    auto* panel = new QDockWidget(form);
    panel->setObjectName("NSpanel");
    form->addDockWidget(Qt::RightDockWidgetArea, panel);
    panel->show();
    QWidget* overview = core::FindForm("fmMapView");
    ASSERT_NE(overview, nullptr);

    // From a tool window and in the main window itself alike, the map focused or not.
    for (QWidget* window : {overview, static_cast<QWidget*>(form), static_cast<QWidget*>(form->ScrollBox1)}) {
        SCOPED_TRACE(window->objectName().toStdString());
        panel->show();
        Reset();
        Press(window, Qt::Key_Right);
        Press(window, Qt::Key_Down);
        Press(window, Qt::Key_PageUp);
        EXPECT_EQ(form->ScrollBox1->hPosition(), 0);
        EXPECT_EQ(form->ScrollBox1->vPosition(), 0);
        EXPECT_EQ(Zoom(), "100");
        Press(window, Qt::Key_F5);
        EXPECT_EQ(Zoom(), "200");

        panel->hide();
        Reset();
        Press(window, Qt::Key_Right);
        EXPECT_EQ(form->ScrollBox1->hPosition(), core::TheSettings().MapScrollIncrement);
    }
}

// The elevation window gives the map its keys while the name search is docked, and only
// the function keys while night vision is on.
TEST_F(ToolWindowKeys, TheElevationWindowsMapKeysStopUnderNightVisionOnly)
{
    QWidget* window = core::GetForm("fmElevationDisplay");
    ASSERT_NE(window, nullptr);
    window->show();
    const int inc = core::TheSettings().MapScrollIncrement;
    const auto expectKeys = [&](bool mapKeys) {
        Reset();
        Press(window, Qt::Key_Right);
        Press(window, Qt::Key_Down);
        EXPECT_EQ(form->ScrollBox1->hPosition(), mapKeys ? inc : 0);
        EXPECT_EQ(form->ScrollBox1->vPosition(), mapKeys ? inc : 0);
        Reset();
        Press(window, Qt::Key_PageUp);
        EXPECT_EQ(Zoom(), mapKeys ? "125" : "100");
        Reset();
        Press(window, Qt::Key_F5);
        EXPECT_EQ(Zoom(), "200");
    };

    ASSERT_TRUE(core::RunCommand("NameSearch1Click"));
    QWidget* search = core::FindForm("fmNameSearch");
    ASSERT_NE(search, nullptr);
    search->findChild<QCheckBox*>("cLocked")->click();
    ASSERT_NE(form->findChild<QDockWidget*>("NSpanel"), nullptr);
    {
        SCOPED_TRACE("name search docked");
        expectKeys(true);
    }
    ASSERT_TRUE(core::RunCommand("NameSearch1Click"));
    core::WriteSetting(core::keys::NameSearchDocked, false);

    form->Item("NightVisionRed1")->trigger();
    ASSERT_TRUE(form->Item("NightVisionRed1")->isChecked());
    {
        SCOPED_TRACE("night vision");
        expectKeys(false);
    }
    form->Item("NightVisionRed1")->trigger();
    ASSERT_FALSE(form->Item("NightVisionRed1")->isChecked());
    {
        SCOPED_TRACE("neither");
        expectKeys(true);
    }
    window->close();
}

}  // namespace
