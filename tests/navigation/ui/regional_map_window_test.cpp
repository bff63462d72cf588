// The regional map window offscreen: loading its map, centring, the marker and how it is
// drawn, "Track Main Map", the sizes table and a cancelled or refused map.
#include "navigation/ui/regional_map_window.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QScrollBar>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/ui/form_place.h"
#include "geodesy/datums.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/regional_map_files.h"
#include "tests/support/settings_fixture.h"

namespace {

using navigation::TfmRegMap;

class RegionalMapWindowTest : public SettingsFolderTest {
protected:
    void SetUp() override
    {
        SettingsFolderTest::SetUp();
        if (!testsupport::WriteRegionalTestMap(folder, "region")) GTEST_SKIP() << "convert";
        mapFile = folder + "/region.map";
        wgs84 = geodesy::FindDatumIndex("WGS 84");
    }
    void TearDown() override
    {
        delete window.data();
        SettingsFolderTest::TearDown();
    }
    // A shown window with the test map loaded.
    TfmRegMap& Open()
    {
        window = new TfmRegMap;
        window->resize(300, 200);
        dialogs.AcceptFile(mapFile);
        window->show();
        EXPECT_TRUE(window->State().Loaded);
        return *window;
    }
    QSize Client() const { return window->ScrollBox1->viewport()->size(); }

    platform::ScriptedDialogs dialogs;
    QPointer<TfmRegMap> window;
    std::string mapFile;
    int wgs84 = 0;
};

TEST_F(RegionalMapWindowTest, ShowingAsksForTheMapWithTheLastOnePreselected)
{
    core::WriteIniString("Regional Map", "Last Map", "/somewhere/last.map");
    TfmRegMap& w = Open();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "Load Map File");
    EXPECT_EQ(w.windowTitle().toStdString(), "region");
    EXPECT_EQ(core::ReadIniString("Regional Map", "Last Map", ""), mapFile);
    EXPECT_EQ(w.State().Image.width, 400);
    EXPECT_EQ(w.Marker(), QPoint(-100, -100));
}

TEST_F(RegionalMapWindowTest, CentresThePositionAndClampsPositionsLeftOrAboveTheImage)
{
    TfmRegMap& w = Open();
    const QSize c = Client();
    w.CentreOnPosition(wgs84, 49.5, 10.5);  // pixel (200, 150)
    EXPECT_EQ(w.Image1Position(), QPoint(c.width() / 2 - 200, c.height() / 2 - 150));
    w.CentreOnPosition(wgs84, 50.5, 9.5);  // left of and above the image
    EXPECT_EQ(w.Image1Position(), QPoint(c.width() / 2, c.height() / 2));
}

TEST_F(RegionalMapWindowTest, MarksTheFixWithABlueCrossHairInTheMiddle)
{
    TfmRegMap& w = Open();
    const QSize c = Client();
    w.ShowGpsPosition(wgs84, 49.75, 10.25);  // pixel (100, 75)
    const QPoint m(c.width() / 2, c.height() / 2);
    EXPECT_EQ(w.Marker(), m);
    EXPECT_EQ(w.Image1Position(), QPoint(m.x() - 100, m.y() - 75));

    const QImage shot = w.PaintBox1->grab().toImage();
    const QRgb blue = qRgb(0, 0, 255);
    EXPECT_EQ(shot.pixel(m), blue);                                         // the small cross
    EXPECT_EQ(shot.pixel(m.x() - 20, m.y()), blue);                         // horizontal line
    EXPECT_EQ(shot.pixel(m.x(), m.y() + 20), blue);                         // vertical line
    EXPECT_EQ(shot.pixel(m.x() - 5, m.y()), blue);                          // the circle
    EXPECT_NE(shot.pixel(m.x() - 2, m.y() - 2), blue);                      // inside the circle, off the lines
    EXPECT_EQ(shot.pixel(m.x() - 20, m.y() - 20), qRgb(0xc0, 0xd0, 0xe0));  // the map

    // A fix left of the image: the image is clamped, the marker is not.
    w.ShowGpsPosition(wgs84, 49.75, 9.9);  // pixel (-40, 75)
    EXPECT_EQ(w.Image1Position().x(), m.x());
    EXPECT_EQ(w.Marker().x(), m.x() - 40);
    const QImage left = w.PaintBox1->grab().toImage();
    EXPECT_EQ(left.pixel(m.x() - 10, m.y() - 10), qRgb(255, 255, 255));  // white beside the image
}

TEST_F(RegionalMapWindowTest, TrackMainMapOffShowsBarsAndStopsFollowing)
{
    TfmRegMap& w = Open();
    w.ShowGpsPosition(wgs84, 49.75, 10.25);
    const QPoint marker = w.Marker();
    w.TrackMainMap1Click();
    EXPECT_FALSE(w.TrackMainMap1->isChecked());
    EXPECT_EQ(w.Image1Position(), QPoint(0, 0));
    EXPECT_EQ(w.ScrollBox1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    w.ShowGpsPosition(wgs84, 49.1, 10.9);
    w.CentreOnPosition(wgs84, 49.1, 10.9);
    EXPECT_EQ(w.Image1Position(), QPoint(0, 0));
    EXPECT_EQ(w.Marker(), marker);
    // The user scrolls by hand.
    w.ScrollBox1->horizontalScrollBar()->setValue(30);
    EXPECT_EQ(w.Image1Position(), QPoint(-30, 0));
    w.TrackMainMap1Click();
    EXPECT_EQ(w.ScrollBox1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    w.CentreOnPosition(wgs84, 49.5, 10.5);
    EXPECT_EQ(w.Image1Position().x(), Client().width() / 2 - 200);
}

TEST_F(RegionalMapWindowTest, SizesAreWrittenAndRestoredWithThePlace)
{
    TfmRegMap& w = Open();
    for (int n = 1; n <= 7; ++n) {
        w.SizeClick(n);
        EXPECT_EQ(w.size(), QSize(TfmRegMap::kSizes[n - 1].width, TfmRegMap::kSizes[n - 1].height)) << n;
    }
    EXPECT_EQ(TfmRegMap::kSizes[0].width, 124);
    EXPECT_EQ(TfmRegMap::kSizes[6].height, 605);
    EXPECT_EQ(core::ReadIniInteger("Regional Map", "Width", 0), 750);
    w.move(140, 160);
    w.close();
    delete window.data();  // as the registry frees it after its close

    window = new TfmRegMap;
    EXPECT_EQ(window->size(), QSize(750, 605));
    EXPECT_EQ(core::FramePlace(*window), QPoint(140, 160));  // where its frame goes
}

TEST_F(RegionalMapWindowTest, WithoutAMapPositionsAreIgnored)
{
    window = new TfmRegMap;
    window->show();  // the dialog is cancelled
    EXPECT_FALSE(window->State().Loaded);
    window->ShowGpsPosition(wgs84, 49.5, 10.5);
    EXPECT_EQ(window->Marker(), QPoint(-100, -100));
    EXPECT_EQ(window->Image1Position(), QPoint(0, 0));
    const QImage shot = window->PaintBox1->grab().toImage();
    EXPECT_EQ(shot.pixel(5, 5), qRgb(255, 255, 255));

    // A RIK map is refused with its message; the window stays without a map.
    testsupport::WriteRegionalTestMap(folder, "rik", folder + "/sheet.rik");
    window->LoadRegionalMap(folder + "/rik.map");
    EXPECT_FALSE(window->State().Loaded);
    EXPECT_EQ(dialogs.asked.back().text, "RIK maps cannot be used in a Regional Map window");
}

// A map whose image no reader takes is not valid, even with a picture already shown: that
// picture is the last map's and would be placed by the new map's calibration.
TEST_F(RegionalMapWindowTest, AnImageNoReaderTakesLeavesTheWindowWithoutAMap)
{
    TfmRegMap& w = Open();
    std::ofstream(folder + "/sheet.xyz") << "no image";
    testsupport::WriteRegionalTestMap(folder, "odd", folder + "/sheet.xyz", 40, 20, 39, 21);
    w.LoadRegionalMap(folder + "/odd.map");
    EXPECT_FALSE(w.State().Loaded);
    EXPECT_EQ(dialogs.asked.back().text, "Loaded Map is not Valid");
    w.ShowGpsPosition(wgs84, 39.5, 20.5);
    EXPECT_EQ(w.Marker(), QPoint(-100, -100));
}

// Whether a map is chosen or not, the program folder is current afterwards, as after
// every other load.
TEST_F(RegionalMapWindowTest, AskingForAMapLeavesTheProgramFolderCurrent)
{
    for (const bool choose : {false, true}) {
        SCOPED_TRACE(choose ? "chosen" : "cancelled");
        const std::string elsewhere = folder + "/elsewhere";
        std::filesystem::create_directories(elsewhere);
        std::filesystem::current_path(elsewhere);
        if (choose) dialogs.AcceptFile(mapFile);
        auto* w = new TfmRegMap;
        w->show();
        EXPECT_EQ(w->State().Loaded, choose);
        EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), core::GetProgramFolder()));
        delete w;
    }
}

}  // namespace
