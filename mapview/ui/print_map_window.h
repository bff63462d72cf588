// The Print Map window ("fmPrintDRG"): the map print settings, kept in the settings file,
// the printer set-up, and the print run. Esc while printing asks the run to stop.
#pragma once

#include "mapview/map_print_layout.h"

#include "core/ui/closing_dialog.h"

#include <QPrinter>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QPushButton;
class QSpinBox;

namespace mapview {

class TfmPrintSel;

class TfmPrintDRG : public core::ClosingDialog {
    Q_OBJECT
public:
    explicit TfmPrintDRG(QWidget* parent = nullptr);

    // The radio items of " Print Map " in their order, and their modes.
    static constexpr MapPrintMode kItemModes[6] = {MapPrintMode::WindowFit,   MapPrintMode::WindowScale,
                                                   MapPrintMode::SelectedFit, MapPrintMode::SelectedScale,
                                                   MapPrintMode::MapFit,      MapPrintMode::MapScale};
    MapPrintMode Mode() const;
    void SelectMode(MapPrintMode mode);

    void rgPage4Click();
    void bSelectClick();
    void bPrintClick();
    void bPrintSetupClick();
    QPrinter& Printer() { return printer_; }

    QGroupBox* rgPage4 = nullptr;
    QButtonGroup* page4Items = nullptr;
    QComboBox* scale = nullptr;
    QCheckBox* NoImage = nullptr;
    QButtonGroup* rgOrientation = nullptr;
    QButtonGroup* rgObjectColor = nullptr;
    QDoubleSpinBox *spRouteLineWidth = nullptr, *spTrackLineWidth = nullptr, *cGridLabelHeight = nullptr,
                   *cObjectScale = nullptr;
    QSpinBox *sPagesWide = nullptr, *sPagesDeep = nullptr;
    QPushButton *bSelect = nullptr, *bPrint = nullptr, *bPrintSetup = nullptr, *bHelp = nullptr, *bCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void FormClose() override;  // stores the settings
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();

    QPrinter printer_;
    TfmPrintSel* selection_ = nullptr;  // made on first use, released with this window
    int rememberedWide_ = 1, rememberedDeep_ = 1;
    bool printing_ = false;
};

}  // namespace mapview
