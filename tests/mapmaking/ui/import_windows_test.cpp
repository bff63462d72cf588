// The import windows offscreen: the import defaults window's first use, settings round
// trip, Cancel, the NZ grid and its vector-file use; the chart options; the folder
// windows' checks and settings; the map image window's checks.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>
#include <memory>

#include "app/program_state.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "geodesy/datums.h"
#include "data/map_calibration.h"
#include "mapmaking/chart_import.h"
#include "mapmaking/image_import.h"
#include "mapmaking/import_defaults.h"
#include "mapmaking/import_support.h"
#include "mapmaking/ui/chart_import_windows.h"
#include "mapmaking/ui/folder_edit.h"
#include "mapmaking/ui/image_import_window.h"
#include "mapmaking/ui/import_defaults_window.h"
#include "mapmaking/ui/map_image_window.h"
#include "mapmaking/ui/projection_windows.h"
#include "mapmaking/calibration_mode.h"
#include "platform/scripted_dialogs.h"
#include "platform/ui/qt_text.h"
#include "tests/support/map_open_recorder.h"

namespace mapmaking {
namespace {

// Checks the import windows by setting their widgets and reading what they leave in
// ImportDefaults(), the settings file, geodesy::MapProjection() and the chart import state. Modal
// windows block their caller, so the helpers queue a click or a fill action on a zero-delay timer
// first, and the test then opens the window. Closing the defaults window stores its values, and
// ResetImportDefaults() makes the next one read them from the settings again. The fixture resets
// the whole program state and gives it a temporary program folder, so a test starts without saved
// settings.
std::string Text(const QLineEdit* e) { return platform::FromQString(e->text()); }
std::string Text(const QComboBox* c) { return platform::FromQString(c->currentText()); }

// Clicks the button once the dialog's event loop runs.
void ClickWhenShown(QPushButton* button)
{
    // The button is also the timer's context, so the click is dropped if the button is destroyed
    // before the event loop runs.
    QTimer::singleShot(0, button, [button] { button->click(); });
}

class ImportWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        core::FileDialogs();
        core::TheProgramFiles().ProgramFolder = dir.Path();
    }
    testing_support::TempFolder dir;
    platform::ScriptedDialogs dialogs;
};

TEST_F(ImportWindows, DefaultsOnFirstUse)
{
    TfmDRGdefaults w;
    EXPECT_EQ(Text(w.cMapDatum), "NAD27 CONUS");
    EXPECT_EQ(Text(w.cZone), "");
    EXPECT_EQ(Text(w.cHemisphere), "N");
    EXPECT_EQ(w.cDrgProjection->currentIndex(), LatLonGrid);
    EXPECT_EQ(Text(w.cDrgProjection), "Lat/Lon");
    EXPECT_FALSE(w.cAlwaysAsk->isChecked());
    EXPECT_EQ(Text(w.FalseNorthing), "-4000000.00");
    // A zone has no meaning for latitude and longitude, so its box is off until a grid that uses
    // it is chosen.
    EXPECT_FALSE(w.cZone->isEnabled());
    // The map's parameters show the user grid defaults while the window is open.
    EXPECT_DOUBLE_EQ(geodesy::MapProjection().ProjStdParallel1, 34);
    EXPECT_DOUBLE_EQ(geodesy::MapProjection().ProjStdParallel2, 40.5);
    EXPECT_DOUBLE_EQ(geodesy::MapProjection().ProjCentralMeridian, -120);
    EXPECT_DOUBLE_EQ(geodesy::MapProjection().ProjScaleFactor, 0.9996);
}

TEST_F(ImportWindows, CancelKeepsWhatTheUserChanged)
{
    {
        TfmDRGdefaults w;
        w.cDrgProjection->setCurrentIndex(UtmGrid);
        EXPECT_TRUE(w.cZone->isEnabled());
        w.cZone->setText("12");
        w.cHemisphere->setCurrentIndex(1);
        w.cAlwaysAsk->setChecked(true);
        // Cancel is pressed on purpose: the values checked below are kept although the window
        // reports something other than ImportDefaultsOk.
        ClickWhenShown(w.bCancel);
        EXPECT_NE(w.exec(), ImportDefaultsOk);
    }
    const TImportDefaults& d = ImportDefaults();
    EXPECT_EQ(d.DrgDefaultZone, "12");
    EXPECT_EQ(d.DrgDefaultHemisphere, "S");
    EXPECT_EQ(d.DrgDefaultGridKind, UtmGrid);
    EXPECT_TRUE(d.DrgAlwaysAsk);
    // The values go to the settings file as well as to memory, the check box as the text "YES".
    EXPECT_EQ(core::ReadIniString("DRG Import", "Default ZONE", ""), "12");
    EXPECT_EQ(core::ReadIniString("DRG Import", "Always Ask", ""), "YES");
    const std::string settings = testing_support::ReadFileBytes(core::SettingsFilePath());
    // -4000000.00 has 11 characters, so five blanks fill the field to 16. The text is searched for
    // in the raw file, because reading it as a setting might hide the padding.
    EXPECT_NE(settings.find("pjy0=     -4000000.00"), std::string::npos) << settings;  // 16 wide, 2 decimals
    EXPECT_NE(settings.find("pjk0=     0.999600000"), std::string::npos) << settings;

    // A new run reads them back from the settings.
    ResetImportDefaults();
    TfmDRGdefaults again;
    EXPECT_EQ(Text(again.cZone), "12");
    EXPECT_EQ(again.cDrgProjection->currentIndex(), UtmGrid);
    ClickWhenShown(again.bOK);
    EXPECT_EQ(again.exec(), ImportDefaultsOk);
}

TEST_F(ImportWindows, NzGridForcesItsDatum)
{
    TfmDRGdefaults w;
    // This grid fixes the datum: the box is set to the one it belongs to and locked against a
    // change.
    w.cDrgProjection->setCurrentIndex(NzGrid);
    EXPECT_EQ(Text(w.cMapDatum), "Geodetic Datum 1949");
    EXPECT_FALSE(w.cMapDatum->isEnabled());
    // Choosing another grid unlocks the datum again. This one takes a zone but no hemisphere, so
    // only one of those two boxes is on.
    w.cDrgProjection->setCurrentIndex(BngGrid);
    EXPECT_TRUE(w.cMapDatum->isEnabled());
    EXPECT_TRUE(w.cZone->isEnabled());
    EXPECT_FALSE(w.cHemisphere->isEnabled());
}

// Runs fill on the projection set-up window once it shows, then closes it.
void OnSetupWindow(std::vector<std::string>& shown, std::function<void(TfmProjectionSetup&)> fill)
{
    // Must be called before the action that opens the window, since that action does not return
    // until the window closes. The fill function is copied into the timer because this function
    // has returned by the time it fires; shown is held by reference and has to outlive it.
    QTimer::singleShot(0, [&shown, fill] {
        auto* window = dynamic_cast<TfmProjectionSetup*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        shown.push_back(window->objectName().toStdString());
        fill(*window);
        // Closing the window ends its event loop and lets the click or choice that opened it
        // return.
        window->findChild<QPushButton*>("bClose")->click();
    });
}

// Sets a box of the window by object name, whether it is a hemisphere combo box or an edit. It
// returns void because ASSERT_NE may only be used in such a function.
void Type(QWidget& window, const char* edit, const char* text)
{
    if (auto* box = window.findChild<QComboBox*>(edit)) {  // a hemisphere box
        box->setCurrentText(text);
        return;
    }
    auto* e = window.findChild<QLineEdit*>(edit);
    ASSERT_NE(e, nullptr) << edit;
    e->setText(text);
}

// The set-up windows open when the user chooses their grid (not when the window opens with
// it) or presses Projection Setup; what was typed in them becomes the defaults on close,
// the transverse Mercator's values last, and the calibration panel keeps its own fields.
TEST_F(ImportWindows, ProjectionSetupWindowsEditTheDefaults)
{
    // Stores the transverse Mercator user grid as the last choice, so the defaults window opens
    // with it already selected.
    core::WriteIniString("DRG Import", "Projection", "2");
    // A value unlike the import default of 0.9996, so any leak between the set-up window and the
    // calibration panel would show at the end.
    CalibrationMode().CalPanel.Params.ScaleFactor = "0.5";
    std::vector<std::string> shown;
    {
        TfmDRGdefaults w;
        EXPECT_EQ(w.cDrgProjection->currentIndex(), TmUserGrid);
        EXPECT_TRUE(w.bProjectionSetup->isEnabled());
        OnSetupWindow(shown, [](TfmProjectionSetup& tm) {
            EXPECT_EQ(Text(tm.findChild<QLineEdit*>("k")), "0.999600000");  // the default, as a stored value shows
            Type(tm, "LatDeg1", "49");
            Type(tm, "LatMin1", "30");
            Type(tm, "LongDeg1", "2");
            Type(tm, "LongMin1", "0");
            // W makes the meridian negative: 2 degrees 0 minutes becomes -2.
            Type(tm, "LongEW1", "W");
            Type(tm, "k", "0.9996012717");
            Type(tm, "easting1", "400000");
            Type(tm, "northing1", "-100000");
        });
        w.bProjectionSetup->click();
        OnSetupWindow(shown, [](TfmProjectionSetup& albers) {
            Type(albers, "LatDeg1", "29");
            Type(albers, "LatMin1", "30");
            Type(albers, "LatDeg2", "45");
            Type(albers, "LatMin2", "30");
        });
        // Choosing the grid opens its set-up window from inside this call, which is why the fill
        // action was queued just above.
        w.cDrgProjection->setCurrentIndex(AlbersGrid);
        // This 1000 does not last: when the window closes, the 400000 typed in the transverse
        // Mercator window is what the default ends up with.
        w.FalseEasting->setText("1000");
        w.bOK->click();
    }
    // Exactly two windows in this order, so none opened by itself when the defaults window started
    // with its stored grid.
    EXPECT_EQ(shown, (std::vector<std::string>{"fmPjTmercator", "fmPjAlbers"}));
    const TImportDefaults& d = ImportDefaults();
    // Degrees and minutes are joined into decimal degrees: 29 degrees 30 minutes is 29 + 30 / 60 =
    // 29.5.
    EXPECT_DOUBLE_EQ(d.DrgStdParallel1, 29.5);
    EXPECT_DOUBLE_EQ(d.DrgStdParallel2, 45.5);
    EXPECT_DOUBLE_EQ(d.DrgOriginLat, 49.5);
    EXPECT_DOUBLE_EQ(d.DrgCentralMeridian, -2);
    EXPECT_DOUBLE_EQ(d.DrgScaleFactor, 0.9996012717);
    EXPECT_DOUBLE_EQ(d.DrgFalseEasting, 400000);
    EXPECT_DOUBLE_EQ(d.DrgFalseNorthing, -100000);
    // The settings keep nine decimals, so 0.9996012717 is rounded to 0.999601272 there, while the
    // value in memory keeps every digit.
    EXPECT_EQ(core::TrimBlanks(core::ReadIniString("DRG Import", "pjk0", "")), "0.999601272");
    EXPECT_EQ(CalibrationMode().CalPanel.Params.ScaleFactor, "0.5");
}

TEST_F(ImportWindows, VectorFileOptionsPutTheMapParametersBack)
{
    // Three values that differ from the import defaults, which the window puts into the same map
    // parameters while it is open; only restored values can pass the checks at the end.
    geodesy::MapProjection().ProjCentralMeridian = 5;
    geodesy::MapProjection().ProjStdParallel1 = 6;
    geodesy::MapProjection().ProjFalseNorthing = 7;
    TfmDRGdefaults w;
    ClickWhenShown(w.bOK);
    // The path is used only for its name in this window, so no such file has to exist.
    EXPECT_EQ(w.ShowForVectorFile(0, "/data/roads.shp"), ImportDefaultsOk);
    EXPECT_EQ(platform::FromQString(w.windowTitle()), "Shape File Import/Export Options");
    EXPECT_EQ(platform::FromQString(w.FileName->text()), "File : roads.shp");
    EXPECT_TRUE(w.cAlwaysAsk->isHidden());
    EXPECT_DOUBLE_EQ(geodesy::MapProjection().ProjCentralMeridian, 5);
    EXPECT_DOUBLE_EQ(geodesy::MapProjection().ProjStdParallel1, 6);
    EXPECT_DOUBLE_EQ(geodesy::MapProjection().ProjFalseNorthing, 7);
}

TEST_F(ImportWindows, ChartOptionsChooseTheShiftDatum)
{
    TfmBSBoptions w;
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(w.size(), QSize(323, 116));
    // One row for each datum and one more for "No Shift .....".
    ASSERT_EQ(w.nDatum->count(), geodesy::DatumCount + 1);
    EXPECT_EQ(Text(w.nDatum), "No Shift .....");
    // The row number equals the datum index, so the index can be used to select directly; the list
    // order must keep to that.
    w.nDatum->setCurrentIndex(geodesy::FindDatumIndex("European 1950"));
    // The choice is stored as soon as the row changes, without any button being pressed.
    EXPECT_EQ(ChartImportState().BsbShiftDatumIndex, geodesy::FindDatumIndex("European 1950"));
    EXPECT_EQ(Text(w.nDatum), "European 1950");
}

TEST_F(ImportWindows, FolderWindowsCheckTheirFoldersAndKeepThem)
{
    {
        auto w = std::make_unique<TfmImportDRG>();
        EXPECT_TRUE(w->cUseGeotiff->isChecked());
        // The folder is still empty, so the import stops at its first check.
        w->bImport->click();
        EXPECT_EQ(dialogs.Texts().back(), "TIF File Directory has not been selected");
        w->DRGpath->SetText("/media/cd/data");
        w->cUseGeotiff->setChecked(false);
        // Leaving without an import still saves the folder and the GeoTIFF choice, which the next
        // lines read back.
        w->reject();
    }
    EXPECT_EQ(core::ReadIniString("DRG Import", "DRG Path", ""), "/media/cd/data");
    EXPECT_FALSE(UseGeoTiffSetting());

    auto bsb = std::make_unique<TfmBSBImport>();
    EXPECT_EQ(bsb->DRGpath->Text(), dir.Path());  // the program folder at first
    // An empty folder is refused with this window's own message, even though it opened with a
    // usable one.
    bsb->DRGpath->SetText("");
    bsb->bImport->click();
    EXPECT_EQ(dialogs.Texts().back(), "BSB File Directory has not been selected");
    bsb->reject();
}

TEST_F(ImportWindows, MapImageWindowChecks)
{
    auto w = std::make_unique<TfmMapImage>();
    // Each click below is made with one more field filled in, and the expected list holds one
    // message for each, in the same order. The first finds no image file.
    w->bSaveMap->click();
    w->bChange->click();
    w->cFromHere->SetText(dir.Path());
    // With the map folder given, the check gets as far as the missing image folder.
    w->bChange->click();
    // The drive change has a map folder box of its own, so the folder entered above does not count
    // for it.
    w->bChangeDrive->click();
    // The third line of a map file holds the image path, whose drive letter is to be replaced.
    dir.Write("a.map", "Trovimapper Map Data File Version 2.2\r\nA\r\nD:\\x\\a.tif\r\n");
    w->cFromHereDrive->SetText(dir.Path());
    // The list starts at drive A, so index 4 is E.
    w->cDrive->setCurrentIndex(4);
    w->bChangeDrive->click();
    const std::vector<std::string> expected{"Image File not Specified", "Map Path not Specified",
                                            "Image Path not Specified", "Map Path not Specified",
                                            "1 Map files have been changed"};
    EXPECT_EQ(dialogs.Texts(), expected);
    // Only the drive letter differs from what was written: the rest of the path, the other lines
    // and the CRLF line ends come through byte for byte.
    EXPECT_EQ(testing_support::ReadFileBytes(dir.File("a.map")),
              "Trovimapper Map Data File Version 2.2\r\nA\r\nE:\\x\\a.tif\r\n");
    w->reject();
}

}  // namespace
}  // namespace mapmaking
