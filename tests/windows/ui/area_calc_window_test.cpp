// The area window: the area in each unit (factors from the definitions of the units), the
// unit kept in the settings, and the open flag that the track drawing reads.
#include "windows/ui/area_calc_window.h"

#include "app/program_state.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/labelled_controls.h"
#include "windows/area_units.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace windows {
namespace {

class AreaCalcTest : public testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        core::TheProgramFiles().ProgramFolder = dir.path().toStdString();
        core::TheProgramFiles().IniFileName = "trovim.ini";
    }
    void TearDown() override { app::ResetAllState(); }
    QTemporaryDir dir;
};

TEST_F(AreaCalcTest, TheAreaInEachUnit)
{
    // 123456 m²; a foot is 0.3048 m, a yard 0.9144 m, a mile 1609.344 m, an acre 4046.8564224 m².
    struct Case {
        const char* unit;
        const char* text;
    };
    for (const Case& k : {Case{"Square Meters", "123456"}, Case{"Square Km", "0.1"}, Case{"Hectares", "12.3"},
                          Case{"Square Feet", "1328869"}, Case{"Square Yards", "147652"}, Case{"Square Miles", "0.0"},
                          Case{"Acres", "30.5"}}) {
        const AreaUnit* unit = FindAreaUnit(k.unit);
        ASSERT_NE(unit, nullptr) << k.unit;
        EXPECT_EQ(AreaText(123456, *unit), k.text) << k.unit;
    }
    EXPECT_EQ(FindAreaUnit("Furlongs"), nullptr);
}

TEST_F(AreaCalcTest, TheWindowShowsHectaresAndKeepsTheUnit)
{
    {
        TfmAreaCalc window;
        EXPECT_EQ(TfmAreaCalc::Open(), nullptr);
        window.show();
        EXPECT_EQ(TfmAreaCalc::Open(), &window);
        window.SetArea(123456);
        EXPECT_EQ(window.Area1->text(), "123456");
        window.units->setCurrentText("Hectares");
        EXPECT_EQ(window.Area1->text(), "12.3");
        window.close();
        EXPECT_EQ(TfmAreaCalc::Open(), nullptr);
    }
    EXPECT_EQ(core::ReadIniString("Area", "Units", ""), "Hectares");
    TfmAreaCalc again;
    EXPECT_EQ(again.units->currentText(), "Hectares");
}

}  // namespace
}  // namespace windows
