// The 3D export of point sets from the main window: a point file loaded from the menu, the
// whole demo map chosen in 3D Map Control and the 3D map created; each point's record in
// the file is "PT", x, y, elevation in whole metres, name, texts, symbol code.
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/ui/form_registry.h"
#include "tests/support/program_fixture.h"

#include <QComboBox>
#include <QStringList>
#include <QToolButton>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class Map3DExportPoints : public testsupport::DemoMapTest {};

TEST_F(Map3DExportPoints, PointRecordsCarryTheStoredAltitudeAndTheSymbolCode)
{
    // Point lines: latitude, longitude, code, name, three texts, altitude in feet (-777 none).
    const std::string points = Path("peaks.pnt");
    {
        std::ofstream out(points, std::ios::binary);
        out << "Trovimapper Point File Version 1.0\r\nWGS 84\r\nReserved 1\r\nReserved 2\r\n"
               "255,16777215,3,7,0,0,Peaks\r\n"
               "  45.3000000, -29.5000000,  12,Peak,North side,cairn,,500.0\r\n"
               "  45.1500000, -29.2500000,   7,Hut,,,,-777.0\r\n";
    }
    dialogs.AcceptFile(points);
    ASSERT_TRUE(core::RunCommand("LoadPointsfromFileMulti2Click"));

    core::TheSettings().ElevationSettings.UseElevation = true;
    core::TheSettings().ElevationSettings.SmallImageSection = false;
    ASSERT_TRUE(core::RunCommand("ElevationControl1Click"));
    QWidget* control = core::FindForm("fmElevControl");
    ASSERT_NE(control, nullptr);
    control->findChild<QComboBox*>("cDelta")->setCurrentText("64");
    control->findChild<QToolButton*>("SpeedButton1")->click();  // the whole map
    control->findChild<QToolButton*>("bInvert")->click();       // create the 3D map

    std::ifstream in(Path("3D Maps/kiv_temp_0001.3d1"), std::ios::binary);
    ASSERT_TRUE(in) << testing::PrintToString(dialogs.Texts());
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    const auto from = text.find("*** Start Points ***\r\n"), to = text.find("*** End Points ***\r\n");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    std::vector<QStringList> records;
    for (const QString& line : QString::fromStdString(text.substr(from, to - from)).split("\r\n"))
        if (line.startsWith("PT,")) records.push_back(line.split(','));
    // Image pixels of the demo map: (0, 0) at 45.6 N 30 W, (1200, 900) at 45.0 N 29 W.
    // 500 ft is 152.4 m; the hut has no altitude and no elevation data covers it.
    const std::vector<QStringList> expected{{"PT", "600", "450", "152", "Peak", "North side cairn", "12"},
                                            {"PT", "900", "675", "-777", "Hut", "", "7"}};
    EXPECT_EQ(records, expected);
}

}  // namespace
