// "Scanning DEM Files" (fmElevScanDems): the modal progress window of the DEM scan, and
// RunDemScan, which shows it and then lists the files that could not be read.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QProgressBar;
class QTimer;

namespace core {
class TBoxLabel;
}  // namespace core

namespace elevation {

class TfmElevScanDems final : public QDialog {
    Q_OBJECT
public:
    explicit TfmElevScanDems(QWidget* parent = nullptr);

    core::TBoxLabel* cAction = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTimer* Timer1 = nullptr;
    std::vector<std::string> Rejected;

public slots:
    void Timer1Timer();
};

// Scans the DEM folders of the settings with the progress window (when elevation data are
// used) and reports rejected files in one message.
void RunDemScan();

}  // namespace elevation
