// The catalogue of windows by form name. A subsystem that builds one of the windows
// below replaces its placeholder line by RegisterFormClass<TheClass>("fmName").
#include "core/command_registry.h"
#include "core/ui/small_dialogs.h"
#include "app/map_commands.h"
#include "app/ui/config_form.h"
#include "app/ui/form_registry.h"
#include "app/ui/info_views.h"
#include "app/ui/main_form.h"
#include "mapview/ui/map_scroll_box.h"
#include "gps/ui/gps_fix_window.h"
#include "gps/ui/gps_stop_window.h"
#include "gps/ui/nmea_traffic_window.h"
#include "mapmaking/ui/chart_import_windows.h"
#include "mapmaking/ui/image_import_window.h"
#include "mapmaking/ui/import_defaults_window.h"
#include "mapmaking/ui/import_window_host.h"
#include "mapmaking/ui/map_image_window.h"
#include "windows/ui/append_points_dialog.h"
#include "windows/ui/area_calc_window.h"
#include "windows/ui/map_object_lists.h"
#include "windows/ui/point_control_window.h"
#include "windows/ui/point_list_window.h"
#include "windows/ui/point_set_properties_dialog.h"
#include "windows/ui/route_properties_dialog.h"
#include "windows/ui/routes_window.h"
#include "windows/ui/track_control_window.h"
#include "windows/ui/track_dialogs.h"
#include "windows/ui/track_point_list_window.h"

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
    RegisterFormClass<windows::ui::TfmPointControl>("fmPointControl");
    RegisterFormClass<windows::ui::TfmAppendPoints>("fmAppendPoints");
    RegisterFormClass<windows::ui::TfmPointProperties>("fmPointproperties");
    RegisterFormClass<windows::ui::TfmPointList>("fmPointList");
    for (auto [name, kind] : {std::pair{"fmMfList", windows::ui::MapObjectListKind::Features},
                              std::pair{"fmMcList", windows::ui::MapObjectListKind::Comments}})
        RegisterFormClass(name, [kind] {
            auto* list = new windows::ui::TfmMapObjectList(kind);
            list->OpenAttachment = [](const std::string& stored) { OpenAttachmentCommand(stored); };
            return static_cast<QWidget*>(list);
        });
    RegisterFormClass<windows::ui::TfmTrackControl>("fmTrackControl");
    RegisterFormClass<windows::ui::TfmTrackList>("fmTrackList");
    RegisterFormClass<windows::ui::TfmTrackProp>("fmTrackprop");
    RegisterFormClass<windows::ui::TfmTrackTime>("fmTrackTime");
    RegisterFormClass<windows::ui::TfmEditDate>("fmEditdate");
    RegisterFormClass("fmAreaCalc", [] {
        auto* form = new windows::ui::TfmAreaCalc;
        form->HandleZoomKey = [](int key) {
            if (key == Qt::Key_PageUp) RunCommand("bZoomUpClick");
            else if (key == Qt::Key_PageDown) RunCommand("bZoomDownClick");
            else if (fmMainForm) fmMainForm->HandleFunctionKeyEvent(key);
        };
        return static_cast<QWidget*>(form);
    });
    RegisterPlaceholderForm("fmIcons", "Symbols");
    RegisterFormClass<windows::ui::TfmRoutes>("fmRoutes");
    RegisterFormClass<windows::ui::TfmAddWp2Route>("fmAddWp2Route");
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
    RegisterFormClass<TAboutBox>("AboutBox");
    RegisterFormClass<TfmPlotNumber>("fmPlotNumber");
    RegisterFormClass<TfmGetString>("fmGetString");
    RegisterFormClass<TfmChangePriority>("fmChangePriority");
    RegisterFormClass<TfmPoiSymbol>("fmPoiSymbol");
}

}  // namespace app
