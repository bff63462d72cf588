// TfmCalpanel: the data-entry window of calibration mode. Its content panel lives in the
// main window's calibration strip while the mode lasts; its controls edit the mode's
// CalPanelModel (by control name, case-insensitive: "x3", "latdeg3", "xMapDatumCombo").
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace core {
class TDpnComboBox;
class TdpnLEdit;
}  // namespace core

namespace mapmaking {

class TfmWpSelect;

class TfmCalpanel : public QWidget {
public:
    // FormCreate. The mode, not the window, ends CalPanelActive: a released panel may be
    // deleted after the next calibration began.
    explicit TfmCalpanel(QWidget* parent = nullptr);

    QWidget* CalibratePanel1 = nullptr;  // the content moved into the strip
    QTabWidget* caltabs1 = nullptr;
    core::TdpnLEdit* xMapName = nullptr;
    core::TDpnComboBox* xMapDatumCombo = nullptr;
    core::TDpnComboBox* xcbMapProjection = nullptr;
    QPushButton* bProjOptions = nullptr;
    QPushButton* bShift = nullptr;
    QPushButton* bCalibrateOK = nullptr;
    QPushButton* bCalibrateCancel = nullptr;

    // The control of that name (any letter case); nullptr when none.
    QWidget* Control(const QString& name) const;
    // Every control shows the model and the grid state again.
    void ShowModel();
    // The content goes back into this window (the strip is being closed).
    void TakeBackContent();

    // Scrolls the map so that point n's pixel is in the middle of the map area.
    void CentreMapOnCalPoint(int n);
    void caltabs1Change(int index);
    void xcbMapProjectionChange();
    void bProjOptionsClick();
    void xMapDatumComboChange();
    void bCnrMarkersClick();
    void bAdvancedClick();
    void bShiftClick();
    void bHelpClick();
    void bWp1Click();  // every point's "Wp" button

private:
    QWidget* BuildSetupPage();
    QWidget* BuildPointPage(int n);
    void Bind();

    bool moreThanNinePoints_ = false;
    bool ninePointNoticePending_ = true;
    bool chartCalNoticePending_ = true;
    bool showing_ = false;
    TfmWpSelect* picker_ =
        nullptr;  // kept while the panel lives, with its list  // ShowModel is writing into the controls
};

}  // namespace mapmaking
