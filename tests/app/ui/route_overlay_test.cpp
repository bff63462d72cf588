// The routes reach the map through the map renderer's Routes overlay: drawn while "Show
// Routes on Map" is checked, the route editor's selected route drawn thicker while the
// editor is shown, and a click on a waypoint in Add Wp mode extends the selected route;
// the mode ends with the editor.
#include "app/ui/install_map_window.h"
#include "app/ui/main_form.h"
#include "data/object_tables.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/cursors.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/object_symbols.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/lat_lon_map.h"
#include "tests/support/program_fixture.h"
#include "windows/route_editor.h"

#include "core/command_registry.h"
#include "core/ui/form_registry.h"

#include <QAbstractButton>
#include <QAction>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct RouteOverlayTest : testsupport::ProgramTest {
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(testsupport::CalibrateLatLonMap());
        core::TheMapSession().MapLoaded = core::TheMapSession().ImageLoaded = true;
        data::ClearRouteTable(0);
        for (auto& w : data::WaypointTable) w = data::ClearedWaypoint();
        for (int w = 1; w <= 3; ++w) {
            data::WaypointTable[w].Name = "W" + std::to_string(w);
            data::WaypointTable[w].Lat = testsupport::LatOfImageY(100);
            data::WaypointTable[w].Lon = testsupport::LonOfImageX(100 * w);
        }
        data::RouteTable[1].Wprr[1].WaypointNumber = 1;
        data::RouteTable[1].Wprr[2].WaypointNumber = 2;
        pane->Objects().SetViewport({100, 0, 0, 400, 300});
    }
    void TearDown() override
    {
        data::ClearRouteTable(0);
        for (auto& w : data::WaypointTable) w = data::ClearedWaypoint();
        ProgramTest::TearDown();
    }
    QImage Overlays()
    {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        mapview::MapViewState state;
        pane->Renderer().PaintOverlays(p, state);
        return image;
    }
    static int ColumnInk(const QImage& image, int x)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) n += image.pixel(x, y) != 0xFFFFFFFFu;
        return n;
    }
};

TEST_F(RouteOverlayTest, RoutesAreDrawnThroughTheRenderer)
{
    QAction* shown = form->Item("PlotRoutesonMap1");
    ASSERT_NE(shown, nullptr);
    shown->setCheckable(true);
    shown->setChecked(true);
    const QRgb colour = mapview::ColorFromTColor(data::RouteColor[1]).rgb();
    QImage image = Overlays();
    EXPECT_EQ(image.pixel(150, 100), colour);
    EXPECT_EQ(ColumnInk(image, 150), 2);

    windows::RouteEditor().EditorVisible = true;
    windows::RouteEditor().SelectedRouteNumber = 1;
    EXPECT_EQ(ColumnInk(Overlays(), 150), 3);

    shown->setChecked(false);
    EXPECT_EQ(Overlays().pixel(150, 100), 0xFFFFFFFFu);
}

TEST_F(RouteOverlayTest, AddWpExtendsTheSelectedRoute)
{
    windows::RouteEditor().SelectedRouteNumber = 1;
    windows::RouteEditor().RouteAddMode = true;
    mapview::MapObjectsLayer& objects = pane->Objects();
    objects.CreateWaypointControl(3);
    mapview::HitResult hit;
    hit.Kind = data::MapObjectKind::Waypoint;
    hit.Slot = 3;
    hit.Control = data::WaypointTable[3].Control;
    objects.ObjectMouseDown(hit, Qt::LeftButton, 0, QPoint(300, 100));
    EXPECT_EQ(data::RouteTable[1].Wprr[3].WaypointNumber, 3);
    EXPECT_EQ(data::RouteTable[1].Wprr[3].Name, "W3");
}

// Add Wp ends when the editor goes, closed or hidden with the main window's button: the
// waypoint tool is usable again and a click on a waypoint adds nothing.
TEST_F(RouteOverlayTest, AddWpEndsWhenTheEditorGoes)
{
    const struct {
        const char* how;
        std::function<void(QWidget&)> away;
    } ways[] = {
        {"main window's button", [this](QWidget&) { form->Button("bShowRouteEditor")->click(); }},
        {"closed", [](QWidget& editor) { editor.close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        ASSERT_TRUE(core::RunCommand("Routes1Click"));
        QWidget* editor = core::FindForm("fmRoutes");
        ASSERT_TRUE(editor && editor->isVisible());
        QAbstractButton* add = editor->findChild<QAbstractButton*>("bWpAdd");
        add->click();
        ASSERT_TRUE(windows::RouteEditor().RouteAddMode);
        ASSERT_FALSE(form->Button("bWaypoint")->isEnabled());

        way.away(*editor);
        EXPECT_FALSE(editor->isVisible());
        EXPECT_FALSE(add->isChecked());
        EXPECT_FALSE(windows::RouteEditor().RouteAddMode);
        EXPECT_TRUE(form->Button("bWaypoint")->isEnabled());
        EXPECT_FALSE(form->Button("bShowRouteEditor")->isChecked());
    }
}

// Releasing Add Wp gives back the cursor it replaced (here the cross of the box selection,
// which no click tool mode names); closing the editor lets the tool mode choose.
TEST_F(RouteOverlayTest, ReleasingAddWpGivesBackTheCursorItReplaced)
{
    form->Item("MarkWaypoints1")->trigger();
    ASSERT_EQ(form->Map3Cursor(), mapview::crCross);
    ASSERT_TRUE(core::RunCommand("Routes1Click"));
    QWidget* editor = core::FindForm("fmRoutes");
    ASSERT_TRUE(editor);
    QAbstractButton* add = editor->findChild<QAbstractButton*>("bWpAdd");
    add->click();
    EXPECT_EQ(form->Map3Cursor(), 78);
    add->click();
    EXPECT_EQ(form->Map3Cursor(), mapview::crCross);

    // A tool chosen while Add Wp is down keeps its own cursor when Add Wp goes up.
    add->click();
    form->Button("bEvent")->click();
    add->click();
    EXPECT_EQ(form->Map3Cursor(), app::MapToolCursor(5));

    add->click();
    editor->close();
    EXPECT_EQ(form->Map3Cursor(), app::MapToolCursor(5));
}

}  // namespace
