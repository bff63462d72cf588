// Track Control and Point Control as the main window opens them: rolled up they keep a strip
// of 88 pixels at 96 pixels per inch, trunc(ppi x 88 / 96) - 1 above, and a second press
// gives back the height they had.
#include "core/command_registry.h"
#include "core/startup_state.h"
#include "core/ui/form_registry.h"
#include "tests/support/program_fixture.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

namespace {

struct ControlWindowRoll : testsupport::ProgramTest {
    void TearDown() override
    {
        core::Startup().ScreenPixelsPerInch = savedPpi;
        ProgramTest::TearDown();
    }
    int savedPpi = core::Startup().ScreenPixelsPerInch;
};

TEST_F(ControlWindowRoll, RolledUpTheControlWindowsKeepAStripOf88PixelsScaledToTheScreen)
{
    form->Button("bShowTrackControl")->click();
    ASSERT_TRUE(core::RunCommand("PointControl1Click"));
    const struct {
        int ppi, rolled;
    } cases[] = {{96, 88}, {72, 88}, {120, 109}, {144, 131}};
    for (const char* name : {"fmTrackControl", "fmPointControl"}) {
        SCOPED_TRACE(name);
        QWidget* window = core::FindForm(name);
        ASSERT_TRUE(window && window->isVisible());
        QAbstractButton* roll = window->findChild<QAbstractButton*>("bRoll");
        ASSERT_NE(roll, nullptr);
        const int full = window->height();
        ASSERT_GT(full, 131);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.ppi);
            core::Startup().ScreenPixelsPerInch = c.ppi;
            roll->click();
            EXPECT_EQ(window->height(), c.rolled);
            roll->click();
            EXPECT_EQ(window->height(), full);
        }
    }
}

}  // namespace
