// "Area Calculation" (fmAreaCalc): while it is open the track drawing fills track 1 as
// polygons and hands their area here, shown in the unit the user picks.
#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace core {
class TDpnComboBox;
class TdpnLEdit;
}  // namespace core

namespace mapview {
class MapPane;
}

namespace windows {

class TfmAreaCalc : public QWidget {
    Q_OBJECT
public:
    explicit TfmAreaCalc(QWidget* parent = nullptr);
    ~TfmAreaCalc() override;
    // The open window, nullptr when none is shown.
    static TfmAreaCalc* Open();

    core::TDpnComboBox* units = nullptr;
    core::TdpnLEdit* Area1 = nullptr;
    QPushButton* bClose = nullptr;
    QPushButton* bHelp = nullptr;
    QPushButton* bClear = nullptr;

    void SetArea(double squareMetres);
    void unitsChange();
    // The area in the unit the list shows.
    void ShowInUnit();
    void bClearClick();


protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;  // Esc closes
    // FormKeyDown: Page Up and Down zoom a step, F2..F12 run the zoom presets.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double area_ = 0.0;
    int unit_ = 0;  // index into AreaUnits
};

// The track drawing's side: the open flag and the area it computes.
void InstallAreaWindow(mapview::MapPane& pane);

}  // namespace windows
