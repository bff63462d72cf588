// Four one-question dialogs that other windows fill, show modally and read back: a track
// number, a name, a drawing priority and a POI symbol picture.
#pragma once

#include "core/ui/labelled_controls.h"

#include <QDialog>
#include <QImage>

#include <string>

class QListWidget;

namespace core {

// "Specify Track Number": TrailNumber 1..9; the modal result says OK or Cancel. Hidden,
// not freed, on closing.
class TfmPlotNumber : public QDialog {
    Q_OBJECT
public:
    explicit TfmPlotNumber(QWidget* parent = nullptr);
    TRxSpinEditLabel* TrailNumber;
};

// "Enter Name": cString (at most 10 characters); empty after Cancel, Escape or the close box.
class TfmGetString : public QDialog {
    Q_OBJECT
public:
    explicit TfmGetString(QWidget* parent = nullptr);
    TdpnLEdit* cString;
};

// "Change Priority": cPriority 1..255; NewPriority the choice, 0 after Cancel.
class TfmChangePriority : public QDialog {
    Q_OBJECT
public:
    explicit TfmChangePriority(QWidget* parent = nullptr);
    TRxSpinEditLabel* cPriority;
    int NewPriority = 0;
};

// A symbol picture fitted into 13 x 13: a larger one is scaled keeping its proportions
// and centred; a smaller one keeps its top-left corner. Transparent where nothing is.
QImage FitPoiSymbol(const QImage& picture);

// The folder of the POI symbol pictures: "Dsymbols" beside the program, where they ship.
std::string PoiSymbolFolder();

// "POI Symbol": the pictures "*.bmp" of PoiSymbolFolder() by file name.
// SelectedName is the chosen file name; Cancel leaves it empty.
class TfmPoiSymbol : public QDialog {
    Q_OBJECT
public:
    explicit TfmPoiSymbol(QWidget* parent = nullptr);
    QListWidget* ListView1;
    std::string SelectedName;
    // Empties SelectedName and shows the window modally.
    int exec() override;

private:
    void SelectClick();
};

}  // namespace core
