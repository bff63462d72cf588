// The user grid window and the Select Datum window offscreen.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include "core/globals.h"
#include "core/ui/labelled_controls.h"
#include "geodesy/ui/datum_dialog.h"
#include "geodesy/ui/user_grid_window.h"
#include "platform/ui/qt_text.h"

namespace geodesy {
namespace {

// Operates the user grid window and the datum dialog through their controls, then checks what
// closing them leaves in the map session or in the dialog's own fields. Controls are found by
// object name and the result is used unchecked here, so a name passed in must belong to an
// existing line edit. SetUp puts the shared session back to an unset grid before each test,
// because a window reads it when built and writes it when bClose is clicked.
std::string GridWindowsText(const QWidget& w, const char* name)
{
    return platform::FromQString(w.findChild<QLineEdit*>(name)->text());
}

class GridWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::InitGlobals();
        core::TheSettings().RegionHemisphereNS = "N";
        core::TheSettings().RegionHemisphereEW = "E";
        core::TheMapSession().LatLonFormat = "dm";
        // 777 marks a grid value as not set; the tests also expect it back for a box left blank.
        core::TheMapSession().UserGridLat0 = core::TheMapSession().UserGridLon0 = core::TheMapSession().UserGridK0 =
            core::TheMapSession().UserGridX0 = core::TheMapSession().UserGridY0 = 777.0;
    }
};

TEST_F(GridWindowsTest, UnsetUserGridOpensWithDefaultsAndClosesWithoutAMeridian)
{
    auto window = std::make_unique<TfmPjUser>();
    EXPECT_EQ(GridWindowsText(*window, "k"), "0.9996");
    EXPECT_EQ(GridWindowsText(*window, "easting1"), "0");
    EXPECT_EQ(GridWindowsText(*window, "latDeg1"), "0");
    EXPECT_EQ(GridWindowsText(*window, "LongDeg1"), "");
    window->findChild<QPushButton*>("bClose")->click();
    EXPECT_EQ(core::TheMapSession().UserGridLat0, 0.0);
    // The meridian is the one value without a default: its box opens empty, so closing stores 777
    // again while the other four get their defaults.
    EXPECT_EQ(core::TheMapSession().UserGridLon0, 777.0);
    EXPECT_DOUBLE_EQ(core::TheMapSession().UserGridK0, 0.9996);
    EXPECT_EQ(core::TheMapSession().UserGridX0, 0.0);
    EXPECT_EQ(core::TheMapSession().UserGridY0, 0.0);
}

// The first row's boxes are captioned, the minutes in the format they are shown in, and
// each hemisphere box with its letters.
TEST_F(GridWindowsTest, UserGridCaptionsItsAngleBoxes)
{
    const auto caption = [](const QWidget& w, const char* name) {
        const auto* labelled = dynamic_cast<const core::LabelledControl*>(w.findChild<QWidget*>(name));
        // An unknown name or a control without a label gives null here; the check reports it,
        // which matters for LongMin1, whose expected caption is empty as well.
        EXPECT_NE(labelled, nullptr) << name;
        return labelled ? platform::FromQString(labelled->GetLabelCaption()) : std::string();
    };
    // Only the first element names std::pair: the list's type is deduced from it, and the other
    // braces convert to that type.
    for (const auto& [format, minutes] : {std::pair{"d", ".dddddd"}, {"dm", "Minutes.m"}, {"dms", "Min Secs.s"}}) {
        // The format has to be set before the window is built, so each pass makes a new one.
        core::TheMapSession().LatLonFormat = format;
        auto* window = new TfmPjUser;
        EXPECT_EQ(caption(*window, "latDeg1"), "Deg");
        EXPECT_EQ(caption(*window, "LatMin1"), minutes);
        EXPECT_EQ(caption(*window, "LatNS1"), "N/S");
        EXPECT_EQ(caption(*window, "LongEW1"), "E/W");
        EXPECT_EQ(caption(*window, "LongMin1"), "");
        delete window;
    }
}

TEST_F(GridWindowsTest, PresetAndHemisphereKeys)
{
    auto window = std::make_unique<TfmPjUser>();
    window->cSelectGrid->setCurrentText("German Grid Zone 3");
    window->cSelectGridChange();
    auto* ns = window->findChild<QComboBox*>("LatNS1");
    for (const char* key : {"s", "x"}) {
        // The key code is 0, so only the event's text carries the letter. "s" selects S, and "x",
        // which is no hemisphere, must leave it selected.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QApplication::sendEvent(ns, &press);
    }
    EXPECT_EQ(platform::FromQString(ns->currentText()), "S");
    window->findChild<QLineEdit*>("northing1")->clear();
    window->findChild<QPushButton*>("bClose")->click();
    EXPECT_DOUBLE_EQ(core::TheMapSession().UserGridLon0, 9.0);
    EXPECT_DOUBLE_EQ(core::TheMapSession().UserGridK0, 1.0);
    EXPECT_DOUBLE_EQ(core::TheMapSession().UserGridX0, 3500000.0);
    EXPECT_EQ(core::TheMapSession().UserGridY0, 777.0);  // blanked: the grid gives nothing
}

TEST_F(GridWindowsTest, SelectDatumClosedByItsCloseBoxKeepsTheBoxText)
{
    TfmDatumDialog dialog;
    dialog.FileDatumText = "NAD27";
    dialog.SelectedDatum = "NAD83";
    // exec blocks, so the steps are queued first and run once its event loop starts.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_EQ(platform::FromQString(dialog.Label1->text()), "Datum from the File : NAD27");
        dialog.cDatum->setEditText("Ord Srvy Grt Britn");
        dialog.close();
    });
    dialog.exec();
    EXPECT_EQ(dialog.DialogResult, -1);
    EXPECT_EQ(dialog.SelectedDatum, "Ord Srvy Grt Britn");

    // The same dialog runs again, so the result must go from -1 to 0 and not keep the first run's
    // value.
    QTimer::singleShot(0, &dialog, [&] { dialog.bContinueClick(); });
    dialog.exec();
    EXPECT_EQ(dialog.DialogResult, 0);
}

}  // namespace
}  // namespace geodesy
