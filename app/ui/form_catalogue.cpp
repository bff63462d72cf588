// The catalogue of windows by form name. A subsystem that builds one of the windows
// below replaces its placeholder line by RegisterFormClass<TheClass>("fmName").
#include "app/ui/form_registry.h"
#include "app/ui/main_form.h"
#include "app/ui/map_scroll_box.h"
#include "gps/ui/garmin_symbol_set_window.h"
#include "gps/ui/gps_fix_window.h"
#include "gps/ui/gps_stop_window.h"
#include "gps/ui/nmea_traffic_window.h"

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
    RegisterPlaceholderForm("fmTrackReplay", "Track Replay");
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
    RegisterPlaceholderForm("fmMovingMapControl", "Moving Map Control");
    RegisterPlaceholderForm("fmNavControl", "Navigation Control");
    RegisterFormClass<gps::ui::TfmGPSfix>("fmGPSfix");
    RegisterFormClass<gps::ui::TfmGarminSymbolCreate>("fmGarminSymbolCreate");
}

}  // namespace app
