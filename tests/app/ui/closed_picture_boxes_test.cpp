// The closed colour and picture boxes of the windows show the chosen colour or picture,
// as the open list does: read from the pixels of the box as it is drawn.
#include "app/ui/config_form.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/ui/color_combo.h"
#include "core/ui/form_registry.h"
#include "core/ui/labelled_controls.h"
#include "data/object_tables.h"
#include "mapview/ui/map_objects_layer.h"
#include "tests/support/program_fixture.h"
#include "windows/ui/waypoint_properties_window.h"

#include "ui_fmConfig.h"

#include <QAction>
#include <QImage>
#include <gtest/gtest.h>

#include <fstream>

namespace {

// Pixels of the picture that are opaque and not white: what of it can be told from the field.
std::vector<QPoint> InkOf(const QImage& picture)
{
    std::vector<QPoint> ink;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qAlpha(p) == 255 && (p & 0xFFFFFF) != 0xFFFFFF) ink.emplace_back(x, y);
        }
    return ink;
}

// Whether the picture's ink shows at some place of the drawn box, pixel for pixel.
bool ShowsPicture(const QImage& box, const QImage& picture)
{
    const std::vector<QPoint> ink = InkOf(picture);
    for (int top = 0; top + picture.height() <= box.height(); ++top)
        for (int left = 0; left + picture.width() <= box.width(); ++left) {
            bool all = true;
            for (const QPoint& p : ink)
                if ((box.pixel(left + p.x(), top + p.y()) | 0xFF000000u) != (picture.pixel(p) | 0xFF000000u)) {
                    all = false;
                    break;
                }
            if (all) return true;
        }
    return false;
}

struct ClosedPictureBoxes : testsupport::DemoMapTest {};

// Track Replay's colour box lists colours without names: closed, it shows the chosen
// colour's swatch, and another choice another swatch.
TEST_F(ClosedPictureBoxes, TrackReplayColourBoxShowsTheChosenColour)
{
    form->Item("TrackReplayControl1")->trigger();
    QWidget* replay = core::FindForm("fmTrackReplay");
    ASSERT_NE(replay, nullptr);
    auto* box = replay->findChild<core::TFnpComboColor*>("ReplayColor");
    ASSERT_NE(box, nullptr);
    for (const std::int32_t colour : {0x0000FF, 0xFF0000, 0x008000}) {
        box->setCurrentIndex(box->findData(colour));
        ASSERT_EQ(box->GetSelectedColor(), colour);
        const QImage shown = box->grab().toImage();
        const QRgb swatch = core::ColorFromTColor(colour).rgb();
        int pixels = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) pixels += shown.pixel(x, y) == swatch;
        // The swatch is 16 pixels wide less its outline, as high as the field.
        EXPECT_GE(pixels, 14 * 8) << std::hex << colour;
    }
    replay->close();
}

// Waypoint Properties from the map's popup menu: the closed symbol box shows the chosen
// symbol's picture before its name.
TEST_F(ClosedPictureBoxes, WaypointSymbolBoxShowsTheChosenPicture)
{
    int slot = 1;
    while (slot <= data::WaypointSlots && !data::WaypointTable[slot].Control) ++slot;
    ASSERT_LE(slot, data::WaypointSlots) << "the demo map shows no waypoint";
    mapview::HitResult hit;
    hit.Kind = data::MapObjectKind::Waypoint;
    hit.Control = data::WaypointTable[slot].Control;
    hit.Slot = slot;
    pane->Objects().SetPopupObject(hit);
    int checked = 0;
    OnNext<windows::TfmWpProperties>([&](windows::TfmWpProperties& properties) {
        auto* box = properties.findChild<core::TImageComboBoxLabel*>("WpSymbol");
        ASSERT_NE(box, nullptr);
        ASSERT_GT(box->ImageList().size(), 2);
        // Each of three symbols with a picture of some ink, chosen in turn.
        for (int index = 0; index < box->count() && checked < 3; ++index) {
            const QImage picture = box->ImageList().at(index).toImage();
            if (InkOf(picture).size() < 10) continue;
            box->setCurrentIndex(index);
            EXPECT_TRUE(ShowsPicture(box->grab().toImage(), picture)) << box->itemText(index).toStdString();
            ++checked;
        }
        properties.reject();
    });
    ASSERT_TRUE(core::RunCommand("Properties1Click"));
    EXPECT_EQ(checked, 3);
}

int CountPixels(const QImage& image, const QColor& colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour.rgb();
    return n;
}

// The pictures of the configuration window's pointer box, as the test below sets them up.
void CheckPointerBox(app::TfmConfig& config)
{
    core::TImageComboBoxLabel* box = config.ui->mmPointer;
    ASSERT_EQ(box->count(), 11);
    ASSERT_EQ(box->ImageList().size(), 11);
    auto picture = [box](const char* name) { return box->ImageList().value(box->findText(name)).toImage(); };
    const QImage arrow = picture("Arrow 1"), crossHair = picture("Cross Hair"), square = picture("User 1");
    EXPECT_FALSE(arrow == crossHair);
    EXPECT_TRUE(picture("User 2") == arrow);
    // The square fills its picture but for a margin; the arrows and the cross hair do not.
    const QColor pointerColour = core::ColorFromTColor(core::TheSettings().PointerColor);
    EXPECT_GE(CountPixels(square, pointerColour), 12 * 12);
    for (const QImage& other : {arrow, crossHair}) {
        EXPECT_GE(CountPixels(other, pointerColour), 4);
        EXPECT_LT(CountPixels(other, pointerColour), 12 * 12 / 2);
    }
    for (const char* name : {"Arrow 1", "Cross Hair", "User 1"}) {
        box->setCurrentIndex(box->findText(name));
        EXPECT_TRUE(ShowsPicture(box->grab().toImage(), picture(name))) << name;
    }
    // Picking blue repaints the pointers blue.
    const int blue = config.ui->mmPColor->findData(0xFF0000);
    ASSERT_GE(blue, 0);
    config.ui->mmPColor->setCurrentIndex(blue);
    emit config.ui->mmPColor->activated(blue);
    EXPECT_EQ(CountPixels(picture("Cross Hair"), pointerColour), 0);
    EXPECT_EQ(CountPixels(picture("Cross Hair"), QColor(0, 0, 255)), CountPixels(crossHair, pointerColour));
    EXPECT_TRUE(ShowsPicture(box->grab().toImage(), picture("User 1")));
}

// The configuration window from the File menu: the pointer box has a picture of each
// pointer kind in the pointer colour (a user pointer drawn from its file), the closed box
// shows the chosen kind's picture, and another pointer colour repaints the pictures.
TEST_F(ClosedPictureBoxes, PointerBoxShowsThePointerPictures)
{
    // User pointer 1 is a square behind the position; user pointer 2 has no file, so the
    // map draws "Arrow 1".
    std::ofstream(core::TheProgramFiles().ProgramFolder + "/userPointer1.dat", std::ios::binary)
        << "0,0\r\n10,0\r\n10,10\r\n0,10\r\n";
    bool ran = false;
    OnNext<app::TfmConfig>([&](app::TfmConfig& config) {
        ran = true;
        CheckPointerBox(config);
        config.reject();
    });
    ASSERT_TRUE(core::RunCommand("Configuration1Click"));
    EXPECT_TRUE(ran);
}

}  // namespace
