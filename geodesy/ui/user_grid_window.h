// TfmPjUser ("User Grid Setup"): the five parameters of the user's own transverse
// Mercator grid, with the standard grids as presets; written to the user grid settings
// when the window closes.
#pragma once

#include <QDialog>

class QComboBox;

namespace geodesy {

class TfmPjUser : public QDialog {
public:
    explicit TfmPjUser(QWidget* parent = nullptr);  // FormCreate

    QComboBox* cSelectGrid = nullptr;
    void cSelectGridChange();

protected:
    void done(int result) override;  // FormClose: every close writes the settings

private:
    void ShowAngle(const char* stem, const char* kind, double value);
    void SetText(const char* name, const QString& text);
};

}  // namespace geodesy
