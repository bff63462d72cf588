// Track Control offscreen with scripted questions: the 75 rows with swatch, count and
// length, moving a track, the split question (only Yes splits), and the window's size steps.
#include "windows/ui/track_control_window.h"

#include "app/program_state.h"
#include "core/globals.h"
#include "data/track_store.h"
#include "platform/scripted_dialogs.h"
#include "windows/track_control.h"
#include "windows/ui/tool_window_size.h"
#include "ui_fmTrackControl.h"
#include "tests/support/store_window_stand_ins.h"

#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace windows {
namespace {

// Builds tracks directly in the store, opens the window on them and calls its handlers as the
// buttons would. Results are read from both the track table and the list rows, since the two have
// to agree after a move or a clear. The questions are answered from a script, and store, dialogs
// and settings are global, so TearDown undoes them.
class TrackControlWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        core::TheProgramFiles().ProgramFolder = dir.path().toStdString();
        core::TheProgramFiles().IniFileName = "trovim.ini";
        platform::InstallDialogs(&dialogs);
        testsupport::JoinStoresWithoutWindows();
        data::InitTrackLists();
        // Distance method and unit are fixed because the length column is compared as text.
        core::TheMapSession().SphericalDistances = true;
        core::TheSettings().DistanceUnit = "Kilometers";
    }
    void TearDown() override
    {
        // Clears the tracks while the stores are still joined; the joining is undone afterwards.
        data::ClearAllTracks(false);
        testsupport::LeaveStoresWithoutWindows();
        platform::InstallDialogs(nullptr);
        app::ResetAllState();
    }
    // Points 0.01 degree of latitude apart; sections start at the given indexes.
    static void Track(int t, const std::string& name, int n, std::initializer_list<int> sections = {})
    {
        data::TrackTable[t].TrackName = name;
        // Red sits in the low byte here, whereas QImage pixels hold it above green and blue, so
        // the swatch reads 0xFFFF0000.
        data::TrackTable[t].TrackColor = 0x0000FF;
        for (int i = 0; i < n; ++i) {
            bool start = i == 0;
            // Point 0 starts a section whatever the list says. With six points, {3} gives the
            // sections 0 to 2 and 3 to 5.
            for (int s : sections) start = start || s == i;
            // A day has 1440 minutes, so the points are one minute apart.
            data::AddTrackPoint(t, start, 45000 + i / 1440.0, -777, 10, 50 + i * 0.01);
            // The count is raised here for each point added; without this the count column and the
            // split results would not match.
            ++data::TrackTable[t].PointCount;
        }
        // Taken after the last point, so that the cached length covers the whole track.
        data::TrackTable[t].TrackLengthCache = data::TrackLength(t);
    }
    QTemporaryDir dir;
    platform::ScriptedDialogs dialogs;
};

TEST_F(TrackControlWindowTest, SeventyFiveRowsWithSwatchCountAndLength)
{
    Track(7, "RIVER", 4);
    TfmTrackControl window;
    ASSERT_EQ(window.TrackList->topLevelItemCount(), 75);
    // Rows count from 0 and tracks from 1, so track 7 is in row 6. Its number is padded to two
    // places.
    const QTreeWidgetItem* row = window.TrackList->topLevelItem(6);
    EXPECT_EQ(row->text(0), " 7");
    EXPECT_EQ(row->text(1), "RIVER");
    EXPECT_EQ(row->text(2), "4");
    // Four points make three steps of 0.01 degree, about 1.11 km each.
    EXPECT_EQ(row->text(3), "3.33");
    const QImage swatch = row->icon(0).pixmap(12, 13).toImage();
    EXPECT_EQ(swatch.pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(swatch.pixel(0, 5), 0xFF000000u);  // outline
    EXPECT_EQ(swatch.pixel(5, 5), 0xFFFF0000u);  // the track colour
    EXPECT_EQ(window.TrackList->topLevelItem(74)->text(1), "- - - -");

    data::ClearTrack(7, false);
    // The row is updated in place, so the item pointer fetched above stays valid for the checks
    // below.
    window.UpdateTrackRow(7);
    EXPECT_EQ(row->text(1), "- - - -");
    EXPECT_EQ(row->text(2), "");
    EXPECT_EQ(row->icon(0).pixmap(12, 13).toImage().pixel(5, 5), 0xFFFFFFFFu);
}

TEST_F(TrackControlWindowTest, MovingNeedsASelectionAndKeepsItOnTheTrack)
{
    Track(2, "SECOND", 3);
    TfmTrackControl window;
    // Nothing is selected yet, so the click must give the notice and move nothing.
    window.SpeedButton2Click();
    EXPECT_EQ(dialogs.Texts().back(), "Track is not selected in List");
    window.TrackList->setCurrentItem(window.TrackList->topLevelItem(1));
    window.SpeedButton2Click();
    EXPECT_EQ(data::TrackTable[1].TrackName, "SECOND");
    // The track went from slot 2 to slot 1 and the selection went with it, so a second click would
    // act on the same track.
    EXPECT_EQ(window.SelectedTrack(), 1);
    EXPECT_EQ(window.TrackList->topLevelItem(0)->text(1), "SECOND");
    EXPECT_EQ(window.TrackList->topLevelItem(1)->text(1), "- - - -");
}

TEST_F(TrackControlWindowTest, OnlyYesSplitsTrackOne)
{
    struct Case {
        const char* what;
        platform::ModalResult answer;
        bool splits;
    };
    for (const Case& k :
         {Case{"abort", platform::ModalResult::Abort, false}, Case{"closed", platform::ModalResult::Cancel, false},
          Case{"yes", platform::ModalResult::Yes, true}}) {
        SCOPED_TRACE(k.what);
        // The tracks are built anew for each answer, because a split overwrites track 2.
        data::ClearAllTracks(false);
        // Two sections of three points: after Yes, tracks 2 and 3 hold three points each.
        // Otherwise track 2 keeps its two points and track 3 stays empty.
        Track(1, "ALL", 6, {3});
        Track(2, "KEEP", 2);
        TfmTrackControl window;
        dialogs.messageAnswers = {k.answer};
        window.bSplitClick();
        EXPECT_EQ(data::TrackTable[2].TrackName != "KEEP", k.splits);
        EXPECT_EQ(data::TrackTable[2].PointCount, k.splits ? 3 : 2);
        EXPECT_EQ(data::TrackTable[3].PointCount, k.splits ? 3 : 0);
    }
    EXPECT_NE(dialogs.Texts().back().find("Tracks from Number 2 onwards may be overwritten"), std::string::npos);
}

TEST_F(TrackControlWindowTest, LargerThenSmallerReturnsAndSmallerStopsAtTheRolledHeight)
{
    TfmTrackControl window;
    const int start = window.height();
    window.bLargerClick();
    EXPECT_EQ(window.height(), start + 20);
    window.bSmallerClick();
    EXPECT_EQ(window.height(), start);
    // At 20 pixels a click this would take off 400 pixels, but the height must stop at the rolled
    // height.
    for (int i = 0; i < 20; ++i) window.bSmallerClick();
    EXPECT_EQ(window.height(), ToolWindowSize::RolledHeight());
}

TEST_F(TrackControlWindowTest, BoxToolsExcludeEachOther)
{
    TfmTrackControl window;
    // A real click checks the button before its handler runs, so the test checks it by hand first.
    window.ui->bDragPoints->setChecked(true);
    window.BoxToolClick(1);
    EXPECT_EQ(TrackControl().BoxTool, 1);
    window.ui->bFindSection->setChecked(true);
    window.BoxToolClick(2);
    EXPECT_EQ(TrackControl().BoxTool, 2);
    // Choosing the second tool has to release the first button as well as change the tool number.
    EXPECT_FALSE(window.ui->bDragPoints->isChecked());
    window.ReleaseToolButtons();
    EXPECT_EQ(TrackControl().BoxTool, 0);
    EXPECT_FALSE(window.ui->bFindSection->isChecked());
}

}  // namespace
}  // namespace windows
