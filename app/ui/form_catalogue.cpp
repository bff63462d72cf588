// The catalogue of windows by form name. A subsystem that builds one of the windows
// below replaces its placeholder line by RegisterFormClass<TheClass>("fmName").
#include "core/startup_services.h"
#include "core/ui/small_dialogs.h"
#include "app/ui/config_form.h"
#include "app/ui/form_registry.h"
#include "app/ui/info_views.h"
#include "app/ui/main_form.h"
#include "mapview/ui/grid_config_window.h"
#include "mapview/ui/map_scroll_box.h"
#include "mapview/ui/overview_window.h"
#include "mapview/ui/zoom_window.h"
#include "gps/ui/gps_fix_window.h"
#include "gps/ui/gps_stop_window.h"
#include "gps/ui/nmea_traffic_window.h"
#include "mapmaking/ui/chart_import_windows.h"
#include "mapmaking/ui/image_import_window.h"
#include "mapmaking/ui/import_defaults_window.h"
#include "mapmaking/ui/import_window_host.h"
#include "mapmaking/ui/map_image_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QStatusBar>

namespace app {

void RegisterProgramForms()
{
    RegisterFormClass<TfmMainForm>("fmMainForm");

    // Map import windows; the importers open their defaults and options through the host.
    RegisterFormClass<mapmaking::ui::TfmBSBImport>("fmBSBImport");
    RegisterFormClass<mapmaking::ui::TfmBSBoptions>("fmBSBoptions");
    RegisterFormClass<mapmaking::ui::TfmImportDRG>("fmImportDRG");
    RegisterFormClass<mapmaking::ui::TfmDRGdefaults>("fmDRGdefaults");
    RegisterFormClass<mapmaking::ui::TfmMapImage>("fmMapImage");
    mapmaking::ui::InstallImportWindowHost();

    // Permanent windows of other subsystems, created at start-up.
    RegisterFormClass("fmMapView", [] {
        auto* overview = new mapview::TfmMapView(fmMainForm);
        overview->ScrollMainMap = [](int h, int v) { CALL_SERVICE(ScrollMapTo, h, v); };
        overview->OnShown = [](bool shown) {
            if (QAction* item = fmMainForm ? fmMainForm->Item("MapView1") : nullptr) item->setChecked(shown);
            if (QAbstractButton* button = fmMainForm ? fmMainForm->Button("bMapView") : nullptr)
                button->setChecked(shown);
        };
        return static_cast<QWidget*>(overview);
    });
    RegisterFormClass("fmZoom", [] {
        auto* zoom = new mapview::TfmZoom(fmMainForm);
        zoom->OnShown = [](bool shown) {
            if (QAction* item = fmMainForm ? fmMainForm->Item("ZoomWindow1") : nullptr) item->setChecked(shown);
        };
        return static_cast<QWidget*>(zoom);
    });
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

    // Settings, information and the small dialogs.
    RegisterFormClass<TfmConfig>("fmConfig");
    RegisterFormClass<TfmInfoView>("fmInfoView");
    RegisterFormClass<TfmDatumList>("fmDatumList");
    RegisterFormClass<mapview::TfmGridConfig>("fmGridConfig");
    RegisterFormClass<TAboutBox>("AboutBox");
    RegisterFormClass<TfmPlotNumber>("fmPlotNumber");
    RegisterFormClass<TfmGetString>("fmGetString");
    RegisterFormClass<TfmChangePriority>("fmChangePriority");
    RegisterFormClass<TfmPoiSymbol>("fmPoiSymbol");
}

}  // namespace app
