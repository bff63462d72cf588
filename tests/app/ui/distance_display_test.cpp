// The distance display fed by the distance-bearing tool: each measured leg brings the
// caption of the object clicked, the running total and a line in the leg distance window
// in its unit. Distances along the meridian are worked out from the nautical mile (one
// minute of arc, 1852 m), the foot (0.3048 m) and the mile (1609.344 m). The window's keys
// work the map on the demo map.
#include "core/ui/form_registry.h"
#include "app/ui/form_catalogue.h"
#include "app/ui/install_map_window.h"
#include "core/globals.h"
#include "core/ui/help.h"
#include "core/ui/box_label.h"
#include "data/map_pixel.h"
#include "data/object_tables.h"
#include "mapview/distance_tool.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/map_scroll_box.h"
#include "navigation/ui/distance_display_window.h"
#include "navigation/ui/track_tool_windows.h"
#include "tests/support/program_fixture.h"
#include "tests/support/program_fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <vector>

namespace {

using navigation::TfmDistanceDisplay;
using navigation::TfmLegDistance;

class DistanceDisplay : public testsupport::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        core::TheSettings().DistanceUnit = "Kilometers";
        core::TheMapSession().SphericalDistances = true;
        form->Button("bDistanceDisplay")->click();
        display = core::GetForm<TfmDistanceDisplay>("fmDistanceDisplay");
        legs = core::GetForm<TfmLegDistance>("fmLegDistance");
    }
    void TearDown() override
    {
        mapview::DistanceHooks() = {};
        ProgramTest::TearDown();
    }
    static std::string Shown(const core::TBoxLabel* box) { return box->Caption().toStdString(); }
    std::string Listed() const { return legs->Memo1->toPlainText().toStdString(); }
    // Waypoints clicked one after the other along the meridian 10° E (0/0 means no position).
    static void ClickWaypoints(std::initializer_list<std::pair<int, double>> numberAndLatitude)
    {
        for (const auto& [number, lat] : numberAndLatitude) mapview::SetDistanceBearingOrigin("wp", number, lat, 10);
    }

    TfmDistanceDisplay* display = nullptr;
    TfmLegDistance* legs = nullptr;
};

TEST_F(DistanceDisplay, MeasuredLegsShowWithTheCaptionAndTotal)
{
    ASSERT_TRUE(display && legs);
    ASSERT_TRUE(display->isVisible() && legs->isVisible());
    legs->cUnit->setCurrentText("Meters");
    ClickWaypoints({{1, 0.0}, {2, 1.0}, {3, 1.5}});
    EXPECT_EQ(display->windowTitle().toStdString(), "Distance & Bearing from Wpt 3 [3]");
    EXPECT_EQ(Shown(display->dTotalDistance), "166.680");
    EXPECT_EQ(Listed(), "Seg 1 = 111120 Meters\nSeg 2 = 55560 Meters");

    // Zeroing starts the total and the list again; the next click only sets the origin.
    display->bZero->click();
    EXPECT_EQ(Shown(display->dTotalDistance), "0.000");
    EXPECT_TRUE(Listed().empty());
    ClickWaypoints({{4, 2.0}, {5, 3.0}});
    EXPECT_EQ(Shown(display->dTotalDistance), "111.120");
    EXPECT_EQ(Listed(), "Seg 1 = 111120 Meters");
}

TEST_F(DistanceDisplay, LegsAreListedInTheChosenUnit)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Meters", "111120 Meters"}, {"Kilometers", "111.120 Kilometers"},
        {"Miles", "69.047 Miles"},   {"Feet", "364567 Feet"},
        {"Yards", "121522 Yards"},   {"Nautical Miles", "60.000 nm"},
    };
    for (const auto& [unit, line] : cases) {
        legs->Clear();
        legs->cUnit->setCurrentText(unit);
        mapview::ResetDistanceToolState();
        ClickWaypoints({{1, 0.0}, {2, 1.0}});
        EXPECT_EQ(Listed(), std::string("Seg 1 = ") + line) << unit;
    }
}

TEST_F(DistanceDisplay, NothingIsMeasuredWhileTheDisplayIsHidden)
{
    form->Button("bDistanceDisplay")->click();
    ASSERT_FALSE(display->isVisible());
    ClickWaypoints({{1, 0.0}, {2, 1.0}});
    EXPECT_EQ(mapview::DistanceTool().TotalDistance, 0.0);
    EXPECT_TRUE(Listed().empty());
}

TEST_F(DistanceDisplay, ShowsDistanceAndBearingOfTheLine)
{
    display->ShowDistanceAndBearing(0, 0, 1, 0);
    EXPECT_EQ(Shown(display->dDistance), "111.120");
    EXPECT_EQ(Shown(display->dTrueBearing), "0.0 " + core::ResourceString("Deg"));
    display->ShowDistanceAndBearing(0, 0, 0, -1);
    EXPECT_EQ(Shown(display->dTrueBearing).substr(0, 5), "270.0");
}

class DistanceDisplayKeys : public testsupport::DemoMapTest {
protected:
    void SetUp() override
    {
        DemoMapTest::SetUp();
        form->Button("bDistanceDisplay")->click();
        display = core::GetForm<TfmDistanceDisplay>("fmDistanceDisplay");
        ASSERT_TRUE(pane->SelectZoomText("100"));
        pane->ZoomComboChange();
        form->ScrollBox1->setHPosition(0);
        form->ScrollBox1->setVPosition(0);
    }
    void TearDown() override
    {
        mapview::DistanceHooks() = {};
        DemoMapTest::TearDown();
    }
    // The event a key press in the window delivers.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(display, &press);
    }

    TfmDistanceDisplay* display = nullptr;
};

TEST_F(DistanceDisplayKeys, KeysWorkTheMapUnlessTheNameSearchPanelShows)
{
    ASSERT_TRUE(display && display->isVisible());
    const int inc = core::TheSettings().MapScrollIncrement;
    Press(Qt::Key_Right);
    Press(Qt::Key_Down);
    EXPECT_EQ(form->ScrollBox1->hPosition(), inc);
    EXPECT_EQ(form->ScrollBox1->vPosition(), inc);
    Press(Qt::Key_PageUp);
    EXPECT_EQ(form->ZoomCombo->currentText(), "125");
    Press(Qt::Key_PageDown);
    EXPECT_EQ(form->ZoomCombo->currentText(), "100");

    core::TheSettings().FunctionKeyCommands[5] = 64;  // "Other - Zoom 200%"
    display->NamePanelVisible = [] { return true; };
    const int h = form->ScrollBox1->hPosition();  // the zoom steps keep the centre
    Press(Qt::Key_Right);
    Press(Qt::Key_PageUp);
    EXPECT_EQ(form->ScrollBox1->hPosition(), h);
    EXPECT_EQ(form->ZoomCombo->currentText(), "100");
    // The zoom presets apply with or without the panel; F1 is not one of them. It can reach
    // the main window's help, whose notice of missing help pages is a modal window.
    core::Help().HtmlHelpWarned = true;
    Press(Qt::Key_F1);
    EXPECT_EQ(form->ZoomCombo->currentText(), "100");
    Press(Qt::Key_F5);
    EXPECT_EQ(form->ZoomCombo->currentText(), "200");
}

// The measured leg's label lies on the ground of [Navigation] "Distance Color", as the
// route legs' labels do.
TEST_F(DistanceDisplayKeys, MeasuredLegLabelTakesTheDistanceColour)
{
    form->Button("bGPScenter2")->setChecked(true);
    core::TheSettings().ShowLegDetails = true;
    const QRgb purple = qRgb(128, 0, 128);
    const auto at = [](int x, int y) { return mapview::LatLon{data::MapPixelToLat(x, y), data::MapPixelToLon(x, y)}; };
    mapview::DistanceTool().PreviousDistanceOrigin = at(40, 200);
    mapview::DistanceTool().DistanceOrigin = at(400, 200);
    const auto purplePixels = [&] {
        const QImage shown = form->Map3->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int count = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) count += shown.pixel(x, y) == purple;
        return count;
    };
    for (const int colour : {0x800080, 0x800000}) {
        core::TheSettings().LegDistanceColor = colour;
        EXPECT_EQ(purplePixels() > 100, colour == 0x800080) << std::hex << colour;
    }
    form->Button("bGPScenter2")->setChecked(false);
}

// A left press on a map feature makes it the distance-and-bearing origin; a press on a map
// comment, a label on the map, leaves the origin and the display's caption as they were.
TEST_F(DistanceDisplayKeys, ALeftPressOnAMapCommentLeavesTheOrigin)
{
    const auto press = [this](QPoint at) {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, form->Map3->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(form->Map3, &event);
        }
    };
    const data::MapFeatures& feature = data::MapFeatureTable[1];
    ASSERT_TRUE(data::IsUsedSlot(feature) && data::IsUsedSlot(data::MapCommentTable[1]));
    // The demo map at 100 %, scrolled to its corner: the feature's symbol is centred on its
    // place, 45.33 N 29.6 W; the comment's box hangs from its place, 45.57 N 29.96 W.
    const QPoint onFeature(480, 405), onComment(48 + 10, 45 + 8);
    ASSERT_EQ(pane->Objects().HitTest(onFeature).Kind, data::MapObjectKind::MapFeature);
    ASSERT_EQ(pane->Objects().HitTest(onComment).Kind, data::MapObjectKind::MapComment);
    press(onFeature);
    EXPECT_EQ(mapview::DistanceTool().DistanceOrigin.Lat, feature.Lat);
    EXPECT_EQ(mapview::DistanceTool().DistanceOrigin.Lon, feature.Lon);
    const QString caption = display->windowTitle();
    press(onComment);
    EXPECT_EQ(mapview::DistanceTool().DistanceOrigin.Lat, feature.Lat);
    EXPECT_EQ(mapview::DistanceTool().DistanceOrigin.Lon, feature.Lon);
    EXPECT_EQ(display->windowTitle(), caption);
}

}  // namespace
