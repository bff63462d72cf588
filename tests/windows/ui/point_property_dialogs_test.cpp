// The point and track point dialogs: the altitude unit switch, an empty altitude, and the
// point's texts written back on Save only.
#include "windows/ui/point_property_dialogs.h"

#include "app/program_state.h"
#include "core/globals.h"
#include "core/ui/labelled_controls.h"
#include "data/point_sets.h"
#include "data/track_store.h"

#include <QComboBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace windows {
namespace {

// Loads a record held by the test into a property dialog, edits the fields and calls bSaveClick,
// which writes them back to that same record. The record must therefore outlive the dialog.
class PointPropertyDialogsTest : public testing::Test {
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

TEST_F(PointPropertyDialogsTest, AltitudeUnitsAndAnEmptyAltitude)
{
    data::TTrackPointRec point;
    // 328.084 / 3.28084 = 100.0. The record stays in feet whichever unit the dialog shows.
    point.Altitude = 328.084f;  // feet: 100.0 m
    TfmTpProperties dialog;
    dialog.cAltUnit->setCurrentText("Meters");
    dialog.Load(data::HeldTrackPoint(1, &point));
    EXPECT_EQ(dialog.cAltitude->text(), "100.0");
    dialog.cAltUnit->setCurrentText("Feet");
    EXPECT_EQ(dialog.cAltitude->text(), "328.1");
    dialog.cAltUnit->setCurrentText("Meters");
    EXPECT_EQ(dialog.cAltitude->text(), "100.0");
    dialog.bSaveClick();
    // The field showed only 328.1 on the way, yet the stored value comes back within 0.001 ft, so
    // switching units must not add up rounding from the shown text.
    EXPECT_NEAR(point.Altitude, 328.084, 1e-3);
    EXPECT_EQ(point.PixelX, -777);

    TfmTpProperties again;
    again.Load(data::HeldTrackPoint(1, &point));
    again.cAltitude->clear();
    again.bSaveClick();
    // -777 marks a missing altitude. An emptied field is stored as that and not as 0, which is a
    // real height.
    EXPECT_EQ(point.Altitude, -777.0f);
}

TEST_F(PointPropertyDialogsTest, PointTextsAndRotation)
{
    data::PointRecord point;
    // Trailing blanks are dropped on both ways, here on loading and for Aux1 on saving.
    point.Name = "WELL  ";
    point.Rotation = 10;
    TfmPtProperties dialog;
    dialog.Load(data::HeldSetPoint(1, &point));
    EXPECT_EQ(dialog.cName->text(), "WELL");
    dialog.cAux1->setText("DEEP  ");
    dialog.cRotation->setValue(-45);
    EXPECT_EQ(point.Aux1, "");
    dialog.bSaveClick();
    EXPECT_EQ(point.Aux1, "DEEP");
    EXPECT_EQ(point.Rotation, -45);
}

}  // namespace
}  // namespace windows
