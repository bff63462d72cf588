// The cursor zoom window: the renderer's square under the mouse (white beyond the picture),
// the window fed by mouse moves while its button is down, kept inside the main window.
#include "mapview/ui/zoom_window.h"

#include "app/ui/form_catalogue.h"
#include "core/ui/form_registry.h"
#include "images/map_image_loader.h"
#include "tests/support/program_fixture.h"

#include <QAbstractButton>
#include <QImage>
#include <QMouseEvent>
#include <QCoreApplication>
#include <QPainter>

namespace mapview {
namespace {

class ZoomWindow : public testsupport::DemoMapTest {};

TEST_F(ZoomWindow, SquareIsWhiteBeyondThePictureAndShowsItInside)
{
    const MapViewState state = pane->ViewState();
    ASSERT_EQ(state.view.h, 0);
    ASSERT_EQ(state.view.v, 0);
    // At the window's top-left corner, 10 columns and rows of the square lie outside.
    const QImage corner = pane->Renderer().ZoomSquare(state, QPoint(0, 0));
    ASSERT_EQ(corner.size(), QSize(21, 21));
    for (int i = 0; i < 21; ++i) {
        EXPECT_EQ(corner.pixel(i, 5), qRgb(255, 255, 255)) << i;
        EXPECT_EQ(corner.pixel(5, i), qRgb(255, 255, 255)) << i;
    }
    // Inside, the square is the picture the window shows.
    QImage view(state.view.clientWidth, state.view.clientHeight, QImage::Format_RGB32);
    {
        QPainter painter(&view);
        pane->Renderer().PaintImage(painter, state);
    }
    const QImage inside = pane->Renderer().ZoomSquare(state, QPoint(100, 80));
    for (int y = 0; y < 21; y += 5)
        for (int x = 0; x < 21; x += 5) EXPECT_EQ(inside.pixel(x, y), view.pixel(90 + x, 70 + y)) << x << "," << y;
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

}  // namespace
}  // namespace mapview
