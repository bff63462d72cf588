// "Elevation Configuration" (fmElevConfig): the elevation switches, lookup options, 3D map
// parameters and the folder and switch of each DEM data set. Saving writes the settings,
// applies them and scans the DEM folders again.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class fmElevConfig;
}

namespace elevation {

class TfmElevConfig final : public QDialog {
    Q_OBJECT
public:
    explicit TfmElevConfig(QWidget* parent = nullptr);
    ~TfmElevConfig() override;

    std::unique_ptr<Ui::fmElevConfig> ui;

public slots:
    void FormCreate();
    void bSaveClick();
    void bHelpClick();
};

}  // namespace elevation
