// The main window's grid command: the map is drawn again once the grid window has closed.
#include "core/command_registry.h"
#include "mapview/ui/grid_config_window.h"
#include "tests/support/program_fixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

namespace {

class GridWindowCommand : public testsupport::DemoMapTest {};

TEST_F(GridWindowCommand, MapIsRepaintedWhenTheGridWindowCloses)
{
    QCoreApplication::processEvents();
    struct PaintCount final : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    } count;
    int paintsWhileOpen = -1;
    // Closed untouched: no change of the grid repainted the map meanwhile.
    OnNext<mapview::TfmGridConfig>([&](mapview::TfmGridConfig& window) {
        QCoreApplication::processEvents();
        form->Map3->installEventFilter(&count);
        paintsWhileOpen = count.paints;
        window.close();
    });
    ASSERT_TRUE(core::RunCommand("Grids1Click"));
    QCoreApplication::processEvents();
    form->Map3->removeEventFilter(&count);
    EXPECT_EQ(paintsWhileOpen, 0);
    EXPECT_GT(count.paints, 0);
}

}  // namespace
