// The progress window of a long overview image drawing ("fmCrMapView"): the row being
// drawn, and Cancel, which ends the drawing after the current tile and turns into OK.
#pragma once

#include "images/view_tiles.h"
#include "mapview/map_view_image.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace mapview {

class TfmCrMapView : public QDialog, public images::TileProgress, public MapViewImageRunner {
    Q_OBJECT
public:
    explicit TfmCrMapView(QWidget* parent = nullptr);

    // Runs the job modally (MapViewImageRunner); false when cancelled.
    bool Run(const images::MapViewImageJob& job, images::Bitmap& target, double scale) override;
    // Shows the window and starts the job on its first timer tick, without waiting.
    void Start(const images::MapViewImageJob& job, images::Bitmap& target, double scale);
    bool Finished() const;

    // TileProgress
    void ShowRow(int row, int rows) override;
    bool Cancelled() override { return cancel_; }

    void bCloseClick();

    QLabel* Label2 = nullptr;
    QPushButton* bClose = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;  // Escape is the title bar's close: refused until OK

private:
    void Prepare(const images::MapViewImageJob& job, images::Bitmap& target, double scale);
    void Timer1Timer();

    images::MapViewImageJob job_;
    images::Bitmap* target_ = nullptr;
    double scale_ = 1;
    bool cancel_ = false;
    bool finished_ = false;  // drawn: the button closes the window
};

}  // namespace mapview
