// The Edit Position window offscreen: a datum change keeps the point on the ground (PROJ's
// cs2cs with the datum's own shift), a Maidenhead locator, Cancel giving back the exact
// input, and references that cannot be read keeping the window open.
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "core/globals.h"
#include "core/ui/labelled_controls.h"
#include "geodesy/datums.h"
#include "geodesy/ui/edit_position_window.h"
#include "platform/scripted_dialogs.h"
#include "platform/ui/qt_text.h"
#include "tests/support/map_open_recorder.h"
#include "tests/support/tool_output.h"
#include "tests/support/user_locales.h"

namespace geodesy {
namespace {

std::string Text(const QLineEdit* e) { return platform::FromQString(e->text()); }

class EditPositionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::InitGlobals();
        core::TheProgramFiles().ProgramFolder = dir.Path();
        core::TheMapSession().SourceDatumIndex = Wgs84DatumIndex;
        core::TheMapSession().PositionFormat = "utm";
        core::TheMapSession().LatLonFormat = "d";
    }
    // Runs the modal edit while `act` works the window.
    void Edit(TfmEditPosition& window, double& lat, double& lon, bool& cancelled, std::function<void()> act)
    {
        QTimer::singleShot(0, &window, act);
        window.EditPosition(lat, lon, cancelled);
    }
    testing_support::TempFolder dir;
    platform::ScriptedDialogs dialogs;
};

TEST_F(EditPositionTest, ADatumChangeKeepsThePointOnTheGround)
{
    if (!testsupport::HaveTool("cs2cs")) GTEST_SKIP() << "cs2cs is not installed";
    const int osgb = FindDatumIndex("Ord Srvy Grt Britn");
    const TDatumRec& d = DatumTable[osgb];
    const std::string towgs = std::to_string(d.DX) + "," + std::to_string(d.DY) + "," + std::to_string(d.DZ);
    const std::string out = testsupport::ToolOutput(
        "echo -1.25 51.75 | cs2cs -f %.9f +proj=longlat +datum=WGS84 +to "
        "+proj=longlat +ellps=airy +towgs84=" +
        towgs + " 2>/dev/null");
    double lon = 0, lat = 0;
    std::istringstream(out) >> lon >> lat;
    ASSERT_NE(lat, 0);

    TfmEditPosition window;
    double la = 51.75, lo = -1.25;
    bool cancelled = false;
    Edit(window, la, lo, cancelled, [&] {
        window.DegreesItem->click();
        window.cDatum->setCurrentText(platform::ToQString(d.Name));
        window.cDatumChange();
        EXPECT_EQ(window.WindowDatum, osgb);
        const double shownLat = std::stod(Text(window.LatDeg)) + std::stod("0" + Text(window.LatMin));
        const double shownLon = -(std::stod(Text(window.LongDeg)) + std::stod("0" + Text(window.LongMin)));
        EXPECT_NEAR(shownLat, lat, 2e-5);  // within about 2 m of PROJ's Helmert shift
        EXPECT_NEAR(shownLon, lon, 3e-5);
        window.bSave->click();
    });
    EXPECT_FALSE(cancelled);
    EXPECT_NEAR(la, 51.75, 1e-6);  // back in the source datum: the same point
    EXPECT_NEAR(lo, -1.25, 1e-6);
}

TEST_F(EditPositionTest, MaidenheadNeedsOnlyTheLocator)
{
    core::TheMapSession().PositionFormat = "mh";
    TfmEditPosition window;
    double la = -777, lo = -777;
    bool cancelled = false;
    Edit(window, la, lo, cancelled, [&] {
        window.GridItem->click();
        EXPECT_TRUE(window.zone->isEnabled());
        EXPECT_TRUE(window.easting->isHidden());
        window.zone->setText("IO91WM");
        window.bSave->click();
    });
    EXPECT_FALSE(cancelled);
    EXPECT_NEAR(la, 51.5, 1e-9);
    EXPECT_NEAR(lo, -10.0 / 60, 1e-9);
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(EditPositionTest, CancelGivesBackTheExactInput)
{
    TfmEditPosition window;
    window.cDatum->setCurrentText("Ord Srvy Grt Britn");
    window.cDatumChange();
    const double lat0 = 51.123456789012, lon0 = -1.987654321098;
    double la = lat0, lo = lon0;
    bool cancelled = false;
    Edit(window, la, lo, cancelled, [&] {
        window.DegreesItem->click();
        window.LatDeg->setText("12");
        window.bCancel->click();
    });
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(la, lat0);
    EXPECT_EQ(lo, lon0);
}

// A reference the grid cannot read, or a number that is none, is reported and changes
// nothing; the window stays until the user cancels.
TEST_F(EditPositionTest, UnreadableReferencesKeepTheWindowOpen)
{
    struct Case {
        const char* zone;
        const char* easting;
        const char* northing;
    } cases[] = {{"0", "500000", "5300000"}, {"61", "500000", "5300000"}, {"32", "5000a", "5300000"}, {"", "1", "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone + std::string(" ") + c.easting);
        dialogs.asked.clear();
        TfmEditPosition window;
        double la = 47.0, lo = 9.0;
        bool cancelled = false;
        Edit(window, la, lo, cancelled, [&] {
            window.GridItem->click();
            window.zone->setText(c.zone);
            window.easting->setText(c.easting);
            window.northing->setText(c.northing);
            window.bSave->click();
            EXPECT_TRUE(window.isVisible());
            window.bCancel->click();
        });
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"All the Position Fields are not entered correctly"});
        EXPECT_TRUE(cancelled);
        EXPECT_EQ(la, 47.0);
        EXPECT_EQ(lo, 9.0);
    }
}

TEST_F(EditPositionTest, UtmReferenceReadsBackThroughItsZone)
{
    TfmEditPosition window;
    double la = 60.0, lo = 5.0;
    bool cancelled = false;
    Edit(window, la, lo, cancelled, [&] {
        window.GridItem->click();
        EXPECT_EQ(Text(window.zone), "32");
        EXPECT_EQ(platform::FromQString(window.utmns->currentText()), "N");
        window.bSave->click();
    });
    EXPECT_FALSE(cancelled);
    EXPECT_NEAR(la, 60.0, 1e-5);  // the easting and northing are shown to 0.1 m
    EXPECT_NEAR(lo, 5.0, 1e-5);
}

// Typed numbers, and those the window fills in itself, carry a point; the window reads them
// so whatever the C library's locale (a number it refused would keep the window open).
// 500000.5 E 5300000.25 N in zone 32 N is 47.853344195 N 9.000006684 E by PROJ's invproj;
// the window gives the position to 1e-5 degrees.
TEST_F(EditPositionTest, GridNumbersWithAPointReadUnderEveryLocale)
{
    testsupport::UnderEachUserLocale([&] {
        dialogs.asked.clear();
        TfmEditPosition window;
        const auto save = [&window] {
            window.bSave->click();
            if (window.isVisible()) window.bCancel->click();
        };
        double la = 47.0, lo = 9.0;
        bool cancelled = false;
        Edit(window, la, lo, cancelled, [&] {
            window.GridItem->click();
            EXPECT_NE(Text(window.easting).find('.'), std::string::npos) << Text(window.easting);
            save();
        });
        EXPECT_FALSE(cancelled);
        EXPECT_NEAR(la, 47.0, 1e-5);
        EXPECT_NEAR(lo, 9.0, 1e-5);
        Edit(window, la, lo, cancelled, [&] {
            window.GridItem->click();
            window.zone->setText("32");
            window.easting->setText("500000.5");
            window.northing->setText("5300000.25");
            save();
        });
        EXPECT_FALSE(cancelled);
        EXPECT_NEAR(la, 47.853344195, 1e-5);
        EXPECT_NEAR(lo, 9.000006684, 1e-5);
        EXPECT_TRUE(dialogs.asked.empty()) << dialogs.Texts().front();
    });
}

}  // namespace
}  // namespace geodesy
