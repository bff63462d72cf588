// The vehicle target dialogs against a recording vehicle table: tracking switched off and
// on, the symbol picked or kept, and the vehicle's section of "MultiTrack.ini".
#include "navigation/ui/vehicle_target_dialogs.h"

#include "app/program_state.h"
#include "core/globals.h"
#include "navigation/vehicle_targets.h"
#include "platform/profile_file.h"
#include "platform/scripted_dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace navigation {
namespace {

// Plays the vehicle table with one vehicle, in slot 3. It keeps state as well as a log: stopping
// clears HasSymbol, starting sets it, and the name and flag are stored, so a second dialog filled
// from it sees what the first one saved.
class RecordingTargets final : public VehicleTargets {
public:
    VehicleTarget vehicle{"V7", "Truck", true, true, "truck.bmp", 45, 9};
    std::vector<std::string> calls;
    bool Get(int slot, VehicleTarget& out) const override
    {
        // For another slot out is left untouched, so the caller has to look at the result.
        if (slot != 3) return false;
        out = vehicle;
        return true;
    }
    void StartTracking(int) override
    {
        calls.push_back("start");
        vehicle.HasSymbol = true;
    }
    void StopTracking(int) override
    {
        calls.push_back("stop");
        vehicle.HasSymbol = false;
    }
    // The file name goes into the log with the call, so one list shows both the order of calls and
    // what was placed; vehicle.SymbolFile does not change.
    void PlaceSymbol(int, const std::string& file) override { calls.push_back("place " + file); }
    // This call leaves no entry in calls, which is why the expected lists hold start, stop and
    // place alone.
    void SetNameAndTracking(int, const std::string& name, bool trackIt) override
    {
        vehicle.Name = name;
        vehicle.TrackIt = trackIt;
    }
};

class VehicleDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before the folder and the table are set, so that it cannot undo them.
        app::ResetAllState();
        core::TheProgramFiles().ProgramFolder = dir.path().toStdString();
        InstallVehicleTargets(&targets);
    }
    void TearDown() override
    {
        // The table is a member of the fixture and is destroyed soon after this, so the installed
        // pointer has to go first.
        InstallVehicleTargets(nullptr);
        app::ResetAllState();
    }
    // Makes a new ProfileFile on each call to see what a dialog has just written; "?" tells a
    // missing key from an empty value.
    std::string Ini(const char* key) const
    {
        return platform::ProfileFile(core::TheProgramFiles().ProgramFolder + "/MultiTrack.ini")
            .ReadString("V7", key, "?");
    }
    QTemporaryDir dir;
    platform::ScriptedDialogs dialogs;
    RecordingTargets targets;
};

TEST_F(VehicleDialogs, TrackingOffRemovesTheSymbolAndOnPlacesItAgain)
{
    TfmMtProperties dialog;
    dialog.Fill(3);
    EXPECT_EQ(dialog.cmtId->text(), "V7");
    EXPECT_EQ(dialog.SymbolFile, "truck.bmp");  // the control's file for a tracked vehicle
    dialog.cmtTrackIt->setChecked(false);
    // 40 letters go in and 35 are expected in the file, so saving cuts the name.
    dialog.cmtName->setText(QString(40, 'x'));
    dialog.bSaveClick();
    EXPECT_EQ(targets.calls, std::vector<std::string>{"stop"});
    EXPECT_EQ(Ini("TrackIt"), "0");
    EXPECT_EQ(Ini("Name"), std::string(35, 'x'));
    // The file name outlives the removed symbol in the ini, which is how the next dialog can offer
    // it again.
    EXPECT_EQ(Ini("Symbol"), "truck.bmp");

    targets.calls.clear();
    TfmMtProperties again;
    again.Fill(3);
    EXPECT_EQ(again.SymbolFile, "truck.bmp");  // now from "MultiTrack.ini"
    again.cmtTrackIt->setChecked(true);
    again.bSaveClick();
    EXPECT_EQ(targets.calls, (std::vector<std::string>{"start", "place truck.bmp"}));
    EXPECT_EQ(Ini("TrackIt"), "1");
}

TEST_F(VehicleDialogs, CancelInThePickerKeepsTheSymbol)
{
    QDir(dir.path()).mkdir("multitrack");
    QImage tall(30, 100, QImage::Format_RGB32);
    tall.fill(Qt::blue);
    tall.save(dir.filePath("multitrack/bus.bmp"), "BMP");
    TfmMtProperties dialog;
    dialog.Fill(3);
    // The click has to be queued before the picker opens: the zero timer fires once the picker's
    // event loop runs inside bSymbolChangeClick.
    QTimer::singleShot(0, [&dialog] { dialog.Picker->bCancel->click(); });
    dialog.bSymbolChangeClick();
    EXPECT_EQ(dialog.SymbolFile, "truck.bmp");
    ASSERT_EQ(dialog.Picker->ListView1->count(), 1);
    dialog.Picker->ListView1->setCurrentRow(0);
    QTimer::singleShot(0, [&dialog] { dialog.Picker->bSelect->click(); });
    dialog.bSymbolChangeClick();
    EXPECT_EQ(dialog.SymbolFile, "bus.bmp");
}

// A picked file is kept as the program's text holds a name, in the code page where its
// letters have bytes, and the kept name shows the picked file again; a vehicle whose name
// came in the code page shows its UTF-8 file.
TEST_F(VehicleDialogs, APickedSymbolIsKeptInTheProgramsTextAndShown)
{
    QDir(dir.path()).mkdir("multitrack");
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const std::pair<QString, std::string> cases[] = {
        {QString::fromUtf8("Caf\u00e9.bmp"), "Caf\xE9.bmp"},
        {QString::fromUtf8("\u0401\u0436.bmp"), "\xD0\x81\xD0\xB6.bmp"},  // no code-page form: UTF-8
    };
    for (const auto& [file, kept] : cases) {
        SCOPED_TRACE(kept);
        // Emptying the folder leaves one bitmap per round, so row 0 is the file under test.
        QDir(dir.filePath("multitrack")).removeRecursively();
        QDir(dir.path()).mkdir("multitrack");
        ASSERT_TRUE(picture.save(dir.filePath("multitrack/" + file), "BMP"));
        TfmMtProperties dialog;
        dialog.Fill(3);
        // The row is set before the picker is first opened, so the list must be filled by then;
        // that is why the dialog is made after the picture is saved.
        dialog.Picker->ListView1->setCurrentRow(0);
        QTimer::singleShot(0, [&dialog] { dialog.Picker->bSelect->click(); });
        dialog.bSymbolChangeClick();
        EXPECT_EQ(dialog.SymbolFile, kept);
        // The dialog was not saved, so the test itself hands the kept name to the table for the
        // next Fill.
        targets.vehicle.SymbolFile = kept;
        TfmMtProperties shown;
        shown.Fill(3);
        ASSERT_FALSE(shown.cmtSymbol->pixmap().isNull());
        EXPECT_EQ(shown.cmtSymbol->pixmap().toImage().pixel(5, 5), qRgb(0, 0, 255));
    }
}

}  // namespace
}  // namespace navigation
