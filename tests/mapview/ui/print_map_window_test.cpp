// The Print Map window: its settings, the mode switch that parks the page counts, the
// checks before a run, and the settings written back when it closes.
#include "mapview/ui/print_map_window.h"

#include "core/globals.h"
#include "mapview/map_print_state.h"
#include "mapview/ui/print_area_window.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/settings_fixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace mapview {
namespace {

// Drives the print window and the area selection window through their handlers, with scripted
// dialogs standing in for message boxes so that refusals can be read back as text. Settings and
// map size go into shared globals before a window is built, because the window takes its starting
// state from them. A mode change takes two calls: SelectMode picks the mode, then rgPage4Click
// applies it to the controls. The dragged area reaches the print window through the shared
// PrintState().
class PrintMapWindowTest : public SettingsFolderTest {
protected:
    void SetUp() override
    {
        SettingsFolderTest::SetUp();
        platform::InstallDialogs(&dialogs);
    }
    void TearDown() override
    {
        // Uninstalled here because the platform layer holds a pointer to the dialogs member, which
        // dies with the fixture.
        platform::InstallDialogs(nullptr);
        SettingsFolderTest::TearDown();
    }
    platform::ScriptedDialogs dialogs;
};

TEST_F(PrintMapWindowTest, ToScaleModesParkThePageCounts)
{
    core::TheSettings().PrintSettings.PagesWide = 3;
    core::TheSettings().PrintSettings.PagesDeep = 2;
    core::TheSettings().PrintSettings.MapCode = int(MapPrintMode::MapFit);
    TfmPrintDRG window;
    EXPECT_EQ(window.Mode(), MapPrintMode::MapFit);
    EXPECT_FALSE(window.scale->isEnabled());
    EXPECT_EQ(window.scale->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    window.SelectMode(MapPrintMode::MapScale);
    window.rgPage4Click();
    // A second to-scale mode in a row must not park the zeros now shown over the saved 3 and 2, or
    // the return to WindowFit would restore 0.
    window.SelectMode(MapPrintMode::WindowScale);
    window.rgPage4Click();
    EXPECT_EQ(window.sPagesWide->value(), 0);
    EXPECT_FALSE(window.sPagesWide->isEnabled());
    EXPECT_TRUE(window.scale->isEnabled());
    EXPECT_EQ(window.scale->lineEdit()->palette().color(QPalette::Base), QColor(Qt::white));
    window.SelectMode(MapPrintMode::WindowFit);
    window.rgPage4Click();
    EXPECT_EQ(window.sPagesWide->value(), 3);
    EXPECT_EQ(window.sPagesDeep->value(), 2);
    EXPECT_FALSE(window.bSelect->isEnabled());
}

TEST_F(PrintMapWindowTest, RefusesABadScaleOrAMissingSelection)
{
    TfmPrintDRG window;
    window.SelectMode(MapPrintMode::MapScale);
    window.rgPage4Click();
    // One below the 1:500 limit. The text stays in the box for the second run, where a fit mode
    // reports only the missing selection.
    window.scale->setEditText("499");
    window.bPrintClick();
    window.SelectMode(MapPrintMode::SelectedFit);
    window.rgPage4Click();
    window.bPrintClick();
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"The Scale is too Small - the Minimum allowed is 1:500",
                                                         "Map area has not been Selected"}));
}

TEST_F(PrintMapWindowTest, TypedScalesTakeDigitsOnly)
{
    TfmPrintDRG window;
    window.SelectMode(MapPrintMode::MapScale);
    window.rgPage4Click();
    window.scale->setEditText("");
    // The letter, comma, point and space are dropped, leaving 2, 5 and four zeros: 250000.
    for (QChar c : QString("2a5,0.00 0")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(window.scale->lineEdit(), &press);
    }
    EXPECT_EQ(window.scale->currentText(), QString("250000"));
}

TEST_F(PrintMapWindowTest, ClosingWritesTheSettings)
{
    {
        TfmPrintDRG window;
        window.SelectMode(MapPrintMode::SelectedScale);
        window.rgPage4Click();
        window.scale->setEditText("25,000");
        window.spRouteLineWidth->setValue(0.65);
        // Stored in tenths, so 1.5 is written as 15.
        window.cObjectScale->setValue(1.5);
        window.close();
    }
    EXPECT_EQ(core::TheSettings().PrintSettings.MapCode, 5);
    EXPECT_EQ(core::TheSettings().PrintSettings.PagesWide, 1);  // 0 in a to-scale mode is kept as 1
    const std::string ini = ReadFile(iniPath);
    EXPECT_NE(ini.find("[Map Printing]"), std::string::npos) << ini;
    for (const char* line : {"Map Scale=25,000", "Map Code=5", "Route Line Width=0.65", "Object Scale=15",
                             "Grid Label Height=3.0", "Pages Wide=1"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << "\n" << ini;
}

TEST_F(PrintMapWindowTest, ASelectionDraggedBackwardsIsKeptInOrder)
{
    core::TheMapSession().MapImageWidth = 3000;
    core::TheMapSession().MapImageHeight = 2000;
    // The 3000 x 2000 image is shown at a tenth of its size, so each thumbnail pixel stands for 10
    // image pixels.
    TfmPrintSel window;
    ASSERT_EQ(window.Thumbnail.size(), QSize(300, 200));
    window.PaintBox1MouseDown(QPoint(250, 150));
    window.PaintBox1MouseMove(QPoint(100, 60));
    // The release point replaces the last move: corners (250, 150) and (50, 20) become left 500,
    // top 200, right 2500, bottom 1500.
    window.PaintBox1MouseUp(QPoint(50, 20));
    const ImageRect& s = PrintState().selection;
    EXPECT_EQ(s.x, 500);
    EXPECT_EQ(s.y, 200);
    EXPECT_EQ(s.width, 2500);   // right
    EXPECT_EQ(s.height, 1500);  // bottom
    // A selection of zero width prints nothing.
    window.PaintBox1MouseDown(QPoint(80, 20));
    window.PaintBox1MouseUp(QPoint(80, 150));
    TfmPrintDRG print;
    print.SelectMode(MapPrintMode::SelectedScale);
    print.rgPage4Click();
    // A valid scale, so that the empty selection is the only reason left to refuse.
    print.scale->setEditText("25,000");
    print.bPrintClick();
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Map area has not been Selected"});
}

}  // namespace
}  // namespace mapview
