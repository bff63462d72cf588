// Two charts on the user datum "Auto Shift ....." with shifts of their own, as imported
// charts whose datum text names no table entry get them: with Keep Map Objects on, the
// objects the user placed on one move by the difference of the shifts when the other is
// opened from the menu, map features taken from the first chart's file land where that
// file puts them, and the navigation start moves with the moving map's change of chart. WGS 84 = position on the user datum + shift / 3600, so going from
// a shift of +3.6" / -7.2" to none moves a position 0.001 degree north and 0.002 west.
#include "core/command_registry.h"
#include "core/globals.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "navigation/map_change.h"
#include "navigation/navigation.h"
#include "tests/support/program_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kNorthDegrees = 0.001, kEastDegrees = -0.002;  // chart A -> chart B

class ChartShiftChange : public testsupport::DemoMapTest {
protected:
    void SetUp() override
    {
        DemoMapTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(core::TheMapSession().KeepMapObjects) << "on by default";
        WriteChart("chartA.map", "Chart A,   3.6000,  -7.2000", true);
        WriteChart("chartB.map", "Chart B,   0.0000,   0.0000", false);
    }

    // The demo map's image and calibration on the user datum with the shift given (the
    // datum line's name and two shift fields), without the demo's files; only chart A
    // keeps the demo's map feature and comment.
    void WriteChart(const std::string& name, const std::string& shift, bool withFeatures)
    {
        std::ifstream in(Path("demo/demo.map"), std::ios::binary);
        std::string text, line;
        int skip = 0;
        while (std::getline(in, line)) {
            if (!withFeatures && line.rfind("MF,", 0) == 0) skip = 3;
            if (!withFeatures && line.rfind("MC,", 0) == 0) skip = 2;
            if (skip > 0) {
                --skip;
                continue;
            }
            if (line.rfind("TF,", 0) == 0) continue;
            if (line.rfind("WGS 84,WGS 84,", 0) == 0) line = "Auto Shift .....," + shift + ",WGS 84\r";
            text += line + "\n";
        }
        std::ofstream(Path("demo/" + name), std::ios::binary) << text;
    }

    void LoadMap(const std::string& name)
    {
        dialogs.AcceptFile(Path("demo/" + name));
        ASSERT_TRUE(core::RunCommand("LoadMapClick"));
        ASSERT_EQ(core::TheMapSession().CurrentMapFile, Path("demo/" + name));
        ASSERT_EQ(core::TheMapSession().SourceDatumIndex, 0);
    }

    void ClickImage(int x, int y)
    {
        const mapview::PaneView view = pane->View();
        const QPoint at(x - view.h, y - view.v);
        pane->MouseDown(Qt::LeftButton, Qt::NoModifier, at);
        pane->MouseUp(Qt::LeftButton, Qt::NoModifier, at);
    }
};

struct Placed {
    const char* what;
    const char* tool;
    std::function<std::vector<std::pair<double, double>>()> positions;  // every object of the kind
};

std::vector<std::pair<double, double>> WaypointPositions()
{
    std::vector<std::pair<double, double>> all;
    for (const data::WayPoints& w : data::WaypointTable)
        if (data::IsUsedSlot(w)) all.emplace_back(w.Lat, w.Lon);
    return all;
}

std::vector<std::pair<double, double>> EventPositions()
{
    std::vector<std::pair<double, double>> all;
    for (const data::TEventRec& e : data::EventTable)
        if (data::IsUsedSlot(e)) all.emplace_back(e.Lat, e.Lon);
    return all;
}

std::vector<std::pair<double, double>> TrackPositions()
{
    std::vector<std::pair<double, double>> all;
    for (const data::TTrackPointRec* p = data::TrackTable[1].Head; p; p = p->Next) all.emplace_back(p->Lat, p->Lon);
    return all;
}

std::vector<std::pair<double, double>> PointSetPositions()
{
    std::vector<std::pair<double, double>> all;
    for (const data::PointRecord* p = data::PointSetTable[1].Head; p; p = p->Next) all.emplace_back(p->Lat, p->Lon);
    return all;
}

TEST_F(ChartShiftChange, KeptObjectsMoveByTheShiftDifferenceBothWays)
{
    LoadMap("chartA.map");
    const Placed kinds[] = {
        {"waypoint", "bWaypoint", WaypointPositions},
        {"event", "bEvent", EventPositions},
        {"track point", "bTrackPoint", TrackPositions},
        {"point", "bCreatePoint", PointSetPositions},
    };
    std::vector<std::vector<std::pair<double, double>>> onA;
    int y = 300;
    for (const Placed& kind : kinds) {
        form->Button(kind.tool)->click();
        ClickImage(600, y += 60);
        form->Button(kind.tool)->click();
        onA.push_back(kind.positions());
        ASSERT_FALSE(onA.back().empty()) << kind.what;
    }
    const auto expectMoved = [&](double north, double east, const char* when) {
        for (std::size_t k = 0; k < std::size(kinds); ++k) {
            const auto now = kinds[k].positions();
            ASSERT_EQ(now.size(), onA[k].size()) << kinds[k].what << ' ' << when;
            for (std::size_t i = 0; i < now.size(); ++i) {
                EXPECT_NEAR(now[i].first, onA[k][i].first + north, 1e-9) << kinds[k].what << ' ' << i << ' ' << when;
                EXPECT_NEAR(now[i].second, onA[k][i].second + east, 1e-9) << kinds[k].what << ' ' << i << ' ' << when;
            }
        }
    };
    LoadMap("chartB.map");
    expectMoved(kNorthDegrees, kEastDegrees, "on chart B");
    LoadMap("chartB.map");  // the same shift again: nothing moves
    expectMoved(kNorthDegrees, kEastDegrees, "on chart B again");
    LoadMap("chartA.map");
    expectMoved(0, 0, "back on chart A");
}

TEST_F(ChartShiftChange, FeaturesImportedFromTheOtherChartLandInPlace)
{
    LoadMap("chartB.map");
    ASSERT_FALSE(data::IsUsedSlot(data::MapFeatureTable[1]));
    dialogs.AcceptFile(Path("demo/chartA.map"));
    ASSERT_TRUE(core::RunCommand("MapFeaturesandCommentsfrommapFile1Click"));
    // Chart A's feature at 45.33 N 29.6 W and comment at 45.57 N 29.96 W on its shift.
    EXPECT_EQ(data::MapFeatureTable[1].Name, "Old Mill");
    EXPECT_NEAR(data::MapFeatureTable[1].Lat, 45.33 + kNorthDegrees, 1e-9);
    EXPECT_NEAR(data::MapFeatureTable[1].Lon, -29.6 + kEastDegrees, 1e-9);
    EXPECT_NEAR(data::MapCommentTable[1].Lat, 45.57 + kNorthDegrees, 1e-9);
    EXPECT_NEAR(data::MapCommentTable[1].Lon, -29.96 + kEastDegrees, 1e-9);
}

TEST_F(ChartShiftChange, NavigationStartMovesWithTheMovingMapsChangeOfChart)
{
    LoadMap("chartA.map");
    navigation::TNavigationState& nav = navigation::NavigationStateOf();
    nav.OriginLat = 45.3, nav.OriginLon = -29.5;
    nav.LegStartLat = 45.2, nav.LegStartLon = -29.4;
    ASSERT_EQ(navigation::SwitchMovingMapToMap(Path("demo/chartB.map"), 0), navigation::MovingMapSwitch::Opened);
    ASSERT_EQ(core::TheMapSession().CurrentMapFile, Path("demo/chartB.map"));
    EXPECT_NEAR(nav.OriginLat, 45.3 + kNorthDegrees, 1e-9);
    EXPECT_NEAR(nav.OriginLon, -29.5 + kEastDegrees, 1e-9);
    EXPECT_NEAR(nav.LegStartLat, 45.2 + kNorthDegrees, 1e-9);
    EXPECT_NEAR(nav.LegStartLon, -29.4 + kEastDegrees, 1e-9);
}

}  // namespace
