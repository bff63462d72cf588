// "On the map" as the imports and merges decide it, on the demo map (1200 x 900 image
// pixels, (0, 0) at 45.6 N 30 W, (1200, 900) at 45.0 N 29 W) shown at 50, 100 and 200 %:
// a position is on the map when its image pixel lies on the image, whatever the zoom.
// Four positions on row 450 at image x 300 and 900 (on the map) and 1500 and 2100 (off it):
// at 200 % the second lies beyond 1200 zoomed pixels, at 50 % the last two lie within them.
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/ui/form_registry.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "gps/serial_link.h"
#include "gps/ui/merge_waypoints_window.h"
#include "mapmaking/import_defaults.h"
#include "mapmaking/ui/import_defaults_window.h"
#include "mapview/ui/map_pane.h"
#include "platform/clock.h"
#include "platform/com_ports.h"
#include "tests/sim/garmin_pty_server.h"
#include "tests/support/answer_when_shown.h"
#include "tests/support/program_fixture.h"
#include "tests/support/tool_output.h"
#include "ui_fmMergeWp.h"
#include "ui_fmShpFileWp.h"
#include "windows/ui/shp_file_wp_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class OnTheMap : public testsupport::DemoMapTest {
protected:
    void SetUp() override
    {
        platform::InstallClock(&receiver.UseFakeClock());
        DemoMapTest::SetUp();
        core::SetWaitHook(nullptr);  // waits move the receiver's clock
        core::TheSettings().GpsMake = "garmin";
        core::TheSettings().GpsComPort = 1;
        core::TheSettings().SerialDriver = 1;
        core::TheMapSession().GpsDatumIndex = core::TheMapSession().SourceDatumIndex;
        platform::ClearComPortDevices();
        platform::SetComPortDevice(1, receiver.DevicePath());
    }
    void TearDown() override
    {
        gps::CloseGpsPort();
        platform::ClearComPortDevices();
        DemoMapTest::TearDown();
        platform::InstallClock(nullptr);
    }
    void Zoom(const char* percent)
    {
        ASSERT_TRUE(pane->SelectZoomText(percent));
        pane->ZoomComboChange();
        ASSERT_EQ(core::TheMapSession().ZoomPercent, std::stod(percent));
    }
    // The image columns of the positions, rounded.
    static std::vector<int> Columns(const std::vector<double>& lons)
    {
        std::vector<int> columns;
        for (double lon : lons) columns.push_back(static_cast<int>(std::lround((lon + 30.0) * 1200.0)));
        std::sort(columns.begin(), columns.end());
        return columns;
    }

    static constexpr double kRowLat = 45.3;  // image row 450
    static constexpr int kImageX[] = {300, 900, 1500, 2100};
    static constexpr const char* kZooms[] = {"50", "100", "200"};
    sim::GarminPtyServer receiver{sim::ModernProduct()};
};

TEST_F(OnTheMap, ShapeFileImportOnlyIfOnMapTakesExactlyThePointsOnTheMap)
{
    if (!testsupport::HaveTool("shpcreate")) GTEST_SKIP() << "shapelib tools missing";
    const std::string shp = Path("four.shp"), q = "'" + shp + "'";
    std::string make = "shpcreate " + q + " point";
    for (int x : kImageX) make += " && shpadd " + q + " " + std::to_string(DemoLon(x)) + " " + std::to_string(kRowLat);
    testsupport::ToolOutput(make);
    // The positions are plain latitude and longitude on WGS 84, the demo map's datum.
    const testsupport::AnswerWhenShown<mapmaking::TfmDRGdefaults> options([](mapmaking::TfmDRGdefaults& window) {
        window.cMapDatum->setCurrentIndex(window.cMapDatum->findText("WGS 84"));
        window.cDrgProjection->setCurrentIndex(mapmaking::LatLonGrid);
        window.bOK->click();
    });
    for (const char* zoom : kZooms) {
        SCOPED_TRACE(zoom);
        Zoom(zoom);
        ASSERT_TRUE(core::RunCommand("Points1Click"));
        auto* window = dynamic_cast<windows::TfmShpFileWp*>(core::FindForm("fmShpFileWp"));
        ASSERT_NE(window, nullptr);
        window->ui->cType->setCurrentIndex(0);    // Points
        window->ui->cAppend->setCurrentIndex(0);  // Replace
        window->ui->cOnMap->setChecked(true);
        dialogs.AcceptFile(shp);
        window->ui->bOpen->click();
        std::vector<double> lons;
        for (const data::PointRecord* p = data::PointSetTable[1].Head; p; p = p->Next) lons.push_back(p->Lon);
        EXPECT_EQ(Columns(lons), (std::vector<int>{300, 900}));
        window->close();
    }
}

TEST_F(OnTheMap, GarminMergeIfNotOnTheMapKeepsTheWaypointsOnTheMap)
{
    receiver.WithReceiver([](sim::GarminReceiver& r) {
        for (int x : kImageX)
            r.waypoints.push_back({35, sim::D108("W" + std::to_string(x), kRowLat, DemoLon(x), "", 18, 0, 0)});
    });
    const testsupport::AnswerWhenShown<gps::TfmMergeWp> merge([](gps::TfmMergeWp& window) {
        window.ui->NotonMap->setChecked(true);
        window.ui->MFwaypoint->setChecked(false);
        window.findChild<QPushButton*>("bOK")->click();
    });
    for (const char* zoom : kZooms) {
        SCOPED_TRACE(zoom);
        Zoom(zoom);
        data::ClearWaypoints(false);
        ASSERT_TRUE(core::RunCommand("MergeWaypointsfromGPS1Click"));
        std::vector<double> lons;
        for (const data::WayPoints& w : data::WaypointTable)
            if (data::IsUsedSlot(w)) lons.push_back(w.Lon);
        EXPECT_EQ(Columns(lons), (std::vector<int>{300, 900}));
    }
}

}  // namespace
