// The regional map window beside the main window built as start-up builds it: the command
// shows it centred on the main map, and it follows the main map's scrolling, zoom, double
// click and the moving map's fixes; "Swap Maps" exchanges the two maps.
#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/program_state.h"
#include "app/ui/form_catalogue.h"
#include "core/ui/form_registry.h"
#include "app/ui/install_map_window.h"
#include "app/ui/main_form.h"
#include "app/ui/startup.h"
#include "core/command_registry.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "data/map_opening.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/map_scroll_box.h"
#include "mapview/ui/overview_window.h"
#include "mapview/ui/pane_store_views.h"
#include "navigation/moving_map_seams.h"
#include "navigation/ui/regional_map_window.h"
#include "platform/program_folder.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/program_fixture.h"
#include "tests/support/regional_map_files.h"

namespace {

const std::string kDemoMap = std::string(TROVIM_SOURCE_DIR) + "/resources/demo/demo.map";

// The demo map: pixel (0, 0) = 45.6 N 30 W, (1200, 900) = 45.0 N 29 W.
double LonOfX(double x) { return -30.0 + x / 1200.0; }
double LatOfY(double y) { return 45.6 - y / 900.0 * 0.6; }
// The regional map around it: (0, 0) = 47 N 32 W, (400, 300) = 44 N 27 W.
int RegionalX(double lon) { return int(std::lround((lon + 32) * 80)); }
int RegionalY(double lat) { return int(std::lround((47 - lat) * 100)); }

class RegionalMapFollowTest : public testsupport::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        const std::string folder = dir.path().toStdString();
        form->resize(900, 700);
        ASSERT_EQ(data::OpenMap(kDemoMap), data::MapOpened);
        if (!testsupport::WriteRegionalTestMap(folder, "region", "", 47, -32, 44, -27)) GTEST_SKIP() << "convert";
        regionalFile = folder + "/region.map";
        dialogs.AcceptFile(regionalFile);
        core::RunCommand("RegionalMap1Click", "Show Regional Map Window");
        regional = dynamic_cast<navigation::TfmRegMap*>(core::FindForm("fmRegMap"));
        ASSERT_NE(regional, nullptr);
        ASSERT_TRUE(regional->State().Loaded);
    }
    // Where the regional image must sit to have (lat, lon) in its middle.
    QPoint CentredOn(double lat, double lon) const
    {
        const QSize c = regional->ScrollBox1->viewport()->size();
        return {c.width() / 2 - RegionalX(lon), c.height() / 2 - RegionalY(lat)};
    }
    // The same for the position under the centre of the main map window.
    QPoint CentredOnMainMap() const
    {
        const mapview::PaneView v = pane->View();
        const double x = std::round(100 / core::TheMapSession().ZoomPercent * (v.h + v.clientWidth / 2));
        const double y = std::round(100 / core::TheMapSession().ZoomPercent * (v.v + v.clientHeight / 2));
        return CentredOn(LatOfY(y), LonOfX(x));
    }

    navigation::TfmRegMap* regional = nullptr;
    std::string regionalFile;
};

TEST_F(RegionalMapFollowTest, CommandShowsTheWindowCentredOnTheMainMap)
{
    EXPECT_TRUE(regional->isVisible());
    EXPECT_EQ(regional->Image1Position(), CentredOnMainMap());
}

TEST_F(RegionalMapFollowTest, FollowsScrollingAndZoom)
{
    form->ScrollBox1->setHPosition(250);
    form->ScrollBox1->setVPosition(120);
    ASSERT_EQ(pane->View().h, 250);
    EXPECT_EQ(regional->Image1Position(), CentredOnMainMap());

    ASSERT_TRUE(pane->SelectZoomText("200"));
    pane->ZoomComboChange();
    ASSERT_EQ(core::TheMapSession().ZoomPercent, 200);
    EXPECT_EQ(regional->Image1Position(), CentredOnMainMap());

    // Unchecked, the window stays where the user put it.
    regional->TrackMainMap1Click();
    form->ScrollBox1->setHPosition(600);
    EXPECT_EQ(regional->Image1Position(), QPoint(0, 0));
}

TEST_F(RegionalMapFollowTest, DoubleClickCentresBothMapsOnThePosition)
{
    form->ScrollBox1->setHPosition(100);
    form->ScrollBox1->setVPosition(100);
    const mapview::PaneView before = pane->View();
    const QPoint at(before.clientWidth / 2 + 40, before.clientHeight / 2 + 30);
    const double lon = LonOfX(before.h + at.x()), lat = LatOfY(before.v + at.y());
    QMouseEvent click(QEvent::MouseButtonDblClick, at, form->Map3->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(form->Map3, &click);
    QMouseEvent release(QEvent::MouseButtonRelease, at, form->Map3->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(form->Map3, &release);
    EXPECT_EQ(regional->Image1Position(), CentredOn(lat, lon));
    // The main map moved its view so that the position is in the middle.
    const mapview::PaneView after = pane->View();
    EXPECT_EQ(after.h, before.h + 40);
    EXPECT_EQ(after.v, before.v + 30);
}

// A drag of the overview's guide box scrolls the main map, and the regional map follows.
TEST_F(RegionalMapFollowTest, OverviewGuideDragMovesTheRegionalMap)
{
    auto* overview = dynamic_cast<mapview::TfmMapView*>(core::GetForm("fmMapView"));
    ASSERT_NE(overview, nullptr);
    overview->show();
    form->ScrollBox1->setHPosition(0);
    form->ScrollBox1->setVPosition(0);
    mapview::UpdateOverviewGuideBox();
    const QPoint before = regional->Image1Position();
    const QPoint to(overview->width() - 2, overview->height() - 2);
    const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(to), overview->mapToGlobal(QPointF(to)), Qt::LeftButton, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(overview, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    ASSERT_GT(pane->View().h + pane->View().v, 0);
    EXPECT_NE(regional->Image1Position(), before);
    EXPECT_EQ(regional->Image1Position(), CentredOnMainMap());
}

TEST_F(RegionalMapFollowTest, MovingMapFixesMoveTheMarker)
{
    ASSERT_TRUE(navigation::RegionalMap().ShowGpsPosition);
    navigation::RegionalMap().ShowGpsPosition(core::TheMapSession().SourceDatumIndex, 45.3, -29.5);
    EXPECT_EQ(regional->Image1Position(), CentredOn(45.3, -29.5));
    const QSize c = regional->ScrollBox1->viewport()->size();
    EXPECT_EQ(regional->Marker(), QPoint(c.width() / 2, c.height() / 2));
    delete regional;
    // Closed, the window is no longer told; the program's hook stays.
    ASSERT_TRUE(navigation::RegionalMap().ShowGpsPosition);
    navigation::RegionalMap().ShowGpsPosition(core::TheMapSession().SourceDatumIndex, 45.3, -29.5);
}

// Both maps on the user datum, each with its own shift: the main map's none, the regional
// map's 180" north and 144" west (WGS 84 = position + shift / 3600), so a position of the
// main map lies 0.05 degree south and 0.04 degree east on the regional map.
TEST_F(RegionalMapFollowTest, AFixOnAChartOfAnotherShiftIsMarkedWhereTheRegionalMapHasIt)
{
    const auto onUserDatum = [this](const std::string& from, const std::string& to, const std::string& shift) {
        std::ifstream in(from, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t at = text.find("WGS 84,");
        text.replace(at, text.find(",WGS 84", at) - at, "Auto Shift .....," + shift);
        std::ofstream(Path(to), std::ios::binary) << text;
    };
    onUserDatum(kDemoMap, "demo0.map", "Demo,   0.0000,   0.0000");
    onUserDatum(regionalFile, "region0.map", "Region, 180.0000,-144.0000");
    std::filesystem::copy_file(kDemoMap.substr(0, kDemoMap.rfind('/')) + "/demo.png", Path("demo.png"));
    ASSERT_EQ(data::OpenMap(Path("demo0.map")), data::MapOpened);
    ASSERT_EQ(core::TheMapSession().SourceDatumIndex, 0);
    regional->LoadRegionalMap(Path("region0.map"));
    ASSERT_TRUE(regional->State().Loaded);
    ASSERT_EQ(regional->State().Map.Calibration.Datum, 0);

    navigation::RegionalMap().ShowGpsPosition(0, 45.3, -29.5);
    EXPECT_EQ(regional->Image1Position(), CentredOn(45.25, -29.46));
    const QSize c = regional->ScrollBox1->viewport()->size();
    EXPECT_EQ(regional->Marker(), QPoint(c.width() / 2, c.height() / 2));
}

TEST_F(RegionalMapFollowTest, SwapExchangesTheMaps)
{
    regional->SwapMaps1->trigger();
    EXPECT_EQ(core::TheMapSession().MapFileName, regionalFile);
    EXPECT_EQ(core::TheMapSession().MapImageWidth, 400);
    EXPECT_EQ(regional->State().MapFileName, kDemoMap);
    EXPECT_TRUE(regional->State().Loaded);
    EXPECT_EQ(regional->State().Image.width, 1200);
}

// A swap that does not open the regional map in the main window leaves both windows with
// their maps: its image gone and the search given up, or its map file gone. Put right, the
// swap goes through.
TEST_F(RegionalMapFollowTest, ASwapThatDoesNotOpenTheRegionalMapLeavesBothMaps)
{
    namespace fs = std::filesystem;
    const std::string image = dir.path().toStdString() + "/region.bmp";
    const struct {
        const char* what;
        std::string moved;
        const char* message;
    } cases[] = {{"image gone", image, "Cannot Find the Image File for Map"},
                 {"map file gone", regionalFile, "Cannot Find the Map File"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::rename(c.moved, c.moved + ".away");
        dialogs.asked.clear();
        dialogs.messageAnswers = {platform::ModalResult::Abort};
        regional->SwapMaps1->trigger();
        fs::rename(c.moved + ".away", c.moved);
        const std::vector<std::string> shown = dialogs.Texts();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].rfind(c.message, 0), 0u) << shown[0];
        EXPECT_EQ(core::TheMapSession().MapFileName, kDemoMap);
        EXPECT_EQ(core::TheMapSession().MapImageWidth, 1200);
        EXPECT_EQ(regional->State().MapFileName, regionalFile);
        EXPECT_TRUE(regional->State().Loaded);
        EXPECT_EQ(regional->State().Image.width, 400);
    }
    regional->SwapMaps1->trigger();
    EXPECT_EQ(core::TheMapSession().MapFileName, regionalFile);
    EXPECT_EQ(regional->State().MapFileName, kDemoMap);
}

}  // namespace
