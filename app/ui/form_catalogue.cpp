// The catalogue of windows by form name. A subsystem that builds one of the windows
// below replaces its placeholder line by RegisterFormClass<TheClass>("fmName").
#include "app/core/globals.h"
#include "app/ui/form_registry.h"
#include "app/ui/main_form.h"
#include "app/ui/map_scroll_box.h"
#include "gps/ui/gps_fix_window.h"
#include "gps/ui/gps_stop_window.h"
#include "gps/ui/nmea_traffic_window.h"
#include "navigation/ui/moving_map_control_window.h"
#include "navigation/ui/nmea_simulator_window.h"
#include "navigation/ui/track_replay_window.h"
#include "navigation/ui/track_tool_windows.h"

#include <QAction>

#include <QStatusBar>

namespace app {

void RegisterProgramForms()
{
    RegisterFormClass<TfmMainForm>("fmMainForm");

    // Permanent windows of other subsystems, created at start-up.
    RegisterPlaceholderForm("fmMapView", "Overview");
    RegisterPlaceholderForm("fmZoom", "Zoom");
    RegisterPlaceholderForm("fmMapAdv", "Advanced Map Settings");
    RegisterPlaceholderForm("fmDistanceDisplay", "Distance");
    RegisterFormClass<navigation::ui::TfmTrackReplay>("fmTrackReplay");
    RegisterFormClass("fmNMEAout", [] {
        auto* form = new gps::ui::TfmNMEAout;
        // Function keys pressed in the traffic window act as in the main window.
        form->HandleZoomFunctionKey = [](int key) {
            if (fmMainForm) fmMainForm->HandleFunctionKeyEvent(key);
        };
        return static_cast<QWidget*>(form);
    });
    RegisterPlaceholderForm("fmPointControl", "Point Control");
    RegisterPlaceholderForm("fmTrackControl", "Track Control");
    RegisterPlaceholderForm("fmIcons", "Symbols");
    RegisterPlaceholderForm("fmRoutes", "Routes");
    RegisterFormClass("fmGPSstop", [] {
        auto* form = new gps::ui::TfmGPSstop;
        // Placed over the lower left corner of the map area.
        form->MapAreaLeftAndStatusTop = [] {
            if (!fmMainForm) return QPoint();
            return QPoint(fmMainForm->ScrollBox1->mapToGlobal(QPoint(0, 0)).x(),
                          fmMainForm->StatusBar->mapToGlobal(QPoint(0, 0)).y());
        };
        return static_cast<QWidget*>(form);
    });

    // Windows the command-line switches open.
    RegisterFormClass("fmMovingMapControl", [] {
        navigation::ui::TfmMovingMapControl::MainWindowLinks links;
        links.ItemChecked = [](const std::string& item) {
            const QAction* a = fmMainForm ? fmMainForm->Item(item) : nullptr;
            return a && a->isChecked();
        };
        links.SetItemChecked = [](const std::string& item, bool checked) {
            if (QAction* a = fmMainForm ? fmMainForm->Item(item) : nullptr) a->setChecked(checked);
        };
        links.MovingMapStopped = [] {
            const QAction* a = fmMainForm ? fmMainForm->Item("StartCommunication1") : nullptr;
            return !a || a->isEnabled();
        };
        links.NavigationWindow = [] { return FindForm("fmNavControl"); };
        if (DockControls && fmMainForm) links.DockPanel = fmMainForm->RightPanel;
        return static_cast<QWidget*>(new navigation::ui::TfmMovingMapControl(std::move(links)));
    });
    RegisterFormClass<navigation::ui::TfmMMsimulator>("fmMMsimulator");
    RegisterFormClass<navigation::ui::TfmTrackMove>("fmTrackMove");
    RegisterFormClass("fmTrackReverse", [] { return static_cast<QWidget*>(new navigation::ui::TfmTrackReverse(1, 2)); });
    RegisterFormClass<navigation::ui::TfmLegDistance>("fmLegDistance");
    RegisterPlaceholderForm("fmNavControl", "Navigation Control");
    RegisterFormClass<gps::ui::TfmGPSfix>("fmGPSfix");
}

}  // namespace app
