// TfmEditPosition ("Edit Position"): the one window in which a position is typed, in
// degrees and minutes or as a reference of the display grid (PositionFormat), on a datum
// of the user's choice. The property windows edit their object's position with it
// (EditPosition, modal); the main window uses it as the "Find Maps at Position" tool.
#pragma once

#include "platform/hook.h"
#include "core/unknown_values.h"
#include "core/ui/closing_dialog.h"

#include <functional>

#include <QDialog>

#include <string>

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace core {
class TDpnComboBox;
class TdpnLEdit;
}  // namespace core

namespace geodesy {

class TfmEditPosition : public core::ClosingDialog {
public:
    explicit TfmEditPosition(QWidget* parent = nullptr);  // FormCreate

    // Modal edit of a position in SourceDatumIndex; lat core::NoPosition is "no position yet". On
    // Save lat and lon hold the typed position in SourceDatumIndex; on Cancel they keep
    // exactly what was passed in and wasCancelled is set (never cleared).
    void EditPosition(double& lat, double& lon, bool& wasCancelled);
    // Shows the window as the stay-on-top "Find Maps at Position" tool.
    void ShowFindMapsAtPosition(double lat, double lon);
    // The Find Map window for the typed position (SourceDatumIndex); installed by the
    // main window, which owns that window.
    platform::Hook<void(double lat, double lon)> FindMapsAtPosition{"TfmEditPosition.FindMapsAtPosition"};
    // "Plot" of the typed position (SourceDatumIndex); installed likewise.
    platform::Hook<void(double lat, double lon)> PlotPosition{"TfmEditPosition.PlotPosition"};

    int WindowDatum = 118;
    bool Cancelled = true;
    bool Busy = false;  // while Plot or Find Map works
    double SavedLatitude = core::NoPosition, SavedLongitude = core::NoPosition;

    core::TdpnLEdit *LatDeg = nullptr, *LatMin = nullptr, *LongDeg = nullptr, *LongMin = nullptr;
    core::TDpnComboBox *LatNS = nullptr, *LongEW = nullptr, *utmns = nullptr, *cDatum = nullptr;
    core::TdpnLEdit *zone = nullptr, *easting = nullptr, *northing = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QRadioButton *DegreesItem = nullptr, *GridItem = nullptr;  // rgFormat items 0 and 1
    QPushButton *bSave = nullptr, *bCancel = nullptr, *bHelp = nullptr, *bMapDatum = nullptr;
    QPushButton *bFindMap = nullptr, *bPlotPosition = nullptr;

    void rgFormatClick();
    void cDatumChange();
    void bMapDatumClick();
    void bSaveClick();
    void bCancelClick();
    void bPlotPositionClick();
    void bFindMapClick();

    // All the fields of the chosen format are filled.
    bool EditPositionFieldsComplete() const;
    // The typed position in SourceDatumIndex; false when a number or grid reference cannot
    // be read (outputs untouched).
    bool ReadPositionFields(double& lat, double& lon) const;
    // A position in WindowDatum into the fields.
    void ShowPositionFields(double lat, double lon);
    void SetupGridFields();

protected:
    void showEvent(QShowEvent* event) override;  // FormShow
    void FormClose() override;                   // the place is kept

private:
    bool gridMode() const;
    void SetWindowDatumFromText(const std::string& text);
    // The typed position, or the message that the fields are not complete.
    bool ReadCompleteFields(double& lat, double& lon) const;
    // Plot or Find Map once at a time, under the hourglass.
    void RunBusy(const platform::Hook<void(double, double)>& action, QPushButton* button, double lat, double lon);
    double resultLat_ = core::NoPosition, resultLon_ = core::NoPosition;  // what Save read
};

}  // namespace geodesy
