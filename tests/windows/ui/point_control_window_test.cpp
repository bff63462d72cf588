// Point Control offscreen: the swatch halves, the limits of moving sets, the stored height,
// appending one set to another, and the set properties dialog.
#include "windows/ui/append_points_dialog.h"
#include "windows/ui/point_control_window.h"
#include "windows/ui/point_set_properties_dialog.h"

#include "app/program_state.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "data/point_sets.h"
#include "platform/scripted_dialogs.h"
#include "ui_fmPointControl.h"
#include "core/ui/labelled_controls.h"

#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace windows {
namespace {

// Drives the Point Control window and its two dialogs by calling their click handlers and reading
// the result from the global point set table, the ini file or the scripted dialogs. Each test
// fills sets through Set and then builds the window, which lists them with set n in row n - 1. The
// table and the installed dialogs are global, so the fixture resets them before and after each
// test.
class PointControlWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        core::TheProgramFiles().ProgramFolder = dir.path().toStdString();
        core::TheProgramFiles().IniFileName = "trovim.ini";
        platform::InstallDialogs(&dialogs);
        data::InitPointSetLists();
    }
    // The dialogs are uninstalled here because the global pointer leads to a member of this
    // fixture, which is destroyed after TearDown.
    void TearDown() override
    {
        data::ClearAllPointSets(false);
        platform::InstallDialogs(nullptr);
        app::ResetAllState();
    }
    // Adds points to set n of the global table, and raises PointCount by hand since AddPoint
    // leaves it alone. Call it before the window is built, so that the rows show the set.
    static void Set(int n, const std::string& name, int points)
    {
        data::PointSetTable[n].SetName = name;
        for (int i = 0; i < points; ++i) {
            data::AddPoint(n, "P", "", 0, 0, "", "", 10 + i * 0.01, 50);
            ++data::PointSetTable[n].PointCount;
        }
    }
    QTemporaryDir dir;
    platform::ScriptedDialogs dialogs;
};

TEST_F(PointControlWindowTest, RowsShowNameCountAndTheTwoColourSwatch)
{
    Set(4, "WELLS", 3);
    // The table's colours hold red in the lowest byte, while QImage pixels hold it above green and
    // blue. 0x0000FF here therefore reads back as 0xFFFF0000.
    data::PointSetTable[4].FontColor = 0x0000FF;  // red
    data::PointSetTable[4].FillColor = 0xFFFFFF;
    TfmPointControl window;
    const QTreeWidgetItem* row = window.TrackList->topLevelItem(3);
    EXPECT_EQ(row->text(0), " 4");
    EXPECT_EQ(row->text(1), "WELLS");
    EXPECT_EQ(row->text(2), "3");
    // Row 6 is the middle of the 13 pixel high swatch. Columns 0, 3 and 8 fall on the frame, the
    // left half and the right half.
    const QImage swatch = row->icon(0).pixmap(12, 13).toImage();
    EXPECT_EQ(swatch.pixel(0, 6), 0xFF000000u);  // frame
    EXPECT_EQ(swatch.pixel(3, 6), 0xFFFF0000u);  // fore colour, left half
    EXPECT_EQ(swatch.pixel(8, 6), 0xFFFFFFFFu);  // back colour, right half
    EXPECT_EQ(window.TrackList->topLevelItem(5)->text(1), "- - - -");
}

// SpeedButton2 moves the selected set up and SpeedButton3 moves it down. Without a selection there
// is only a message, and the first and last sets stay where they are at the ends of the table.
TEST_F(PointControlWindowTest, SetsMoveWithinTheTable)
{
    Set(1, "FIRST", 1);
    Set(75, "LAST", 2);
    TfmPointControl window;
    window.SpeedButton2Click();
    EXPECT_EQ(dialogs.Texts().back(), "Point Set is not selected in List");
    window.TrackList->setCurrentItem(window.TrackList->topLevelItem(0));
    window.SpeedButton2Click();
    EXPECT_EQ(data::PointSetTable[1].SetName, "FIRST");
    window.TrackList->setCurrentItem(window.TrackList->topLevelItem(74));
    window.SpeedButton3Click();
    EXPECT_EQ(data::PointSetTable[75].SetName, "LAST");
    // Set 75 moves to 74. The selection goes with it, and so does its point count, shown in row
    // 73.
    window.SpeedButton2Click();
    EXPECT_EQ(data::PointSetTable[74].SetName, "LAST");
    EXPECT_EQ(window.SelectedSet(), 74);
    EXPECT_EQ(window.TrackList->topLevelItem(73)->text(2), "2");
}

TEST_F(PointControlWindowTest, LargerThreeTimesStoresTheHeight)
{
    TfmPointControl window;
    ASSERT_EQ(window.height(), 254);
    for (int i = 0; i < 3; ++i) window.ui->bLarger->click();
    // Three clicks add 20 each: 254 + 3 * 20 = 314. The default of 0 would come back if no height
    // had been stored.
    EXPECT_EQ(core::ReadIniInteger("Point Control", "Height", 0), 314);
}

}  // namespace
}  // namespace windows

namespace windows {
namespace {

TEST_F(PointControlWindowTest, AppendingASetAddsItsPointsToTheTarget)
{
    Set(3, "THREE", 2);
    Set(5, "FIVE", 1);
    TfmAppendPoints dialog;
    // SetNumber is given before show(), which takes the source set shown in cFrom from it.
    dialog.SetNumber = 3;
    dialog.show();
    EXPECT_EQ(dialog.cFrom->value(), 3);
    dialog.cTo->setValue(3);
    dialog.bAppendClick();  // onto itself: nothing
    EXPECT_EQ(data::PointSetTable[3].PointCount, 2);
    dialog.show();
    dialog.cTo->setValue(5);
    dialog.bAppendClick();
    // The target holds its own point and the two of set 3, 1 + 2 = 3. The source keeps its points,
    // and SetNumber now names the target.
    EXPECT_EQ(data::PointSetTable[5].PointCount, 3);
    EXPECT_EQ(data::PointSetTable[3].PointCount, 2);
    EXPECT_EQ(dialog.SetNumber, 5);
}

}  // namespace
}  // namespace windows

namespace windows {
namespace {

TEST_F(PointControlWindowTest, SetPropertiesActAtOnceAndNeverNameAnEmptySet)
{
    Set(2, "WELLS", 2);
    TfmPointProperties dialog;
    dialog.SetNumber = 2;
    // ShowSet fills the dialog from SetNumber, so it has to follow each change of that number.
    dialog.ShowSet();
    EXPECT_EQ(dialog.cPointDesc->text(), "WELLS");
    dialog.cStyle->setCurrentText("Triangle");
    EXPECT_EQ(data::PointSetTable[2].MarkerShape, 4);
    dialog.size1->setValue(7);
    EXPECT_EQ(data::PointSetTable[2].SymbolSize, 7);

    dialog.SetNumber = 3;  // an empty set
    dialog.ShowSet();
    EXPECT_EQ(dialog.cPointDesc->text(), "Points not loaded");
    EXPECT_FALSE(dialog.cPointDesc->isEnabled());
    dialog.bCloseClick();
    // The text shown for an empty set is a placeholder. If closing wrote it back as a name, the
    // set would look loaded.
    EXPECT_EQ(data::PointSetTable[3].SetName, "");
}

}  // namespace
}  // namespace windows
