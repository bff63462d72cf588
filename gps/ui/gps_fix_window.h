// The GPS fix window "fmGPSfix" ("GPS Fix Data"): fix quality, satellites, HDOP and DGPS
// details of GGA sentences. It exists only while open and frees itself on closing.
#pragma once

#include <QWidget>

#include <memory>

#include "gps/gps_window_links.h"

namespace Ui {
class fmGPSfix;
}

namespace gps::ui {

class TfmGPSfix final : public QWidget, public gps::FixStatusView {
    Q_OBJECT
public:
    explicit TfmGPSfix(QWidget* parent = nullptr);  // restores its place ("GPS Fix Data")
    ~TfmGPSfix() override;

    void ShowFixStatus(const std::string& quality, int satellites, const std::string& station, int dgpsAge,
                       double hdop) override;

    std::unique_ptr<Ui::fmGPSfix> ui;

protected:
    void closeEvent(QCloseEvent* event) override;  // saves its place
};

}  // namespace gps::ui
