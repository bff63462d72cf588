// The range rings window: opening changes nothing, each change takes effect at once with
// the radius in metres, and closing writes the settings.
#include "mapview/ui/range_rings_window.h"

#include "app/program_state.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/color_combo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Drives the window's own controls, then checks the live settings in memory first and the ini
// values only after close().
TEST(RangeRingsWindow, ChangesApplyAtOnceAndClosingWritesTheSettings)
{
    app::ResetAllState();
    QTemporaryDir folder;
    // A temporary folder stands in as the program folder; QTemporaryDir removes it when the test
    // ends.
    core::TheProgramFiles().ProgramFolder = folder.path().toStdString();
    core::TheProgramFiles().IniFileName = "trovim.ini";
    int repaints = 0;
    QPointer<mapview::TfmRangeRings> window = new mapview::TfmRangeRings([&] { ++repaints; });
    EXPECT_EQ(repaints, 0);
    EXPECT_EQ(core::TheSettings().RangeRings.RadiusMetres, 1000.0);

    window->cRingRadius->setText("2");
    // The radius is checked only once both number and unit are set: 2 nautical miles x 1852 m =
    // 3704 m.
    window->cRadiusUnit->setCurrentText("Nautical Miles");
    EXPECT_DOUBLE_EQ(core::TheSettings().RangeRings.RadiusMetres, 3704.0);
    window->cRingsOn->setChecked(true);
    EXPECT_TRUE(core::TheSettings().RangeRings.On);
    EXPECT_GT(repaints, 0);

    window->close();
    EXPECT_TRUE(core::ReadIniBool("Range Rings", "Rings On", false));
    // The ini keeps the radius as typed, with its unit beside it, not the 3704 metres held in
    // memory.
    EXPECT_EQ(core::ReadIniString("Range Rings", "Ring Radius", ""), "2");
    EXPECT_EQ(core::ReadIniString("Range Rings", "Radius Unit", ""), "Nautical Miles");
    EXPECT_EQ(core::ReadIniInteger("Range Rings", "Number Rings", 0), 5);
    // QPointer turns null if closing already destroyed the window, so this delete cannot free it
    // twice.
    delete window.data();
}

}  // namespace
