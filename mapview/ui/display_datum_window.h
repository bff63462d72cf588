// The display datum window: the datum positions are shown in, or "Datum of Loaded Map".
// Item i of the list is datum i.
#pragma once

#include <QDialog>

#include <string>

class QListWidget;
class QPushButton;

namespace mapview {

class TfmSelectDatum : public QDialog {
public:
    explicit TfmSelectDatum(QWidget* parent = nullptr);

    // Placed with its top-left corner 3 pixels below the bottom-left of `anchor` (screen).
    void PlaceUnder(QPoint anchorBottomLeft);

    QListWidget* cdatum;
    QPushButton *bOk, *bClose, *bSetMapDatum, *bHelp;
    // The chosen item and its text; -1 when cancelled.
    int ResultIndex = -1;
    std::string ResultText;

    void bOKClick();
};

// Applies a choice of the window: a new display datum is stored in [Maps] "Display Datum",
// the grid clip polygon rebuilt. Answers whether the datum changed.
bool ApplyDisplayDatum(int index, const std::string& name);

}  // namespace mapview
