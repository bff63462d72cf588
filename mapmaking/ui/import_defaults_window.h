// The import defaults window "fmDRGdefaults": datum, grid, zone, hemisphere and user
// projection the image import falls back on; also the options dialog of the vector file
// formats (ShowForVectorFile). Every close stores what it shows in the import defaults,
// which the import at hand takes, and keeps it in the settings for the next run (a failure
// there is shown and the window closes all the same); only the modal result
// (ImportDefaultsOk) tells OK from Cancel.
#pragma once

#include "core/ui/closing_dialog.h"

#include "data/calibration_points.h"

#include <array>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mapmaking {

class TfmDRGdefaults final : public core::ClosingDialog {
    Q_OBJECT
public:
    explicit TfmDRGdefaults(QWidget* parent = nullptr);

    // The options dialog of the shape file (kind 0) and E00 (kind 1) formats; the map's
    // projection parameters are the same afterwards. Answers the modal result.
    int ShowForVectorFile(int kind, const std::string& fileName);
    // "File : " + the file name.
    void SetFileLabel(const std::string& fileName);

    QLabel* FileName = nullptr;
    QLabel* lMapDatum = nullptr;
    QLabel* lDrgProjection = nullptr;
    QLabel* lZone = nullptr;
    QComboBox* cMapDatum = nullptr;
    QComboBox* cDrgProjection = nullptr;
    QLineEdit* cZone = nullptr;
    QComboBox* cHemisphere = nullptr;
    QLineEdit* FalseEasting = nullptr;
    QLineEdit* FalseNorthing = nullptr;
    QCheckBox* cAlwaysAsk = nullptr;
    QPushButton* bOK = nullptr;
    QPushButton* bCancel = nullptr;
    QPushButton* bHelp = nullptr;
    QPushButton* bProjectionSetup = nullptr;

    void FormClose() override;  // FormClose, on every close

public slots:
    void bOKClick();
    void bHelpClick();
    void cDrgProjectionChange();
    void bProjectionSetupClick();

private:
    void FormCreate();
    bool VectorFileUse() const;
    void ReadProjectionSetups();
    bool creating_ = false;
    // The fields of the transverse Mercator and Albers set-up windows once they were shown.
    std::optional<data::CalPanelProjection> tmSetup_, albersSetup_;
    // The loaded map's parameters when the window opened, put back for the vector formats.
    std::array<double, 7> savedProjection_{};
};

}  // namespace mapmaking
