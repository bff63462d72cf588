// The GPS fix window "fmGPSfix" ("GPS Fix Data"): fix quality, satellites, HDOP and DGPS
// details of GGA sentences, and the current position, speed and course. It exists only
// while open and frees itself on closing.
#pragma once

#include <QWidget>

#include <memory>

class QLabel;

#include "gps/gps_window_links.h"

namespace Ui {
class fmGPSfix;
}

namespace gps {

class TfmGPSfix final : public QWidget, public gps::FixStatusView {
    Q_OBJECT
public:
    explicit TfmGPSfix(QWidget* parent = nullptr);  // restores its place ("GPS Fix Data")
    ~TfmGPSfix() override;

    void ShowFixStatus(const std::string& quality, int satellites, const std::string& station, int dgpsAge,
                       double hdop) override;
    void ShowFixPosition(double lat, double lon, double speedKnots, double course) override;

    std::unique_ptr<Ui::fmGPSfix> ui;
    // Read-outs of the current fix, below the form's five.
    QLabel* FixPosition = nullptr;
    QLabel* FixSpeed = nullptr;
    QLabel* FixCourseOverGround = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;  // saves its place
};

}  // namespace gps
