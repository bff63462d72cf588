// The projection set-up windows (fmPjLambert, fmPjTmercator ... fmPjSom): one window
// class laid out from a table by projection key. Their edits are the calibration panel
// model's projection fields, read back when the calibration is applied.
#pragma once

#include <QDialog>

#include <string>

class QComboBox;

namespace mapmaking {

class TfmProjectionSetup : public QDialog {
public:
    // The window of a projection key ("Trans", "Lambe" ...); FormCreate shows the model's
    // parameters with the window's defaults where they are blank.
    TfmProjectionSetup(const std::string& key, QWidget* parent = nullptr);

    // Transverse Mercator: the grid presets ("German Grid Zone 3" ...); nullptr elsewhere.
    QComboBox* cSelectGrid = nullptr;
    void cSelectGridChange();

private:
    void ShowParams();  // the controls show the model
};

// The form name of a projection key's window ("fmPjTmercator"); empty for none.
std::string ProjectionSetupFormName(const std::string& key);
// Shows the key's window modally, in the middle of the screen; nothing for a key without one.
void ShowProjectionSetupWindow(const std::string& key, QWidget* parent);

}  // namespace mapmaking
