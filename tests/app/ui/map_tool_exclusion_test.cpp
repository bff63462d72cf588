// The box tools of the tool windows (track control "Box" and "Section", point control
// "Box", the 3D map control's section) in the main window on the demo map: pressing one
// ends the main window's click tool and the distance line, with their buttons and menu
// items, and the pressed tool stays down and on.
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/ui/form_registry.h"
#include "elevation/map_3d_export.h"
#include "tests/support/program_fixture.h"
#include "windows/point_control.h"
#include "windows/track_control.h"

#include <QAbstractButton>
#include <QAction>
#include <gtest/gtest.h>

#include <functional>

namespace {

using MapToolExclusion = testsupport::DemoMapTest;

TEST_F(MapToolExclusion, ABoxToolOfAToolWindowEndsTheClickToolAndStaysDown)
{
    const struct {
        const char* open;
        const char* form;
        const char* button;
        std::function<bool()> on;
    } tools[] = {
        {"TrackControl1Click", "fmTrackControl", "bDragPoints", [] { return windows::TrackControl().BoxTool == 1; }},
        {"TrackControl1Click", "fmTrackControl", "bFindSection", [] { return windows::TrackControl().BoxTool == 2; }},
        {"PointControl1Click", "fmPointControl", "bDragPoints",
         [] { return windows::PointControl().PointBoxSelectMode; }},
        {"ElevationControl1Click", "fmElevControl", "bSelect3DmapSection",
         [] { return elevation::Section3D().SectionSelectMode; }},
    };
    for (const auto& tool : tools) {
        SCOPED_TRACE(std::string(tool.form) + "." + tool.button);
        QWidget* window = core::FindForm(tool.form);
        if (!window || !window->isVisible()) {
            ASSERT_TRUE(core::RunCommand(tool.open));
            window = core::FindForm(tool.form);
        }
        ASSERT_TRUE(window && window->isVisible());
        form->Button("bWaypoint")->click();
        form->Button("bLine")->click();
        ASSERT_EQ(core::TheMapSession().MapToolMode, 1);
        ASSERT_TRUE(core::TheMapSession().CursorLineMode);

        QAbstractButton* box = window->findChild<QAbstractButton*>(tool.button);
        ASSERT_NE(box, nullptr);
        box->click();
        EXPECT_TRUE(box->isChecked());
        EXPECT_TRUE(tool.on());
        EXPECT_EQ(core::TheMapSession().MapToolMode, 0);
        EXPECT_FALSE(form->Button("bWaypoint")->isChecked());
        EXPECT_FALSE(form->Item("Waypoint1")->isChecked());
        EXPECT_FALSE(form->Button("bLine")->isChecked());
        EXPECT_FALSE(core::TheMapSession().CursorLineMode);

        box->click();  // released: off
        EXPECT_FALSE(tool.on());
    }
}

}  // namespace
