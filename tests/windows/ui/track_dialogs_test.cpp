// The track properties dialog writes its controls into the slot and never names an empty
// slot "Track not loaded"; the date pickers carry their labels.
#include "windows/ui/track_dialogs.h"

#include "app/program_state.h"
#include "core/globals.h"
#include "core/ui/labelled_controls.h"
#include "data/track_store.h"
#include "ui_fmTrackprop.h"

#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace windows {
namespace {

// Slot 2 holds a named track with one point and the other slots are empty, which gives the
// properties dialog one loaded and one unloaded slot to switch between. The dialog has no
// confirming step in these tests: a change of a control is expected in the track table at once.
// The picker and day number tests use no track.
class TrackDialogsTest : public testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        core::TheProgramFiles().ProgramFolder = dir.path().toStdString();
        core::TheProgramFiles().IniFileName = "trovim.ini";
        data::InitTrackLists();
        data::TrackTable[2].TrackName = "RIDGE";
        data::AddTrackPoint(2, 1, 45000, -777, 10, 50);
        ++data::TrackTable[2].PointCount;
    }
    void TearDown() override
    {
        data::ClearAllTracks(false);
        app::ResetAllState();
    }
    QTemporaryDir dir;
};

TEST_F(TrackDialogsTest, AnEmptySlotShowsTrackNotLoadedButKeepsItsName)
{
    TfmTrackProp dialog;
    // ShowTrack reads the slot from this number, so it has to be set first.
    dialog.TrackNumber = 2;
    dialog.ShowTrack();
    EXPECT_EQ(dialog.ui->TrackDedit->text(), "RIDGE");
    dialog.ui->cTrackNo->setValue(3);  // an empty slot
    EXPECT_EQ(dialog.ui->TrackDedit->text(), "Track not loaded");
    EXPECT_FALSE(dialog.ui->TrackDedit->isEnabled());
    // The edit writes its text into the slot, so the notice put there by the dialog must not be
    // taken for a name.
    EXPECT_EQ(data::TrackTable[3].TrackName, "");
    dialog.ui->cTrackNo->setValue(2);
    dialog.ui->TrackDedit->setText("RIDGE WALK");
    EXPECT_EQ(data::TrackTable[2].TrackName, "RIDGE WALK");
    dialog.ui->cType->setCurrentText("Polygon");
    // The table stores a style number for the chosen text: 10 for Polygon, 0 for Line.
    EXPECT_EQ(data::TrackTable[2].TrackStyle, 10);
    dialog.ui->cType->setCurrentText("Line");
    EXPECT_EQ(data::TrackTable[2].TrackStyle, 0);
    dialog.ui->cFillStyle->setCurrentIndex(4);
    EXPECT_EQ(data::TrackTable[2].FillStyle, 4);
}

TEST_F(TrackDialogsTest, PickerLabelsSitLeftOrAboveAndFollowThePicker)
{
    QWidget form;
    // Owned by the form, which deletes it when the test ends.
    auto* picker = new core::TDateTimePickerLabel(&form);
    picker->SetLabelCaption("Date");
    form.show();
    picker->setGeometry(100, 40, 120, 22);
    const QLabel* label = picker->Caption().Label();
    ASSERT_NE(label, nullptr);
    // The label ends 6 pixels left of the picker and is centred on its height.
    EXPECT_EQ(label->x(), 100 - 6 - label->width());
    EXPECT_EQ(label->y(), 40 + (22 - label->height()) / 2);
    // The label pointer is not fetched again: the same label has to move along with the picker.
    picker->move(110, 40);
    EXPECT_EQ(label->x(), 110 - 6 - label->width());
    // Alignment 1 puts the label above the picker, with the same gap of 6 and the left edges in
    // line.
    picker->SetLabelAlignment(1);
    EXPECT_EQ(label->y(), 40 - 6 - label->height());
    EXPECT_EQ(label->x(), 110);
    // A negative gap is refused and the old one stays in force.
    EXPECT_THROW(picker->SetGap(-1), std::invalid_argument);
    EXPECT_EQ(picker->GetGap(), 6);
}

TEST_F(TrackDialogsTest, DayNumbersAndPickerTimesAgree)
{
    // Half a day is noon and 1/86400 of a day is one second. That fraction is not exact in binary,
    // so the conversion must still arrive at 12:00:01 and not a second earlier.
    const QDateTime t = DayNumberToDateTime(45000.5 + 1.0 / 86400);
    EXPECT_EQ(t.date(), QDate(2023, 3, 15));
    EXPECT_EQ(t.time(), QTime(12, 0, 1));
    EXPECT_DOUBLE_EQ(DateTimeToDayNumber(t), 45000.5 + 1.0 / 86400);
}

}  // namespace
}  // namespace windows
