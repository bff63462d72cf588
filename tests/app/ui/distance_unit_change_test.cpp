// Configuration > Maps > Distance Units as the user changes it: every length kept or shown
// in the unit follows at once (Track Control's lengths, the route editor's legs, the
// distance tool's total, a track being logged). The lengths are compared through the
// fixed ratios of the units: a nautical mile is 1.852 km, a statute mile 1.609344 km.
#include "app/ui/config_form.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/ui/form_registry.h"
#include "data/object_tables.h"
#include "data/route_table.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "geodesy/distance_bearing.h"
#include "gps/nmea_input.h"
#include "mapview/distance_tool.h"
#include "navigation/moving_map.h"
#include "tests/support/nmea_sentence.h"
#include "tests/support/program_fixture.h"
#include "ui_fmConfig.h"
#include "windows/route_editor.h"
#include "windows/ui/routes_window.h"
#include "windows/ui/track_control_window.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr double kMilesPerKm = 1 / 1.609344, kNmPerKm = 1 / 1.852;

class DistanceUnitChange : public testsupport::DemoMapTest {
protected:
    void TearDown() override
    {
        navigation::StopMovingMap();
        DemoMapTest::TearDown();
    }
    // Distance Units picked on the configuration window's Maps page, then Save.
    void ChooseDistanceUnit(const QString& unit)
    {
        OnNext<app::TfmConfig>([unit](app::TfmConfig& config) {
            QComboBox* box = config.ui->cbMapDistance;
            const int index = box->findText(unit);
            ASSERT_GE(index, 0) << unit.toStdString();
            box->setCurrentIndex(index);
            emit box->activated(index);
            config.ui->bSave->click();
        });
        ASSERT_TRUE(core::RunCommand("Configuration1Click"));
        ASSERT_EQ(core::TheSettings().DistanceUnit, unit.toStdString());
    }
    static double Shown(const QString& text) { return text.trimmed().toDouble(); }
    static windows::TfmTrackControl* TrackControl()
    {
        return dynamic_cast<windows::TfmTrackControl*>(core::GetForm("fmTrackControl"));
    }
    static double TrackRowLength(int track)
    {
        return Shown(TrackControl()->TrackList->topLevelItem(track - 1)->text(3));
    }
};

// Track Control, the route editor's detail and the distance tool's total each show the
// demo's track (read as track 2) and route in kilometres, then in miles and nautical miles
// after the change, and the track's length is what a fresh sum of its legs gives.
TEST_F(DistanceUnitChange, EveryLengthShownFollowsTheUnit)
{
    ASSERT_EQ(core::TheSettings().DistanceUnit, "Kilometers");
    const int track = 2;
    ASSERT_TRUE(data::ReadTrackFile(track, Path("demo/demo.plt"), true));
    ASSERT_NE(TrackControl(), nullptr);
    TrackControl()->FillTrackList();
    const double trackKm = data::TrackLength(track);
    ASSERT_GT(trackKm, 1.0);
    EXPECT_NEAR(TrackRowLength(track), trackKm, 0.005);

    ASSERT_TRUE(core::RunCommand("Routes1Click"));
    auto* routes = dynamic_cast<windows::TfmRoutes*>(core::FindForm("fmRoutes"));
    ASSERT_NE(routes, nullptr);
    routes->RoutesView->setCurrentItem(routes->RoutesView->topLevelItem(0));
    ASSERT_GE(routes->RouteDetailView->topLevelItemCount(), 2) << "the demo's route is loaded";
    EXPECT_EQ(routes->RouteDetailView->topLevelItem(0)->text(3), "Km");
    const double legKm = Shown(routes->RouteDetailView->topLevelItem(1)->text(3));
    ASSERT_GT(legKm, 0.1);

    mapview::DistanceTool().TotalDistance = 12.5;  // km measured so far

    const struct {
        const char* unit;
        const char* abbreviation;
        double perKm;
    } units[] = {{"Miles", "Miles", kMilesPerKm}, {"Nautical Miles", "nm", kNmPerKm}, {"Kilometers", "Km", 1}};
    for (const auto& u : units) {
        SCOPED_TRACE(u.unit);
        ChooseDistanceUnit(u.unit);
        EXPECT_NEAR(data::TrackTable[std::size_t(track)].TrackLengthCache, trackKm * u.perKm, 1e-9);
        EXPECT_NEAR(data::TrackTable[std::size_t(track)].TrackLengthCache, data::TrackLength(track), 1e-9);
        EXPECT_NEAR(TrackRowLength(track), trackKm * u.perKm, 0.006);
        EXPECT_EQ(routes->RouteDetailView->topLevelItem(0)->text(3), u.abbreviation);
        EXPECT_NEAR(Shown(routes->RouteDetailView->topLevelItem(1)->text(3)), legKm * u.perKm, 0.002);
        EXPECT_NEAR(mapview::DistanceTool().TotalDistance, 12.5 * u.perKm, 1e-9);
    }
}

// A track being logged by the moving map: the legs logged before the change and after it
// add up in the new unit, as a fresh sum of all of them does.
TEST_F(DistanceUnitChange, ATrackBeingLoggedKeepsOneUnit)
{
    core::TheMapSession().NmeaOutputDatumIndex = core::TheMapSession().SourceDatumIndex;
    core::TheSettings().AutoLogTrackToFile = false;
    core::TheSettings().AutoLogTrackToMap = true;
    core::TheSettings().TrackLogDistance = 0;
    data::ClearTrack(1, false);
    ASSERT_TRUE(navigation::StartMovingMap(1));  // positions from the program's sentences
    const auto fix = [](double lat, double lon) { gps::ProcessExternalNmeaSentence(testsupport::RmcSentence(lat, lon)); };
    fix(45.30, -29.70);
    fix(45.32, -29.60);
    fix(45.34, -29.50);
    const double firstKm = data::TrackTable[1].TrackLengthCache;
    ASSERT_GT(firstKm, 10.0);

    ChooseDistanceUnit("Miles");
    fix(45.36, -29.40);
    fix(45.38, -29.30);
    const data::TTrackSlot& logged = data::TrackTable[1];
    ASSERT_EQ(logged.PointCount, 5);
    EXPECT_NEAR(logged.TrackLengthCache, data::TrackLength(1), 1e-9);
    // The first legs, in kilometres before, count in miles now.
    double laterKm = 0;
    const data::TTrackPointRec* third = logged.Head->Next->Next;
    for (const data::TTrackPointRec* p = third; p->Next; p = p->Next)
        laterKm += geodesy::DistanceInUnit("meters", p->Lat, p->Lon, p->Next->Lat, p->Next->Lon) / 1000;
    EXPECT_NEAR(logged.TrackLengthCache, (firstKm + laterKm) * kMilesPerKm, 1e-6);
    EXPECT_NEAR(TrackRowLength(1), logged.TrackLengthCache, 0.006);
}

}  // namespace
