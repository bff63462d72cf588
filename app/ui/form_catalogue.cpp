// The catalogue of windows by form name. A subsystem that builds one of the windows
// below replaces its placeholder line by RegisterFormClass<TheClass>("fmName").
#include "core/command_registry.h"
#include "core/ui/small_dialogs.h"
#include "app/map_commands.h"
#include "app/ui/config_form.h"
#include "core/globals.h"
#include "app/ui/find_map_window.h"
#include "app/ui/form_registry.h"
#include "app/ui/info_views.h"
#include "app/ui/main_form.h"
#include "mapview/ui/grid_config_window.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/map_scroll_box.h"
#include "mapview/ui/map_scroll_box.h"
#include "mapview/ui/print_map_window.h"
#include "windows/ui/print_route_window.h"
#include "windows/ui/print_list_windows.h"
#include "gps/ui/garmin_symbol_set_window.h"
#include "mapview/ui/index_map_window.h"
#include "mapview/ui/overview_window.h"
#include "mapview/ui/create_map_view_window.h"
#include "mapview/ui/zoom_window.h"
#include "gps/ui/gps_fix_window.h"
#include "gps/ui/gps_stop_window.h"
#include "gps/ui/nmea_traffic_window.h"
#include "geodesy/ui/datum_dialog.h"
#include "geodesy/ui/edit_position_window.h"
#include "geodesy/ui/user_grid_window.h"
#include "elevation/ui/elevation_config_window.h"
#include "elevation/ui/elevation_control_window.h"
#include "elevation/ui/elevation_display_window.h"
#include "elevation/ui/elevation_install.h"
#include "elevation/ui/map_profile_window.h"
#include "elevation/ui/track_filter_window.h"
#include "elevation/ui/track_graph_window.h"
#include "mapmaking/ui/chart_import_windows.h"
#include "mapmaking/ui/image_import_window.h"
#include "mapmaking/ui/import_defaults_window.h"
#include "mapmaking/ui/import_window_host.h"
#include "mapmaking/ui/map_image_window.h"
#include "mapmaking/ui/map_folder_import_window.h"
#include "mapmaking/ui/map_set_import_window.h"
#include "mapmaking/map_set_import.h"
#include "windows/ui/duz_track_window.h"
#include "windows/ui/e00_file_window.h"
#include "windows/ui/name_search_window.h"
#include "windows/ui/poi_window.h"
#include "windows/ui/shp_file_window.h"
#include "windows/ui/shp_file_wp_window.h"
#include "navigation/ui/moving_map_control_window.h"
#include "navigation/ui/nmea_simulator_window.h"
#include "navigation/ui/track_replay_window.h"
#include "navigation/ui/track_tool_windows.h"
#include "navigation/ui/distance_display_window.h"
#include "navigation/ui/regional_map_window.h"
#include "mapview/distance_tool.h"
#include <QAction>
#include "mapmaking/ui/map_advanced_window.h"
#include "mapmaking/ui/move_calibration_window.h"
#include "mapmaking/ui/waypoint_shift_window.h"
#include "navigation/ui/vehicle_target_dialogs.h"
#include "navigation/ui/vehicle_window.h"
#include "windows/ui/add_edit_waypoint_dialog.h"
#include "windows/ui/bulk_value_dialogs.h"
#include "windows/ui/event_windows.h"
#include "windows/ui/icons_window.h"
#include "windows/ui/mark_control_window.h"
#include "windows/ui/navigate_to_waypoint_window.h"
#include "windows/ui/merge_events_dialog.h"
#include "windows/ui/symbol_picker_window.h"
#include "windows/ui/object_list_windows.h"
#include "app/gps_commands.h"
#include "core/command_registry.h"
#include "app/ui/nearest_waypoints_window.h"
#include "data/object_stores.h"
#include "mapview/ui/range_rings_window.h"
#include "navigation/ui/compass_rose_window.h"
#include "navigation/ui/navigation_windows.h"
#include "navigation/ui/warning_window.h"
#include "windows/ui/project_waypoint_window.h"
#include "windows/ui/waypoint_distance_window.h"
#include "windows/ui/waypoint_properties_window.h"
#include "windows/ui/waypoint_list_window.h"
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

#include <QAbstractButton>
#include <QPointer>
#include <QAction>
#include <QStatusBar>

namespace app {

void RegisterProgramForms()
{
    RegisterFormClass<TfmMainForm>("fmMainForm");
    RegisterFormClass<mapview::TfmPrintDRG>("fmPrintDRG");
    RegisterFormClass<windows::TfmPrintRoute>("fmPrintRoute");
    RegisterFormClass<windows::TfmPrintWp>("fmPrintWp");
    RegisterFormClass<windows::TfmPrintEv>("fmPrintEv");

    // Map import windows; the importers open their defaults and options through the host.
    RegisterFormClass<mapmaking::TfmBSBImport>("fmBSBImport");
    RegisterFormClass<mapmaking::TfmImportKivMaps>("fmImportKivMaps");
    for (const mapmaking::MapSetImportMember& member : mapmaking::MapSetImportMembers())
        RegisterFormClass(member.formName,
                          [&member] { return static_cast<QWidget*>(new mapmaking::TfmMapSetImport(member)); });
    RegisterFormClass<mapmaking::TfmBSBoptions>("fmBSBoptions");
    RegisterFormClass<mapmaking::TfmImportDRG>("fmImportDRG");
    RegisterFormClass<mapmaking::TfmDRGdefaults>("fmDRGdefaults");
    RegisterFormClass<mapmaking::TfmMapImage>("fmMapImage");
    mapmaking::InstallImportWindowHost();

    // Permanent windows of other subsystems, created at start-up.
    RegisterFormClass<mapview::TfmCrMapView>("fmCrMapView");
    RegisterFormClass("fmMapView", [] {
        auto* overview = new mapview::TfmMapView(fmMainForm);
        overview->ScrollMainMap = [](int h, int v) {
            if (mapview::MapPane* pane = mapview::ActiveMapPane()) pane->ScrollMapTo(h, v);
        };
        overview->PaintMoreSymbols = navigation::DrawMultiTrackOnMapView;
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
    RegisterFormClass("fmIndexMap", [] {
        auto* index = new mapview::TfmIndexMap(fmMainForm);
        index->ShowGetMapForm = [](double lat, double lon, const std::string& path, bool subFolders) {
            if (auto* find = GetForm<TfmGetMap1>("fmGetMap1")) find->ShowMapsForPosition("ix", lat, lon, path, subFolders);
        };
        index->OnShown = [](bool shown) {
            if (QAbstractButton* button = fmMainForm ? fmMainForm->Button("bIndexMap") : nullptr)
                button->setChecked(shown);
        };
        return static_cast<QWidget*>(index);
    });
    RegisterFormClass<mapmaking::TfmMapAdv>("fmMapAdv");
    RegisterFormClass<mapmaking::TfmMoveCal>("fmMoveCal");
    RegisterFormClass<mapmaking::TfmDshift>("fmDshift");
    RegisterFormClass<geodesy::TfmEditPosition>("fmEditPosition");
    RegisterFormClass<geodesy::TfmPjUser>("fmPjUser");
    RegisterFormClass<geodesy::TfmDatumDialog>("fmDatumDialog");
    RegisterFormClass("fmDistanceDisplay", [] {
        auto* display = new navigation::TfmDistanceDisplay;
        display->OnClosed = [] {
            if (QAbstractButton* b = fmMainForm ? fmMainForm->Button("bDistanceDisplay") : nullptr) b->setChecked(false);
        };
        display->RepaintMap = [] { data::StoreMapView().RepaintMap(); };
        display->NamePanelVisible = [] {
            const QWidget* panel = fmMainForm ? fmMainForm->findChild<QWidget*>("NSpanel") : nullptr;
            return panel && panel->isVisible();
        };
        display->OpenLegWindow = []() -> navigation::TfmLegDistance* {
            auto* legs = dynamic_cast<navigation::TfmLegDistance*>(FindForm("fmLegDistance"));
            return legs && legs->isVisible() ? legs : nullptr;
        };
        // The distance-bearing tool reports each measured leg while the display shows.
        const QPointer<navigation::TfmDistanceDisplay> shown(display);
        mapview::DistanceHooks().DistanceDisplayVisible = [shown] { return shown && shown->isVisible(); };
        mapview::DistanceHooks().ShowLeg = [shown](const std::string& caption, const std::string& total, double metres) {
            if (shown) shown->ShowLeg(caption, total, metres);
        };
        mapview::DistanceHooks().ShowDistanceAndBearing = [shown](const mapview::LatLon& from, const mapview::LatLon& to) {
            if (shown) shown->ShowDistanceAndBearing(from.Lat, from.Lon, to.Lat, to.Lon);
        };
        return static_cast<QWidget*>(display);
    });
    RegisterFormClass<navigation::TfmTrackReplay>("fmTrackReplay");
    RegisterFormClass<navigation::TfmRegMap>("fmRegMap");
    RegisterFormClass<TfmGetMap1>("fmGetMap1");
    RegisterFormClass<gps::TfmNMEAout>("fmNMEAout");
    RegisterFormClass<windows::TfmPointControl>("fmPointControl");
    RegisterFormClass<windows::TfmAppendPoints>("fmAppendPoints");
    RegisterFormClass<windows::TfmPointProperties>("fmPointproperties");
    RegisterFormClass<windows::TfmPointList>("fmPointList");
    for (auto [name, kind] : {std::pair{"fmMfList", windows::MapObjectListKind::Features},
                              std::pair{"fmMcList", windows::MapObjectListKind::Comments}})
        RegisterFormClass(name, [kind] {
            auto* list = new windows::TfmMapObjectList(kind);
            list->OpenAttachment = [](const std::string& stored) { OpenAttachmentCommand(stored); };
            return static_cast<QWidget*>(list);
        });
    RegisterFormClass<windows::TfmTrackControl>("fmTrackControl");
    RegisterFormClass<windows::TfmTrackList>("fmTrackList");
    RegisterFormClass<windows::TfmTrackProp>("fmTrackprop");
    RegisterFormClass<windows::TfmTrackTime>("fmTrackTime");
    RegisterFormClass<windows::TfmEditDate>("fmEditdate");
    RegisterFormClass<windows::TfmAreaCalc>("fmAreaCalc");
    RegisterFormClass("fmIcons", [] {
        auto* icons = new windows::TfmIcons;
        icons->FindForm = [](const std::string& form) { return app::FindForm(form); };
        return static_cast<QWidget*>(icons);
    });
    RegisterFormClass<windows::TfmRoutes>("fmRoutes");
    RegisterFormClass<windows::TfmAddWp2Route>("fmAddWp2Route");
    RegisterFormClass("fmGPSstop", [] {
        auto* form = new gps::TfmGPSstop;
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
        navigation::TfmMovingMapControl::MainWindowLinks links;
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
        links.ShowGetMapForm = [](double lat, double lon) {
            if (auto* find = GetForm<TfmGetMap1>("fmGetMap1")) find->ShowMapsForPosition("mm", lat, lon);
        };
        if (core::TheSettings().DockControls && fmMainForm) links.DockPanel = fmMainForm->RightPanel;
        return static_cast<QWidget*>(new navigation::TfmMovingMapControl(std::move(links)));
    });
    RegisterFormClass<navigation::TfmMMsimulator>("fmMMsimulator");
    RegisterFormClass<navigation::TfmTrackMove>("fmTrackMove");
    RegisterFormClass("fmTrackReverse", [] { return static_cast<QWidget*>(new navigation::TfmTrackReverse(1, 2)); });
    RegisterFormClass<navigation::TfmLegDistance>("fmLegDistance");
    RegisterFormClass<navigation::TfmWarning>("fmWarning");
    RegisterFormClass("fmNavControl", [] {
        navigation::TfmNavControl::Links links;
        links.CancelNavigation = [] { core::RunCommand("xCancelNavigation1Click"); };
        links.OpenSetActiveRoute = [] { core::RunCommand("AlongaRoute1Click"); };
        links.OpenNavigateToWaypoint = [] { core::RunCommand("WaypointfromaList1Click"); };
        QWidget* form = new navigation::TfmNavControl(std::move(links));
        if (core::TheSettings().DockControls && fmMainForm) {
            form->setParent(fmMainForm->RightPanel, Qt::Widget);
            const QWidget* mm = FindForm("fmMovingMapControl");
            form->move(0, mm ? mm->height() : 0);
            fmMainForm->RightPanel->setFixedWidth(std::max(fmMainForm->RightPanel->width(), form->sizeHint().width()));
            fmMainForm->RightPanel->show();
        }
        return form;
    });
    RegisterFormClass("fmRangeRings", [] {
        return static_cast<QWidget*>(new mapview::TfmRangeRings([] { data::StoreMapView().RepaintMap(); }));
    });
    RegisterFormClass<TfmNearest>("fmNearest");
    RegisterFormClass<navigation::TfmCompassRose>("fmCompassRose");
    RegisterFormClass("fmSetActiveRoute", [] {
        return static_cast<QWidget*>(new navigation::TfmSetActiveRoute(NavigationStateChanged));
    });
    RegisterFormClass("fmSetWpRoute", [] {
        return static_cast<QWidget*>(new windows::TfmSetWpRoute([](int waypoint) {
            navigation::StartWaypointNavigation(waypoint);
            NavigationStateChanged(true);
        }));
    });
    RegisterFormClass<gps::TfmGPSfix>("fmGPSfix");

    // Settings, information and the small dialogs.
    RegisterFormClass<TfmConfig>("fmConfig");
    RegisterFormClass<TfmInfoView>("fmInfoView");
    RegisterFormClass<TfmDatumList>("fmDatumList");
    RegisterFormClass<mapview::TfmGridConfig>("fmGridConfig");
    RegisterFormClass<TAboutBox>("AboutBox");
    RegisterFormClass<core::TfmPlotNumber>("fmPlotNumber");
    RegisterFormClass<core::TfmGetString>("fmGetString");
    RegisterFormClass<core::TfmChangePriority>("fmChangePriority");
    RegisterFormClass<core::TfmPoiSymbol>("fmPoiSymbol");

    // Import windows of the File menu.
    RegisterFormClass<windows::TfmE00File>("fmE00File");
    RegisterFormClass<windows::TfmShpFileWp>("fmShpFileWp");
    RegisterFormClass<windows::TfmShpFile>("fmShpFile");
    RegisterFormClass<windows::TfmNameSearch>("fmNameSearch");
    RegisterFormClass<windows::TfmCFStrack>("fmCFStrack");
    RegisterFormClass<windows::TfmQMBtrack>("fmQMBtrack");
    RegisterFormClass<windows::TfmPOI>("fmPOI");
    RegisterFormClass<gps::TfmGarminSymbolCreate>("fmGarminSymbolCreate");

    // Waypoint and event windows.
    RegisterFormClass<windows::TfmWpView>("fmWpView");
    RegisterFormClass<windows::TfmAddEditWp>("fmAddEditWp");
    RegisterFormClass<windows::TfmEvView>("fmEvView");
    RegisterFormClass<windows::TfmEvProperties>("fmEvProperties");
    RegisterFormClass<windows::TfmMarkControl>("fmMarkControl");
    RegisterFormClass<windows::TfmWpDistance>("fmWpDistance");
    RegisterFormClass<windows::TfmWpProperties>("fmWpProperties");
    RegisterFormClass<windows::TfmMergeEv>("fmMergeEv");
    RegisterFormClass<windows::TfmSelectSymbol>("fmSelectSymbol");
    RegisterFormClass<navigation::TfmMtProperties>("fmMtProperties");
    RegisterFormClass<navigation::TfmMultiTrack>("fmMultiTrack");
    RegisterFormClass<navigation::TfmmtSymbol>("fmmtSymbol");
    RegisterFormClass<windows::TfmWpAttachments>("fmWpAttachments");
    RegisterFormClass<windows::TfmProjectWp>("fmProjectWp");
    for (const std::string& name : windows::BulkValueFormNames())
        RegisterFormClass(name, [name] { return static_cast<QWidget*>(new windows::TfmChangeValue(name)); });
    windows::InstallObjectPropertyWindows();

    // Elevation windows and the elevation source behind the map and the lists.
    RegisterFormClass<elevation::TfmElevConfig>("fmElevConfig");
    RegisterFormClass<elevation::TfmElevationDisplay>("fmElevationDisplay");
    RegisterFormClass<elevation::TfmMapprofile>("fmMapProfile");
    RegisterFormClass<elevation::TfmTrackFilter>("fmTrackFilter");
    RegisterFormClass<elevation::TfmTrackGraph>("fmTrackGraph");
    RegisterFormClass<elevation::TfmElevControl>("fmElevControl");
    elevation::TfmMapprofile::ShowTrackGraph = [](int track) {
        if (auto* graph = qobject_cast<elevation::TfmTrackGraph*>(GetForm("fmTrackGraph"))) graph->ShowTrack(track);
    };
    elevation::InstallElevation([](const char* name) {
        if (QWidget* form = GetForm(name)) form->show();
    });
}

}  // namespace app
