// The cursor zoom window: the renderer's square under the mouse (white beyond the picture),
// the window fed by mouse moves while its button is down, kept inside the main window.
#include "mapview/ui/zoom_window.h"

#include "app/ui/form_catalogue.h"
#include "core/ui/form_registry.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "images/map_image_loader.h"
#include "mapmaking/ui/calibration_panel.h"
#include "mapmaking/ui/calibration_windows.h"
#include "mapview/map_click_actions.h"
#include "tests/support/program_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QImage>
#include <QMouseEvent>
#include <QCoreApplication>
#include <QPainter>

#include <cmath>
#include <string>

namespace mapview {
namespace {

class ZoomWindow : public testsupport::DemoMapTest {};

// The square around an image pixel worked out from the demo picture itself: its 21 x 21
// pixels at full resolution, white beyond the picture's edges.
QImage SquareFromPicture(const QImage& picture, QPoint at)
{
    QImage square(21, 21, QImage::Format_RGB32);
    for (int j = 0; j < 21; ++j)
        for (int i = 0; i < 21; ++i) {
            const QPoint p = at + QPoint(i - 10, j - 10);
            square.setPixel(i, j, picture.rect().contains(p) ? picture.pixel(p) : qRgb(255, 255, 255));
        }
    return square;
}

// Whatever the zoom and the scroll, the window shows the full-resolution pixels around the
// image pixel under the mouse: reduced at 25 %, 21 image pixels (not 10) at 200 %, the image
// where the square runs past the window's edge and white only past the picture's.
TEST_F(ZoomWindow, ShowsTheFullResolutionPixelsAroundTheImagePixelUnderTheMouse)
{
    const QImage demo = QImage(QString::fromStdString(std::string(TROVIM_SOURCE_DIR) + "/resources/demo/demo.png"))
                            .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(demo.size(), QSize(1200, 900));
    form->resize(900, 700);
    form->Button("bZoomWindow")->setChecked(true);
    auto* zoom = dynamic_cast<TfmZoom*>(core::GetForm("fmZoom"));
    ASSERT_NE(zoom, nullptr);
    zoom->show();
    TfmZoom reference;
    const struct {
        const char* what;
        const char* zoom;
        QPoint scroll;  // map pixels at the window's top-left (clamped by the map)
        QPoint image;   // the image pixel under the mouse
    } cases[] = {
        {"25 %", "25", {0, 0}, {600, 452}},
        {"100 %", "100", {0, 0}, {600, 450}},
        {"200 %", "200", {1000, 700}, {600, 450}},
        {"the window's top-left edge at 100 %", "100", {300, 200}, {303, 204}},
        {"the window's top-left edge at 200 %", "200", {600, 400}, {302, 201}},
        {"the picture's top-left corner", "100", {0, 0}, {3, 4}},
        {"the picture's bottom-right corner", "100", {1200, 900}, {1196, 898}},
        {"the picture's right edge at 25 %", "25", {0, 0}, {1196, 452}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(pane->SelectZoomText(c.zoom));
        pane->ZoomComboChange();
        pane->ScrollMapTo(c.scroll.x(), c.scroll.y());
        const PaneView view = pane->View();
        const double z = core::TheMapSession().ZoomPercent / 100;
        const QPoint at(int(std::lround(c.image.x() * z)) - view.h, int(std::lround(c.image.y() * z)) - view.v);
        ASSERT_TRUE(QRect(0, 0, view.clientWidth, view.clientHeight).contains(at)) << at.x() << "," << at.y();
        const QImage expected = SquareFromPicture(demo, c.image);
        EXPECT_EQ(pane->Renderer().ZoomSquare(pane->ViewState(), c.image), expected);
        pane->MouseMove(Qt::NoButton, Qt::NoModifier, at);
        reference.ShowSquare(expected);
        EXPECT_EQ(zoom->ZoomImage(), reference.ZoomImage());
    }
    zoom->hide();
    core::FreeAllForms();
}

TEST_F(ZoomWindow, FollowsTheMouseWhileShownAndStaysInside)
{
    QAbstractButton* button = form->Button("bZoomWindow");
    ASSERT_NE(button, nullptr);
    button->setChecked(true);
    auto* zoom = dynamic_cast<TfmZoom*>(core::GetForm("fmZoom"));
    ASSERT_NE(zoom, nullptr);
    zoom->show();
    pane->MouseMove(Qt::NoButton, Qt::NoModifier, QPoint(0, 0));
    // The magnified corner: white where the square left the picture, the cross-hair inverted.
    EXPECT_EQ(zoom->ZoomImage().pixel(2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(zoom->ZoomImage().pixel(31, 2), qRgb(0, 0, 0));
    const QImage before = zoom->ZoomImage();
    pane->MouseMove(Qt::NoButton, Qt::NoModifier, QPoint(300, 200));
    EXPECT_NE(zoom->ZoomImage(), before);

    // Dragged far beyond the main window's edge, it stops at the edge.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), zoom->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(zoom, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(5000, 5000), zoom->mapToGlobal(QPointF(5000, 5000)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(zoom, &move);
    EXPECT_EQ(zoom->pos(), QPoint(form->width() - TfmZoom::kSide, form->height() - TfmZoom::kSide));
    zoom->hide();
    core::FreeAllForms();
}

// The zoom window keeps following the mouse while an object is pressed and dragged, and
// follows a calibration point nudged by Shift+arrow, as a plain move over the same pixel
// shows it.
TEST_F(ZoomWindow, FollowsAnObjectDragAndANudgedCalibrationPoint)
{
    form->resize(900, 700);
    form->Button("bZoomWindow")->setChecked(true);
    auto* zoom = dynamic_cast<TfmZoom*>(core::GetForm("fmZoom"));
    ASSERT_NE(zoom, nullptr);
    zoom->show();
    const auto shownAt = [&](QPoint at) {
        pane->MouseMove(Qt::NoButton, Qt::NoModifier, at);
        return zoom->ZoomImage();
    };

    // A waypoint made at A, then dragged with Shift to B.
    const QPoint a(300, 250), b(520, 180);
    core::TheMapSession().MapToolMode = kToolWaypoint;
    pane->MouseDown(Qt::LeftButton, Qt::NoModifier, a);
    pane->MouseUp(Qt::LeftButton, Qt::NoModifier, a);
    core::TheMapSession().MapToolMode = kToolNone;
    const QImage atB = shownAt(b);
    ASSERT_NE(shownAt(a), atB);
    pane->MouseDown(Qt::LeftButton, Qt::ShiftModifier, a);
    pane->MouseMove(Qt::LeftButton, Qt::ShiftModifier, a + QPoint(5, 0));
    pane->MouseMove(Qt::LeftButton, Qt::ShiftModifier, b);
    EXPECT_EQ(zoom->ZoomImage(), atB);
    pane->MouseUp(Qt::LeftButton, Qt::ShiftModifier, b);

    // Point 1 of the calibration panel, nudged right: the read-out and the zoom window go
    // with it.
    ASSERT_TRUE(core::RunCommand("CheckCalibration1Click"));
    mapmaking::TfmCalpanel* panel = mapmaking::CalibrationPanel();
    ASSERT_NE(panel, nullptr);
    panel->caltabs1->setCurrentIndex(1);
    qobject_cast<QLineEdit*>(panel->Control("x1"))->setText("300");
    qobject_cast<QLineEdit*>(panel->Control("y1"))->setText("200");
    const PaneView view = pane->View();
    const QImage atPoint = shownAt(QPoint(301 - view.h, 200 - view.v));
    shownAt(QPoint(600, 400));
    ASSERT_NE(zoom->ZoomImage(), atPoint);
    EXPECT_TRUE(pane->FormKeyDown(Qt::Key_Right, Qt::ShiftModifier));
    EXPECT_EQ(qobject_cast<QLineEdit*>(panel->Control("x1"))->text(), "301");
    EXPECT_EQ(form->findChild<QLabel*>("LatDegPanel")->text(), "  301 : 200");
    EXPECT_EQ(zoom->ZoomImage(), atPoint);
    panel->bCalibrateCancel->click();
    zoom->hide();
    core::FreeAllForms();
}

class ZoomWindowWithoutMap : public testsupport::ProgramTest {};

// A calibration cancelled with no map before it leaves its image in view without a map:
// while the read-out follows the mouse in pane pixels, the zoom window shows the picture
// under the mouse.
TEST_F(ZoomWindowWithoutMap, FollowsTheMouseOverTheImageOfACancelledCalibration)
{
    ASSERT_FALSE(core::TheMapSession().MapLoaded);
    form->resize(900, 700);
    QImage picture(600, 400, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QPainter(&picture).fillRect(300, 0, 300, 400, Qt::blue);
    const std::string image = dir.filePath("halves.png").toStdString();
    ASSERT_TRUE(picture.save(QString::fromStdString(image)));
    dialogs.AcceptFile(image);
    ASSERT_TRUE(core::RunCommand("LoadBitmap1Click"));
    ASSERT_NE(mapmaking::CalibrationPanel(), nullptr);
    mapmaking::CalibrationPanel()->bCalibrateCancel->click();
    ASSERT_FALSE(core::TheMapSession().MapLoaded);

    form->Button("bZoomWindow")->setChecked(true);
    auto* zoom = dynamic_cast<TfmZoom*>(core::GetForm("fmZoom"));
    ASSERT_NE(zoom, nullptr);
    zoom->show();
    const PaneView view = pane->View();
    const double scale = core::TheMapSession().ZoomPercent / 100;
    for (const auto& [imageX, colour] : {std::pair{150, QColor(Qt::red)}, {450, QColor(Qt::blue)}, {100, QColor(Qt::red)}}) {
        const QPoint at(int(imageX * scale) - view.h, int(200 * scale) - view.v);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), form->Map3->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form->Map3, &move);
        EXPECT_EQ(form->findChild<QLabel*>("LatDegPanel")->text(),
                  QString("  %1 : %2").arg(at.x() + view.h).arg(at.y() + view.v));
        EXPECT_EQ(QColor(zoom->ZoomImage().pixel(10, 10)), colour) << imageX;
    }
    zoom->hide();
    core::FreeAllForms();
}

}  // namespace
}  // namespace mapview
