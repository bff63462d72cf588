// The "Mov Map - Show/Hide Range Rings" key keeps the new state in the settings at once,
// and with the range rings window open the window's check follows, so neither a change
// made in it afterwards nor its close brings back the state the key switched away from.
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/form_registry.h"
#include "mapview/ui/range_rings_window.h"
#include "tests/support/program_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

struct RangeRingsKey : testsupport::ProgramTest {
    void PressF5()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        QCoreApplication::sendEvent(form, &press);
    }
};

TEST_F(RangeRingsKey, OpenWindowFollowsTheKey)
{
    core::TheSettings().FunctionKeyCommands[5] = 39;  // "Mov Map - Show/Hide Range Rings"
    form->Item("RangeRingsSetup1")->trigger();
    auto* window = dynamic_cast<mapview::TfmRangeRings*>(core::FindForm("fmRangeRings"));
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->cRingsOn->isChecked());

    PressF5();
    EXPECT_TRUE(core::TheSettings().RangeRings.On);
    EXPECT_TRUE(core::ReadIniBool("Range Rings", "Rings On", false));  // kept at once
    EXPECT_TRUE(window->cRingsOn->isChecked());
    window->cNumRings->setValue(7);  // a later change keeps the rings on
    EXPECT_TRUE(core::TheSettings().RangeRings.On);
    EXPECT_EQ(core::TheSettings().RangeRings.Count, 7);

    PressF5();
    EXPECT_FALSE(core::TheSettings().RangeRings.On);
    window->close();
    EXPECT_FALSE(core::ReadIniBool("Range Rings", "Rings On", true));
    EXPECT_EQ(core::ReadIniInteger("Range Rings", "Number Rings", 0), 7);
}

}  // namespace
