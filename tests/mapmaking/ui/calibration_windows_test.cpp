// The calibration windows offscreen: the projection set-up windows (blank parameters,
// the transverse Mercator defaults and presets), the panel's hemisphere boxes, and the
// Move Map Calibration window's Cancel, Save and close box.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>
#include <memory>

#include "core/globals.h"
#include "core/ui/labelled_controls.h"
#include "data/calibration_engine.h"
#include "data/calibration_points.h"
#include "data/map_calibration.h"
#include "data/map_file.h"
#include "mapmaking/calibration_mode.h"
#include "mapmaking/ui/calibration_panel.h"
#include "mapmaking/ui/move_calibration_window.h"
#include "mapmaking/ui/projection_windows.h"
#include "platform/scripted_dialogs.h"
#include "platform/ui/qt_text.h"
#include "mapview/ui/map_renderer.h"
#include "mapmaking/ui/calibration_windows.h"
#include "tests/support/map_open_recorder.h"
#include "tests/support/text_recording_device.h"
#include "tests/support/window_layout.h"

namespace mapmaking {
namespace {

// Drives the projection set-up windows, the calibration panel and the move window through their
// widgets, then checks the shared state they write. A set-up window is built from a projection key
// and shows the parameters held in CalibrationMode().CalPanel; edits go back into that model, and
// ApplyCalPanel turns the same model into geodesy::MapProjection(). The move window works on
// data::Calibration() and the map session instead. All of these are globals that outlive a test,
// so tests that read the panel model load or reset it first.
class CalibrationWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The chart test further down turns MapAutoCalOnly on and nothing there turns it off, so
        // both flags are cleared before each test.
        data::MapAutoCalOnly = data::MapPolyCal = false;
        core::TheProgramFiles().ProgramFolder = dir.Path();
        // Fixed here so that the N and E expected for blank parameters do not depend on the region
        // an earlier test left behind.
        core::TheSettings().RegionHemisphereNS = "N";
        core::TheSettings().RegionHemisphereEW = "E";
    }
    // Reads a child widget by object name: the text of a QLineEdit, or the current text of any
    // other W, which must then have currentText(). A missing widget yields "" after a recorded
    // failure, so the test runs on without touching a null pointer.
    template <class W>
    static std::string Text(const QWidget& window, const char* name)
    {
        const W* w = window.findChild<const W*>(name);
        EXPECT_NE(w, nullptr) << name;
        // The branch must be chosen at compile time: QLineEdit has no currentText() and QComboBox
        // no text(), so an ordinary if would not compile for either.
        if constexpr (std::is_same_v<W, QLineEdit>)
            return w ? platform::FromQString(w->text()) : "";
        else
            return w ? platform::FromQString(w->currentText()) : "";
    }
    testing_support::TempFolder dir;
    platform::ScriptedDialogs dialogs;
};

TEST_F(CalibrationWindowsTest, BlankParametersShowEmptyAndTheTransverseMercatorDefaults)
{
    // The set-up windows take their texts from the panel model, so it is filled from the map
    // before the first one is built.
    LoadCalPanelFromMap(CalibrationMode().CalPanel);
    {
        // The block destroys this window before the next is built, because both work on the one
        // panel model.
        TfmProjectionSetup som("Space");
        EXPECT_EQ(som.objectName(), "fmPjSom");
        // Blank parameters stay blank in this window, unlike the transverse Mercator window below,
        // which puts usable defaults in their place.
        EXPECT_EQ(Text<QLineEdit>(som, "cSat1"), "");
        EXPECT_EQ(Text<QLineEdit>(som, "cPath1"), "");
    }
    TfmProjectionSetup tm("Trans");
    EXPECT_EQ(tm.windowTitle(), "Transverse Mercator Setup");
    EXPECT_EQ(Text<QLineEdit>(tm, "LatDeg1"), "0");
    EXPECT_EQ(Text<QComboBox>(tm, "LatNS1"), "N");
    EXPECT_EQ(Text<QLineEdit>(tm, "k"), "0.9996");
    EXPECT_EQ(Text<QLineEdit>(tm, "easting1"), "0");
    EXPECT_EQ(Text<QLineEdit>(tm, "northing1"), "0");

    tm.cSelectGrid->setCurrentText("German Grid Zone 3");
    // The handler is called directly, so the check does not depend on which signal of the combo
    // box is connected to it.
    tm.cSelectGridChange();
    // Zone 3 of the German grid lies on the meridian 3 * 3 = 9 degrees east, and its false easting
    // carries the zone number in front: 3 * 1000000 + 500000 = 3500000.
    EXPECT_EQ(Text<QLineEdit>(tm, "LongDeg1"), "9");
    EXPECT_EQ(Text<QComboBox>(tm, "LongEW1"), "E");
    EXPECT_EQ(Text<QLineEdit>(tm, "k"), "1.000000000");
    EXPECT_EQ(Text<QLineEdit>(tm, "easting1"), "3500000.00");
    EXPECT_EQ(Text<QLineEdit>(tm, "northing1"), "0.00");
    // What the window shows is what the save reads.
    CalibrationMode().CalPanel.Projection = "Transverse Mercator";
    std::string error;
    // There is no save step between choosing the preset and this call: the window has already
    // written its values to CalPanel, and ApplyCalPanel reads them from there.
    ASSERT_TRUE(ApplyCalPanel(CalibrationMode().CalPanel, error)) << error;
    // The degrees box "9" and the letter "E" come back as one signed number, east positive.
    EXPECT_DOUBLE_EQ(geodesy::MapProjection().ProjCentralMeridian, 9.0);
    EXPECT_DOUBLE_EQ(geodesy::MapProjection().ProjFalseEasting, 3500000.0);
    EXPECT_DOUBLE_EQ(geodesy::MapProjection().ProjScaleFactor, 1.0);
    EXPECT_DOUBLE_EQ(geodesy::MapProjection().ProjOriginLat, 0.0);

    // A typed hemisphere letter other than the two is not taken; a small one is.
    auto* hemisphere = tm.findChild<QComboBox*>("LongEW1");
    ASSERT_NE(hemisphere, nullptr);
    // The key code is 0 and only the text is set, so the box has to decide by the typed character.
    const auto type = [hemisphere](const char* text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        // sendEvent delivers before it returns, which is why the event may live on the stack and
        // the model can be checked on the next line.
        QApplication::sendEvent(hemisphere, &press);
    };
    type("x");
    EXPECT_EQ(CalibrationMode().CalPanel.Params.CentralMeridian.Hemisphere, "E");
    type("w");
    // The small letter is stored as a capital, so code that reads the model has only "N", "S", "E"
    // and "W" to compare with.
    EXPECT_EQ(CalibrationMode().CalPanel.Params.CentralMeridian.Hemisphere, "W");
}

// The captions above the boxes: the first row's degrees and minutes, the minutes in the
// lat/lon format the angles are shown in, each hemisphere box its letters.
TEST_F(CalibrationWindowsTest, SetupWindowsCaptionTheirAngleBoxes)
{
    LoadCalPanelFromMap(CalibrationMode().CalPanel);
    // Finds the control by name and casts it across to the LabelledControl interface. A name that
    // is not found and a control that carries no caption both end as null, so either is reported
    // under its name.
    const auto caption = [](const QWidget& window, const char* name) {
        const auto* labelled = dynamic_cast<const core::LabelledControl*>(window.findChild<const QWidget*>(name));
        EXPECT_NE(labelled, nullptr) << name;
        return labelled ? platform::FromQString(labelled->GetLabelCaption()) : std::string();
    };
    // In format "d" the second box holds the decimals of a degree rather than minutes, hence
    // ".dddddd": 12.5 degrees is split into "12" and ".500000".
    const std::pair<const char*, const char*> formats[] = {{"d", ".dddddd"}, {"dm", "Minutes.m"}, {"dms", "Min Secs.s"}};
    for (const auto& [format, minutes] : formats) {
        SCOPED_TRACE(format);
        // The format is set before the windows are built, and every pass builds new ones, so each
        // caption belongs to the format named in the trace.
        core::TheMapSession().LatLonFormat = format;
        TfmProjectionSetup lambert("Lambe");
        EXPECT_EQ(caption(lambert, "LatDeg1"), "Deg");
        EXPECT_EQ(caption(lambert, "LatMin1"), minutes);
        EXPECT_EQ(caption(lambert, "LatNS1"), "N/S");
        // The second row has no degrees or minutes caption, since those of the first row stand
        // above both; the hemisphere boxes are captioned in each row.
        EXPECT_EQ(caption(lambert, "LatDeg2"), "");
        EXPECT_EQ(caption(lambert, "LatMin2"), "");
        EXPECT_EQ(caption(lambert, "LatNS2"), "N/S");
        EXPECT_EQ(caption(lambert, "LongEW1"), "E/W");
        TfmProjectionSetup sinusoidal("Sinus");
        EXPECT_EQ(caption(sinusoidal, "LongDeg1"), "Deg");
        EXPECT_EQ(caption(sinusoidal, "LongMin1"), minutes);
        // The Robinson window shows whole minutes in every format.
        TfmProjectionSetup robinson("Robin");
        EXPECT_EQ(caption(robinson, "LongMin1"), "Minutes");
    }
    // Every window shows its captions clear of the boxes.
    for (const char* key : {"Lambe", "(EQC)", "Alber", "Trans", "(A)La", "Bonne", "Verti", "Sinus", "Polyc", "Robin",
                            "Van D", "(WIV)", "Space"}) {
        TfmProjectionSetup window(key);
        window.show();
        // Lets the pending show and layout events run, so that the geometry measured next is
        // final.
        QApplication::processEvents();
        // An empty result means no overlap; any other text appears in the failure message beside
        // the projection key.
        EXPECT_EQ(testsupport::OverlappingControls(window), "") << key;
    }
    TfmProjectionSetup tm("Trans");
    QStringList labels;
    for (const QLabel* label : tm.findChildren<QLabel*>()) labels << label->text();
    EXPECT_TRUE(labels.contains("Std Grids"));
    EXPECT_TRUE(labels.contains("(User Grid)"));

    // In Finnish the two angle captions end 4 pixels left of the degrees edits.
    const std::string language = core::TheProgramFiles().LanguageCode;
    core::TheProgramFiles().LanguageCode = "FIN";
    TfmProjectionSetup finnish("Trans");
    // The language is a global, so it is put back as soon as the window is built; the captions
    // were placed during construction and keep their Finnish positions.
    core::TheProgramFiles().LanguageCode = language;
    const int degreesLeft = finnish.findChild<QLineEdit*>("LatDeg1")->x();
    for (const QLabel* label : finnish.findChildren<QLabel*>()) {
        if (label->text() != "Latitude Origin" && label->text() != "Central Meridian") continue;
        // QRect::right() is left + width - 1, so 1 is added to get the true edge: a label at x 10
        // that is 50 wide has right() 59 and ends at 60.
        EXPECT_EQ(label->geometry().right() + 1, degreesLeft - 4) << label->text().toStdString();
    }
}

// The Robinson window shows whole degrees and decimal minutes in every lat/lon format.
TEST_F(CalibrationWindowsTest, RobinsonShowsItsMeridianInDegreesAndMinutes)
{
    // Format "d" is the telling one here, because the other windows would then show a fraction of
    // a degree in the second box.
    core::TheMapSession().LatLonFormat = "d";
    LoadCalPanelFromMap(CalibrationMode().CalPanel);
    // Empties the meridian whatever the map supplied, so the window has to show its own defaults:
    // 0 degrees, 0.000 minutes, E.
    CalibrationMode().CalPanel.Params.CentralMeridian = {};
    {
        TfmProjectionSetup robinson("Robin");
        EXPECT_EQ(Text<QLineEdit>(robinson, "LongDeg1"), "0");
        EXPECT_EQ(Text<QLineEdit>(robinson, "LongMin1"), "0.000");
        EXPECT_EQ(Text<QComboBox>(robinson, "LongEW1"), "E");
    }
    {
        // A text typed into the window that is no number is shown again when it reopens.
        TfmProjectionSetup robinson("Robin");
        // Setting the text writes it straight to the model, with no check and no closing button,
        // so it survives the destruction of this window at the end of the block.
        robinson.findChild<QLineEdit*>("LongDeg1")->setText("1x");
    }
    {
        TfmProjectionSetup robinson("Robin");
        EXPECT_EQ(Text<QLineEdit>(robinson, "LongDeg1"), "1x");
    }
    CalibrationMode().CalPanel.Params.CentralMeridian = {"12", ".500000", "W"};  // 12.5 W as format "d" shows it
    TfmProjectionSetup robinson("Robin");
    EXPECT_EQ(Text<QLineEdit>(robinson, "LongDeg1"), "12");
    // The fraction in the model is converted for display: 0.5 degrees * 60 = 30 minutes.
    EXPECT_EQ(Text<QLineEdit>(robinson, "LongMin1"), "30.0000");
    EXPECT_EQ(Text<QComboBox>(robinson, "LongEW1"), "W");
    CalibrationMode().CalPanel.Projection = "Robinson";
    std::string error;
    ASSERT_TRUE(ApplyCalPanel(CalibrationMode().CalPanel, error)) << error;
    // Showing the angle in minutes must not spoil the value: it is still 12 + 0.5 degrees when
    // applied, and W makes it negative.
    EXPECT_DOUBLE_EQ(geodesy::MapProjection().ProjCentralMeridian, -12.5);
}

// Control and GetCalPanelText both find a field by its name whatever the case of the letters, so
// "latns2" and "LATNS2" mean the same box. An edit in a control reaches the model at once.
TEST_F(CalibrationWindowsTest, PanelControlsEditTheModelByName)
{
    ResetCalPanel(CalibrationMode().CalPanel);
    TfmCalpanel panel;
    auto* x3 = qobject_cast<QLineEdit*>(panel.Control("X3"));
    ASSERT_NE(x3, nullptr);
    x3->setText("123");
    EXPECT_EQ(GetCalPanelText(CalibrationMode().CalPanel, "x3"), "123");
    auto* ns = qobject_cast<QComboBox*>(panel.Control("latns2"));
    ASSERT_NE(ns, nullptr);
    const auto type = [ns](int key, const char* text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(ns, &press);
    };
    type(Qt::Key_S, "s");
    EXPECT_EQ(platform::FromQString(ns->currentText()), "S");
    // A letter that is neither N nor S is refused and the earlier choice stays, in the box and in
    // the model alike.
    type(Qt::Key_X, "x");
    EXPECT_EQ(platform::FromQString(ns->currentText()), "S");
    EXPECT_EQ(GetCalPanelText(CalibrationMode().CalPanel, "LATNS2"), "S");

    CalibrationMode().CalPanel.Datum = "Auto Shift .....";
    CalibrationMode().CalPanel.ShiftEnabled = true;
    // Points is indexed by point number, so entry 4 belongs to the control "northing4".
    CalibrationMode().CalPanel.Points[4].northing = "5300000";
    // The model was changed behind the panel's back, and ShowModel copies it to the controls, the
    // enabled state of the shift button included.
    panel.ShowModel();
    EXPECT_TRUE(panel.bShift->isEnabled());
    EXPECT_EQ(platform::FromQString(qobject_cast<QLineEdit*>(panel.Control("northing4"))->text()), "5300000");
    EXPECT_TRUE(CalibrationMode().CalPanelActive);
}

// Adds a 1000 by 1000 image with two calibration points in opposite corners: 48 N 9 E at pixel 0,0
// and 47 N 10 E at pixel 1000,1000. All of it is in place before a test builds TfmMoveCal, because
// that window goes back to the state it finds at opening.
class MoveCalibrationWindowTest : public CalibrationWindowsTest {
protected:
    void SetUp() override
    {
        // GoogleTest calls only the most derived SetUp, so the base version has to be called by
        // hand.
        CalibrationWindowsTest::SetUp();
        core::TheMapSession().MapImageWidth = core::TheMapSession().MapImageHeight = 1000;
        for (int n : {1, 2}) {
            data::TCalPoint& p = data::Calibration().CalPoints[static_cast<std::size_t>(n)];
            p.x = p.y = n == 1 ? "0" : "1000";
            p.latdeg = n == 1 ? "48" : "47", p.latmin = "0", p.latns = "N";
            p.longdeg = n == 1 ? "9" : "10", p.longmin = "0", p.longew = "E";
        }
        // Both names point into the temporary folder, where the Save test reads the file back.
        core::TheMapSession().CurrentMapFile = core::TheMapSession().MapFileName = dir.File("moved.map");
        core::TheMapSession().MapFileSaved = false;  // unsaved changes from before the window
    }
    testing_support::MapOpenRecorder window;
};

TEST_F(MoveCalibrationWindowTest, CancelAndTheCloseBoxReturnToTheOpening)
{
    for (const char* how : {"Cancel", "close box"}) {
        SCOPED_TRACE(how);
        auto w = std::make_unique<TfmMoveCal>();
        w->spDpixel->setValue(5);
        // The window moves the points by the chosen step at every click: 3 clicks of 5 pixels take
        // x from 0 to 15.
        for (int i = 0; i < 3; ++i) w->SpeedButton8->click();
        // The move is already in the shared calibration before any save, so leaving the window has
        // to undo it.
        EXPECT_EQ(data::Calibration().CalPoints[1].x, "15");
        EXPECT_FALSE(core::TheMapSession().MapFileSaved);
        if (std::string(how) == "Cancel")
            w->findChild<QPushButton*>("bCancel")->click();
        else
            w->close();
        // Both points return to their opening pixels, which also gives the second pass of the loop
        // the same start as the first.
        EXPECT_EQ(data::Calibration().CalPoints[1].x, "0");
        EXPECT_EQ(data::Calibration().CalPoints[2].x, "1000");
        EXPECT_FALSE(core::TheMapSession().MapFileSaved);  // as it was at opening
    }
    // Neither way out asks whether to keep the changes.
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(MoveCalibrationWindowTest, SaveWritesTheMovedPixels)
{
    auto w = std::make_unique<TfmMoveCal>();
    w->spDpixel->setValue(4);
    w->SpeedButton1->click();  // up: y + 4
    w->findChild<QPushButton*>("bSave1")->click();
    // The list holds exactly one message, so saving asks for no file name.
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Map File Saved with new Calibration"});
    EXPECT_EQ(data::Calibration().CalPoints[1].y, "4");
    EXPECT_TRUE(core::TheMapSession().MapFileSaved);
    // Clears the calibration in memory, so the values checked below can only have come from the
    // written file.
    data::ResetState();
    ASSERT_TRUE(data::ReadMapFile(dir.File("moved.map"), ""));
    EXPECT_EQ(data::Calibration().CalPoints[1].y, "4");
    // Every point moves by the same step: 1000 + 4 = 1004, which is not cut to the image height of
    // 1000, and x stays as it was.
    EXPECT_EQ(data::Calibration().CalPoints[2].y, "1004");
    EXPECT_EQ(data::Calibration().CalPoints[2].x, "1000");
}

}  // namespace
}  // namespace mapmaking

namespace mapmaking {
namespace {

TEST_F(CalibrationWindowsTest, ChartWithMoreThanNinePointsCannotBeChangedOnThePanel)
{
    data::MapAutoCalOnly = true;
    // One filled field in a point beyond the ninth is enough for the chart to count as having more
    // than nine.
    data::Calibration().CalPoints[12].x = "10";
    ResetCalPanel(CalibrationMode().CalPanel);
    TfmCalpanel panel;
    EXPECT_FALSE(panel.caltabs1->widget(1)->isEnabled());
    panel.caltabs1Change(1);
    // Both page changes are refused, yet the expected list has a single message, so the user is
    // not told twice.
    panel.caltabs1Change(2);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"This chart has more than 9 calibration points and therefore "
                                                        "the calibration cannot be changed manually."});
    EXPECT_FALSE(CalibrationMode().CalPointPickFlags[2]);  // no point is placed by a click
}

// The labels of the map's calibration points are the engine's texts as the user reads them:
// the degree sign of a position and a grid zone with an accented letter.
TEST_F(CalibrationWindowsTest, PointLabelsShowTheDegreeSignAndAccentedLetters)
{
    core::TheSettings().ShowCalPoints = true;
    core::TheMapSession().LatLonFormat = "dm";
    core::TheMapSession().PositionFormat = "";
    core::TheMapSession().MapImageWidth = core::TheMapSession().MapImageHeight = 2000;
    // Point 1 has only a latitude and longitude and point 2 only grid values, so the two labels
    // show both forms of text.
    data::TCalPoint& position = data::Calibration().CalPoints[1];
    position.x = "100", position.y = "100";
    position.latdeg = "45", position.latmin = "36", position.latns = "N";
    position.longdeg = "29", position.longmin = "30", position.longew = "W";
    data::TCalPoint& grid = data::Calibration().CalPoints[2];
    grid.x = "300", grid.y = "300";
    // The engine keeps its texts in a single-byte encoding in which \xFC is the letter u with two
    // dots; the escape ends before the r, which is no hex digit.
    grid.zone = "Z\xFCrich", grid.easting = "500000", grid.northing = "5000000", grid.utmns = "N";

    // Records the strings that are drawn instead of pixels, so the labels can be compared as text.
    testsupport::TextRecordingDevice device;
    {
        // The block ends the painter before the recorded texts are read.
        QPainter painter(&device);
        PaintCalibrationMarks(painter, mapview::OverlayContext{});
    }
    const QStringList texts = device.Texts();
    // Each point draws two texts, its number and then its label, so the labels are at 1 and 3.
    ASSERT_EQ(texts.size(), 4) << texts.join('|').toStdString();
    EXPECT_EQ(texts[0], "1");
    EXPECT_TRUE(texts[1].contains(QStringLiteral("45\u00B0 36.000")) &&
                texts[1].contains(QStringLiteral("29\u00B0 30.000")))
        << texts[1].toStdString();
    EXPECT_EQ(texts[3], QStringLiteral(" Z\u00FCrich 500000  5000000  N "));
}

}  // namespace
}  // namespace mapmaking
