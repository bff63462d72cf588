// A window closed while rolled up comes back at the size it had unrolled: rolling up
// changes what shows of the window, not the size kept for it. The map's small tool windows
// roll up.
#include "core/settings_store.h"
#include "core/ui/form_place.h"
#include "core/ui/form_registry.h"
#include "tests/support/program_fixture.h"

#include <QAction>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct RolledWindowSize : testsupport::ProgramTest {
    QWidget* OpenTrackProfile()
    {
        form->Item("TrackProfile1")->trigger();
        QWidget* graph = core::FindForm("fmTrackGraph");
        return graph && graph->isVisible() ? graph : nullptr;
    }
};

TEST_F(RolledWindowSize, TrackProfileClosedRolledUpReopensAtItsSize)
{
    QWidget* graph = OpenTrackProfile();
    ASSERT_NE(graph, nullptr);
    // Well inside the screen, so that no rule for keeping it on the screen changes it.
    core::MoveFrameTo(*graph, QPoint(20, 20));
    graph->resize(610, 330);
    const QSize unrolled = graph->size();
    auto* roll = graph->findChild<QToolButton*>("RollButton");
    ASSERT_NE(roll, nullptr);
    roll->click();
    ASSERT_LT(graph->height(), 100) << "rolled up to a strip";
    graph->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(core::FormExists("fmTrackGraph")) << "the window goes when closed";
    const core::FormBounds kept = core::RestoreFormBounds("Track Profile", 536, 265);
    EXPECT_EQ(QSize(kept.Width, kept.Height), unrolled);

    graph = OpenTrackProfile();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->size(), unrolled);
    graph->close();
}

// The small tool windows of the map roll up to their caption strip and down again.
TEST_F(RolledWindowSize, RangeRingsAndNearestWaypointsRollUp)
{
    for (const auto& [item, name] : {std::pair{"RangeRingsSetup1", "fmRangeRings"},
                                     std::pair{"MarkNearestWaypoints1", "fmNearest"}}) {
        SCOPED_TRACE(name);
        form->Item(item)->trigger();
        QWidget* window = core::FindForm(name);
        ASSERT_TRUE(window && window->isVisible());
        const int height = window->height();
        auto* roll = window->findChild<QToolButton*>("RollButton");
        ASSERT_NE(roll, nullptr);
        roll->click();
        EXPECT_LT(window->height(), height);
        EXPECT_LT(window->height(), 40) << "rolled up to a strip";
        roll->click();
        EXPECT_EQ(window->height(), height);
        window->close();
    }
}

}  // namespace
