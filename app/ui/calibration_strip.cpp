// The calibration strip of the main window.
#include "app/ui/calibration_strip.h"

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
#include <QMenuBar>
#include <QToolBar>

#include <memory>
#include <vector>

#include "core/command_registry.h"
#include "core/ui/form_registry.h"
#include "app/ui/main_form.h"
#include "core/menu_tables.h"
#include "mapmaking/calibration_mode.h"
#include "mapmaking/ui/calibration_frame.h"
#include "mapview/ui/zoom_window.h"

namespace app {

namespace {

constexpr const char* kFileButtons[] = {"MapFileButton", "EventFileButton", "WptFileButton", "TrackFileButton",
                                        "RouteFileButton"};
constexpr int kMenusGivenUp = 16;

class MainFormCalibrationStrip final : public mapmaking::CalibrationFrame {
public:
    explicit MainFormCalibrationStrip(TfmMainForm& form) : form_(form) {}
    ~MainFormCalibrationStrip() override { delete strip_; }

    void ShowCalibrationStrip(QWidget& content, int width) override
    {
        // The map's tools end: the drag lock and the click tools go up with their menu
        // items, and the track control, whose button the strip hides, leaves the screen.
        if (QAbstractButton* drag = form_.Button("bDragMap")) drag->setChecked(false);
        if (QWidget* trackControl = core::FindForm("fmTrackControl")) trackControl->hide();
        core::RunCommand("ResetToolModes");
        SetFileButtons(false);
        hiddenBars_.clear();
        for (QToolBar* bar : form_.findChildren<QToolBar*>())
            if (bar->isVisible()) {
                bar->hide();
                hiddenBars_.push_back(bar);
            }
        SetMenus(false);
        if (!strip_) {
            strip_ = new QWidget;
            strip_->setObjectName("CalibratePanel");
            strip_->setLayout(new QVBoxLayout);
            strip_->layout()->setContentsMargins(0, 0, 0, 0);
            if (auto* row = qobject_cast<QBoxLayout*>(form_.centralWidget()->layout())) row->insertWidget(0, strip_);
        }
        strip_->setFixedWidth(width);
        strip_->layout()->addWidget(&content);
        content.show();
        strip_->show();
        // The cursor zoom window stays off the panel's fields.
        form_.centralWidget()->layout()->activate();
        if (auto* zoom = dynamic_cast<mapview::TfmZoom*>(core::FindForm("fmZoom"))) zoom->KeepClearOf(strip_);
    }

    void HideCalibrationStrip() override
    {
        if (strip_) strip_->hide();
        for (QToolBar* bar : hiddenBars_) bar->show();
        hiddenBars_.clear();
        SetMenus(true);
        SetFileButtons(true);
    }

    void PressToolButton(const char* name) override
    {
        QAbstractButton* b = form_.Button(name);
        if (b && !(b->isCheckable() && b->isChecked())) b->click();
    }

private:
    void SetFileButtons(bool on)
    {
        for (const char* name : kFileButtons)
            if (QAbstractButton* b = form_.Button(name)) b->setEnabled(on);
    }
    // The first 16 menus of the menu bar, and the items the panel disables; menus that
    // were off before stay off.
    void SetMenus(bool on)
    {
        const QList<QAction*> menus = form_.menuBar()->actions();
        if (!on) {
            givenUp_.clear();
            for (int i = 0; i < menus.size() && i < kMenusGivenUp; ++i)
                if (menus[i]->isEnabled()) {
                    menus[i]->setEnabled(false);
                    givenUp_.push_back(menus[i]);
                }
        } else {
            for (QAction* menu : givenUp_) menu->setEnabled(true);
            givenUp_.clear();
        }
        form_.ApplyStates(core::CalibrationPanelStates(!on));
    }

    TfmMainForm& form_;
    QWidget* strip_ = nullptr;
    std::vector<QToolBar*> hiddenBars_;
    std::vector<QAction*> givenUp_;
};

// No reset: set by each start-up to what it makes for the main window
std::unique_ptr<MainFormCalibrationStrip> installed;

}  // namespace

void InstallCalibrationStrip(TfmMainForm& form)
{
    installed = std::make_unique<MainFormCalibrationStrip>(form);
    mapmaking::InstallCalibrationFrame(installed.get());
}

void UninstallCalibrationStrip()
{
    if (!installed) return;
    mapmaking::InstallCalibrationFrame(nullptr);
    installed.reset();
}

}  // namespace app
