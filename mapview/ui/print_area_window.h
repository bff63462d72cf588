// The print area selection window ("fmPrintSel"): a thumbnail of the whole map on which
// the user drags the rectangle to print; the rectangle is kept in image pixels for the
// rest of the session.
#pragma once

#include <QDialog>
#include <QImage>

class QPushButton;

namespace mapview {

class TfmPrintSel : public QDialog {
    Q_OBJECT
public:
    explicit TfmPrintSel(QWidget* parent = nullptr);

    // Image pixels per thumbnail pixel, across and down.
    double ScaleX() const { return sx_; }
    double ScaleY() const { return sy_; }
    void PaintBox1MouseDown(QPoint at);
    void PaintBox1MouseMove(QPoint at);
    void PaintBox1MouseUp(QPoint at);
    // The selection on the thumbnail.
    QRect Band() const { return QRect(first_, last_).normalized(); }

    QWidget* PaintBox1 = nullptr;
    QPushButton* bClose = nullptr;
    QImage Thumbnail;

protected:
    void showEvent(QShowEvent* event) override;

private:
    double sx_ = 1, sy_ = 1;
    QPoint first_, last_;
    bool dragging_ = false;
};

}  // namespace mapview
