// The main tool bar's buttons hidden for lack of room on narrow screens, through hiding
// and showing the bar again; a waypoint's alarm picture beside it on a scrolled map, and
// the timer that ends the alarm; the alarm window's place over the map.
#include "app/program_state.h"
#include "core/globals.h"
#include "data/object_stores.h"
#include "mapview/ui/map_scroll_box.h"
#include "data/object_tables.h"
#include "app/ui/main_form.h"
#include "app/ui/startup.h"
#include "core/ui/form_place.h"
#include "core/ui/form_registry.h"
#include "tests/support/lat_lon_map.h"
#include "tests/support/program_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QElapsedTimer>
#include <QTimer>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

struct ToolbarRoomFixture : testsupport::ProgramTest {
    void SetUp() override
    {
        ProgramTest::SetUp();
        form->resize(1000, 600);
        form->show();
    }
    // Whether the control takes room on the bar: its own widget and the bar's entry.
    bool Shown(const char* name)
    {
        QWidget* w = form->dpnPanel1->findChild<QWidget*>(name);
        if (!w || !w->isVisibleTo(form->dpnPanel1)) return false;
        for (QWidget* p = w; p && p != form->dpnPanel1; p = p->parentWidget())
            if (!p->isVisibleTo(form->dpnPanel1) || p->geometry().width() == 0) return false;
        return true;
    }
};

}  // namespace

TEST_F(ToolbarRoomFixture, NarrowScreenHidesIndexAndNameButtonsWithTheirDividersForGood)
{
    ASSERT_TRUE(Shown("bIndexMap"));
    ASSERT_TRUE(Shown("d12"));
    app::FitToolbar(700, 96);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Shown("bIndexMap"));
    EXPECT_TRUE(Shown("d12"));
    EXPECT_FALSE(Shown("bNameSearch"));
    EXPECT_FALSE(Shown("d15"));
    form->bHideBarClick();
    form->bShowBarClick();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Shown("bIndexMap"));
    EXPECT_FALSE(Shown("bNameSearch"));
    EXPECT_FALSE(Shown("d15"));
    EXPECT_FALSE(Shown("bKivMC"));
}


TEST_F(ToolbarRoomFixture, AlarmPictureSitsBesideTheScrolledWaypointAndTheTimerEndsIt)
{
    // The waypoint's map pixel is (500, 400).
    ASSERT_TRUE(testsupport::CalibrateLatLonMap());
    core::TheMapSession().MapLoaded = true;
    const QString picture = dir.filePath("arrow.bmp");
    ASSERT_TRUE(QImage(40, 40, QImage::Format_RGB32).save(picture, "BMP"));
    form->ScrollBox1->setHRange(10000);
    form->ScrollBox1->setVRange(10000);
    form->ScrollBox1->setHPosition(300);
    form->ScrollBox1->setVPosition(200);
    data::WayPoints& wp = data::WaypointTable[5];
    wp = data::ClearedWaypoint();
    wp.Lat = testsupport::LatOfImageY(400);
    wp.Lon = testsupport::LonOfImageX(500);
    wp.SymbolSize = 17;
    wp.ProximitySymbolFile = picture.toStdString();
    wp.ProximitySymbolPosition = 5;
    wp.ProximityTime = 2.5f;
    form->ShowNavigationArrow("wp", 5, "Arrived", -777);
    // The control covers (192, 192)-(209, 209) in the window: 500 - 8 - 300, 400 - 8 - 200.
    EXPECT_TRUE(form->cProximityImage->isVisible());
    EXPECT_EQ(form->cProximityImage->pos(), QPoint(192 + 8 - 20, 192 + 17 + 30));
    EXPECT_TRUE(form->SoundTimer->isActive());
    EXPECT_EQ(form->SoundTimer->interval(), 2500);

    // A negative alarm time still lets the timer run and end the alarm.
    wp.ProximityTime = -1.0f;
    form->ShowNavigationArrow("wp", 5, "Arrived", -777);
    EXPECT_TRUE(form->SoundTimer->isActive());
    QElapsedTimer waited;
    waited.start();
    while (form->cProximityImage->isVisible() && waited.elapsed() < 2000) QCoreApplication::processEvents();
    EXPECT_FALSE(form->cProximityImage->isVisible());
    EXPECT_FALSE(form->SoundTimer->isActive());
    wp = data::ClearedWaypoint();
}

// An alarm without a picture or sound of its own opens the alarm window over the map's
// top left-hand part: 6 pixels in from the map's left edge and 280 below its top.
TEST_F(ToolbarRoomFixture, AlarmWindowOpensOverTheTopLeftOfTheMap)
{
    data::WayPoints& wp = data::WaypointTable[5];
    wp = data::ClearedWaypoint();
    wp.Lat = 45.3;
    wp.Lon = -29.5;
    wp.Name = "Buoy";
    form->ShowNavigationArrow("wp", 5, "Approaching Proximity Waypoint Buoy", -777);
    auto* warning = core::FindForm("fmWarning");
    ASSERT_TRUE(warning && warning->isVisible());
    EXPECT_EQ(core::FramePlace(*warning), form->ScrollBox1->mapToGlobal(QPoint(0, 0)) + QPoint(6, 280));
    warning->close();
    wp = data::ClearedWaypoint();
}
