// The text file option windows: the format kept in the settings, "Waypoint+" locking the
// datum, what the buttons hand to the commands, and the reduced track import form.
#include "app/program_state.h"
#include "windows/ui/text_file_option_windows.h"

#include "core/globals.h"
#include "core/settings_store.h"
#include "data/text_exchange_file.h"
#include "ui_fmExportTrack.h"
#include "ui_fmExportWp.h"
#include "ui_fmImportWp.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Typed as the keyboard would, so the edit reports the text as edited by the user.
void Type(QLineEdit* edit, const QString& text)
{
    for (QChar c : text) {
        // The key code is 0 and the character travels as the event's text. Calling setText instead
        // would not emit textEdited.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        // sendEvent delivers before it returns, so the event can live on the stack and the edit is
        // up to date after the loop.
        QCoreApplication::sendEvent(edit, &press);
    }
}

// Points the settings file into a temporary folder, so a test starts without stored formats and
// leaves none behind. The windows share one global text file state, which is reset before and
// after a test; the tests read it to see what a control or button has handed over.
struct TextFileWindowsTest : ::testing::Test {
    QTemporaryDir dir;
    void SetUp() override
    {
        app::ResetAllState();
        core::TheProgramFiles().ProgramFolder = dir.path().toStdString();
        core::TheProgramFiles().IniFileName = "trovim.ini";
    }
    void TearDown() override
    {
        app::ResetAllState();
    }
};

TEST_F(TextFileWindowsTest, ExportWindowsKeepTheirFormat)
{
    {
        // The block destroys this window before the settings are read back and a second window is
        // opened.
        windows::TfmExportWp form;
        // The trailing space belongs to the item's text and has to be matched.
        EXPECT_EQ(form.cbFormat->currentText(), "(DMX) Full Degrees & Minutes ");
        EXPECT_EQ(form.windowTitle(), "Export Waypoints to Text File");
        EXPECT_EQ(form.bOK->text(), "Save");
        form.cbFormat->setCurrentText("(UTM) Universal Transverse Mercator");
        form.bOK->click();
        EXPECT_TRUE(data::TextFileState().TextExportConfirmed);
        // The shared state holds the first ten characters, "(UTM) Univ", while the settings file
        // below keeps the whole text.
        EXPECT_EQ(data::TextFileState().TextFileFormat, "(UTM) Univ");
    }
    EXPECT_EQ(core::ReadIniString("Waypoint File Export", "Format", ""), "(UTM) Universal Transverse Mercator");
    windows::TfmExportWp again;
    EXPECT_EQ(again.cbFormat->currentText(), "(UTM) Universal Transverse Mercator");  // whole, not cut
    windows::TfmExportTrack track;  // its own section
    EXPECT_EQ(track.cbFormat->currentText(), "(DMX) Full Degrees & Minutes ");
}

TEST_F(TextFileWindowsTest, WaypointPlusLocksTheDatumAndTypingIsUpperCase)
{
    windows::TfmExportTrack form;
    form.ImportDatumCombo->setCurrentText("European 1950");
    // The datum reaches the shared state as soon as the box changes, without a click on the Save
    // button.
    EXPECT_EQ(data::TextFileState().TextFileDatumName, "European 1950");
    form.cbFormat->setCurrentText("Waypoint+");
    EXPECT_FALSE(form.ImportDatumCombo->isEnabled());
    EXPECT_EQ(form.ImportDatumCombo->currentText(), "WGS 84");
    // Leaving "Waypoint+" has to unlock the datum box again.
    form.cbFormat->setCurrentIndex(0);
    EXPECT_TRUE(form.ImportDatumCombo->isEnabled());
    form.cbFormat->lineEdit()->clear();
    Type(form.cbFormat->lineEdit(), "(dm) degrees");
    // Twelve characters are typed and ten remain, in upper case: "(dm) degrees" becomes "(DM)
    // DEGRE".
    EXPECT_EQ(form.cbFormat->currentText(), "(DM) DEGRE");
    EXPECT_EQ(data::TextFileState().TextFileFormat, "(DM) DEGRE");
    form.bCancel->click();
    EXPECT_FALSE(data::TextFileState().TextExportConfirmed);
}

TEST_F(TextFileWindowsTest, ImportWindowAndItsTrackForm)
{
    // Set before the window is built, which takes its first datum from the shared state.
    data::TextFileState().TextFileDatumName = "European 1950";
    windows::TfmImportWp form;
    EXPECT_EQ(form.ui->ImportDatumCombo->currentText(), "European 1950");
    form.ui->ReplaceItem->click();
    EXPECT_EQ(data::TextFileState().TextImportMode, "replace");
    form.ui->AppendItem->click();
    EXPECT_EQ(data::TextFileState().TextImportMode, "append");
    form.ui->bOK->click();
    // The flag is now true, so the false at the end of this test shows that the cancelled track
    // form cleared it.
    EXPECT_TRUE(data::TextFileState().TextImportConfirmed);

    windows::TfmImportWp track;
    const int fullHeight = track.height();
    // Queued beforehand because ShowAsTrackImport does not return until the form is closed; the
    // timer fires once its event loop runs.
    QTimer::singleShot(0, &track, [&track] { track.ui->bCancel->click(); });
    track.ShowAsTrackImport();
    EXPECT_EQ(track.windowTitle(), "Import Track from Text File");
    // isHidden tells that the group itself was hidden. isVisible would be false for any control of
    // a closed form.
    EXPECT_TRUE(track.ui->rgAppendReplace->isHidden());
    EXPECT_LT(track.height(), fullHeight);
    EXPECT_FALSE(data::TextFileState().TextImportConfirmed);
}

}  // namespace
