// "Scanning DEM Files" (fmElevScanDems): the modal progress window of the DEM scan, and
// RunDemScan, which shows it and then lists the files that could not be read.
#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include <string>
#include <vector>

class QProgressBar;
class QPushButton;
class QTimer;

namespace core {
class TBoxLabel;
}  // namespace core

namespace elevation {

// The window serves the walk of the DEM folders as its progress too: one window shows the
// folder or file being read, and its Cancel stops the walk and the reading alike.
class TfmElevScanDems final : public QDialog {
    Q_OBJECT
public:
    explicit TfmElevScanDems(QWidget* parent = nullptr);

    core::TBoxLabel* cAction = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* bCancel = nullptr;
    QTimer* Timer1 = nullptr;
    std::vector<std::string> Rejected;
    bool Stopped = false;  // the scan was stopped: nothing of it is listed

    // Shows what is being read and lets pending events run (at most every tenth of a
    // second); false once the user cancelled or the session is ending.
    bool Going(const std::string& shown);

public slots:
    void Timer1Timer();
    void reject() override;  // Cancel, Esc, closing the window

private:
    bool cancelled_ = false;
    QElapsedTimer lastEvents_;
};

// Scans the DEM folders of the settings with the progress window (when elevation data are
// used) and reports rejected files in one message, or that the scan was stopped.
void RunDemScan();

}  // namespace elevation
