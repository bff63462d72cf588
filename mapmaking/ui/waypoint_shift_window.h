// TfmDshift ("Datum Shift - Sel. Datum to Map Datum"): moves every waypoint shown on the
// map from one datum to another, to repair waypoints read with the wrong datum.
#pragma once

#include <QWidget>

class QRadioButton;

namespace core {
class TDpnComboBox;
}  // namespace core

namespace mapmaking {

class TfmDshift : public QWidget {
public:
    explicit TfmDshift(QWidget* parent = nullptr);  // FormCreate

    core::TDpnComboBox* cDatum = nullptr;
    QRadioButton* Forward = nullptr;  // cDirection item 0
    QRadioButton* Reverse = nullptr;  // cDirection item 1

    // Forward: from the map's datum to the chosen one; Reverse: back.
    void bWpShiftClick();
};

}  // namespace mapmaking
