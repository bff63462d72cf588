// The cursor zoom window: a caption-less 67 x 67 square inside the main window showing the
// map around the mouse pointer magnified three times, with a cross-hair; dragged anywhere
// on it, it stays inside its parent (and off a panel it is told to keep clear of).
#pragma once

#include "mapview/ui/cursors.h"
#include "platform/hook.h"
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace mapview {

class TfmZoom : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 67, kPicture = 64;
    explicit TfmZoom(QWidget* parent = nullptr);

    // The window's picture: the square from the renderer, stretched to 64 x 64.
    void ShowSquare(const QImage& square);
    const QImage& ZoomImage() const { return picture_; }
    // A panel of the parent the window must not cover while it shows (the calibration
    // strip, whose fields the user types in); the window moves beside it now and whenever
    // it is shown or dragged. nullptr: none.
    void KeepClearOf(QWidget* panel);
    // Checks or unchecks the main window's "Zoom Window" item as the window shows or hides.
    platform::Hook<void(bool)> OnShown{"TfmZoom.OnShown"};

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void closeEvent(QCloseEvent*) override;

private:
    void SavePosition() const;
    QPoint Inside(QPoint topLeft) const;

    QImage picture_;
    QPoint grab_;
    QPointer<QWidget> clearOf_;
};

// Takes the cursor zoom window off the screen while the whole map is drawn for a printout
// or a saved image, with the busy cursor; at the end it shows again when a map image is
// loaded, else the "Zoom Window" button is raised. zoom: nullptr when it is not shown.
class CursorZoomOff {
public:
    explicit CursorZoomOff(TfmZoom* zoom);
    ~CursorZoomOff();
    CursorZoomOff(const CursorZoomOff&) = delete;
    CursorZoomOff& operator=(const CursorZoomOff&) = delete;

private:
    QPointer<TfmZoom> zoom_;
    Hourglass hourglass_;
};

}  // namespace mapview
