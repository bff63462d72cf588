// The grid settings window (form fmGridConfig.ui): the lat/lon grid and the other grid of the loaded map, each
// change shown on the map at once; each tab's Save writes the map file, Default stores the
// settings for maps without a grid.
#pragma once

#include <QDialog>

#include <memory>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace core {
class TFnpComboColor;
}  // namespace core
namespace Ui {
class fmGridConfig;
}

namespace mapview {

// Repaints the grid and object layers of the main map.
void RepaintMapOverlay();

class TfmGridConfig : public QDialog {
    Q_OBJECT
public:
    explicit TfmGridConfig(QWidget* parent = nullptr);
    ~TfmGridConfig() override;

    QCheckBox *cLLgridOn, *cLLautoScale, *cGRgridOn, *cGRAutoScale, *cClip2neatLine;
    QComboBox *cLLGridSpacing, *cLLlabelSpacing, *cGRgridSpacing, *cGRlabelSpacing;
    core::TFnpComboColor *cLLdegLineColor, *cLLminLineColor, *cLLsecLineColor, *cLLlabelFGcolor, *cLLlabelBGcolor;
    core::TFnpComboColor *cKMlinecolor, *cMlinecolor, *cGRlabelFGcolor, *cGRlabelBGcolor;
    QSpinBox *cLLFontSize, *cGRfontsize;
    QButtonGroup *cLLlabelShow, *cGRlabelShow, *cFormat;
    QPushButton *BitBtn1, *BitBtn2, *bDefault, *bHelp, *bClose;

    // The Save caption of a tab is red while its set-up differs from the map file.
    bool LatLonUnsaved() const;
    bool OtherUnsaved() const;

    void BitBtn1Click();
    void BitBtn2Click();
    void bDefaultClick();

private:
    void FormCreate();
    // overview: the change also redraws the overview window's symbols.
    void Changed(QPushButton* save, bool overview = false);
    void SetUnsaved(QPushButton* save, bool unsaved);
    bool SaveMapFile();
    void cClip2neatLineClick();

    std::unique_ptr<Ui::fmGridConfig> ui_;
    bool creating_ = true;
};

}  // namespace mapview
