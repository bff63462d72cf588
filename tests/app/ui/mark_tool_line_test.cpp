// The mark tool's distance line on the demo map: it is drawn only while the tool is down, so
// every command that releases the click tools repaints the map where the line was.
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/ui/form_registry.h"
#include "tests/support/program_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QPaintEvent>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The region of every paint of the map's object paint box.
struct PaintedRegion : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

using MarkToolLine = testsupport::DemoMapTest;

TEST_F(MarkToolLine, ReleasingTheToolsRepaintsTheLineAway)
{
    ASSERT_TRUE(core::RunCommand("TrackControl1Click"));
    QWidget* trackControl = core::FindForm("fmTrackControl");
    ASSERT_NE(trackControl, nullptr);
    const struct {
        const char* what;
        std::function<void()> release;
    } releases[] = {
        // A hidden button of the tool bar, which the tool bar's customisation can bring.
        {"Reset Mouse Pointer", [] { ASSERT_TRUE(core::RunCommand("bSelectArrowClick")); }},
        {"Track Control's Insert Track Point",
         [trackControl] { trackControl->findChild<QAbstractButton*>("bInsertTrackPoint")->click(); }},
        {"Track Control's Box", [trackControl] { trackControl->findChild<QAbstractButton*>("bDragPoints")->click(); }},
        {"Select Waypoints", [this] { form->Item("MarkWaypoints1")->trigger(); }},
    };
    const QPoint from(60, 50), to(160, 90);
    for (const auto& r : releases) {
        SCOPED_TRACE(r.what);
        form->Button("bGPScenter2")->click();
        ASSERT_EQ(core::TheMapSession().MapToolMode, 4);
        for (QPoint at : {from, to}) {
            pane->MouseDown(Qt::LeftButton, Qt::NoModifier, at);
            pane->MouseUp(Qt::LeftButton, Qt::NoModifier, at);
        }
        QCoreApplication::processEvents();

        PaintedRegion paints;
        form->Map3->installEventFilter(&paints);
        r.release();
        QCoreApplication::processEvents();
        form->Map3->removeEventFilter(&paints);
        EXPECT_FALSE(form->Button("bGPScenter2")->isChecked());
        EXPECT_EQ(core::TheMapSession().MapToolMode, 0);
        for (QPoint at : {from, (from + to) / 2, to}) EXPECT_TRUE(paints.painted.contains(at)) << at.x() << "," << at.y();
        if (form->Item("MarkWaypoints1")->isChecked()) form->Item("MarkWaypoints1")->trigger();
    }
}

}  // namespace
