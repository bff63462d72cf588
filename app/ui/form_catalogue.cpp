// The program's windows and commands by name: every folder registers its own, in layer
// order; the main window's own windows follow, with the seams that join a lower folder's
// windows to the main window's commands.
#include "app/ui/form_catalogue.h"

#include "app/map_commands.h"
#include "app/ui/config_form.h"
#include "app/ui/find_map_window.h"
#include "app/ui/info_views.h"
#include "app/ui/main_form.h"
#include "app/ui/nearest_waypoints_window.h"
#include "core/command_registry.h"
#include "core/ui/form_registry.h"
#include "core/ui/registration.h"
#include "elevation/ui/registration.h"
#include "geodesy/ui/registration.h"
#include "gps/ui/registration.h"
#include "gps/ui/sim_gps_windows.h"
#include "mapmaking/ui/qmb_find_window.h"
#include "mapmaking/ui/registration.h"
#include "mapview/map_click_actions.h"
#include "mapview/ui/index_map_window.h"
#include "mapview/ui/object_symbols.h"
#include "mapview/ui/registration.h"
#include "navigation/map_change.h"
#include "navigation/navigation.h"
#include "navigation/ui/registration.h"
#include "windows/ui/duz_track_window.h"
#include "windows/ui/map_object_dialogs.h"
#include "windows/ui/map_object_lists.h"
#include "windows/ui/navigate_to_waypoint_window.h"
#include "windows/ui/registration.h"

namespace app {

void RegisterProgramForms()
{
    core::RegisterWindowsAndCommands();
    geodesy::RegisterWindowsAndCommands();
    mapview::RegisterWindowsAndCommands();
    gps::RegisterWindowsAndCommands();
    navigation::RegisterWindowsAndCommands();
    mapmaking::RegisterWindowsAndCommands();
    windows::RegisterWindowsAndCommands();
    elevation::RegisterWindowsAndCommands();
    // The simulated receiver screen joins gps and mapview: symbol pictures and the centring click.
    gps::SetSimSymbolSource(mapview::SymbolBitmap);
    mapview::ClickHooks().CentreSimulatedScreen = gps::SimGpsCentreAt;
    mapview::ClickHooks().SimulatedScreenOpen = gps::SimScreenOpen;

    core::RegisterFormClass<TfmMainForm>("fmMainForm");
    core::RegisterFormClass<TfmConfig>("fmConfig", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmInfoView>("fmInfoView", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmDatumList>("fmDatumList", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TAboutBox>("AboutBox", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmNearest>("fmNearest", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmGetMap1>("fmGetMap1", core::FormLife::FreedAtClose);
    mapview::TfmIndexMap::ShowGetMapForm = [](double lat, double lon, const std::string& path, bool subFolders) {
        if (auto* find = core::GetForm<TfmGetMap1>("fmGetMap1")) find->ShowMapsForPosition("ix", lat, lon, path, subFolders);
    };
    // The map-book finders and the grid-reference track windows ask the moving map's border
    // test whether a map holds a position.
    const auto mapHoldsPosition = [](const std::string& mapFile, double lat, double lon, int datum) {
        return navigation::MapContainsPosition(false, mapFile, lat, lon, {}, datum).contains;
    };
    mapmaking::TfmQMBfind::MapHoldsPosition = mapHoldsPosition;
    windows::TfmCFStrack::MapHoldsPosition = mapHoldsPosition;
    // The map lists open attachments by the main window's attachment rules.
    windows::TfmMapObjectList::OpenAttachment = [](const std::string& stored) { OpenAttachmentCommand(stored); };
    windows::TfmMfProperties::OpenAttachment = [](const std::string& stored) { OpenAttachmentOnDesktop(stored); };
    // Navigation to a waypoint joins the object lists and the navigation engine.
    core::RegisterFormClass(
        "fmSetWpRoute",
        [] {
            return static_cast<QWidget*>(new windows::TfmSetWpRoute([](int waypoint) {
                navigation::StartWaypointNavigation(waypoint);
                navigation::NavigationStateChanged(true);
            }));
        },
        core::FormLife::FreedAtClose);
    for (auto [handler, form] : {std::pair{"DatumList1Click", "fmDatumList"}, std::pair{"Configuration1Click", "fmConfig"},
                                 std::pair{"bInfoClick", "fmInfoView"}, std::pair{"About1Click", "AboutBox"}})
        core::RegisterOpenFormCommand(handler, form, true);
    core::RegisterCommand("WaypointfromaList1Click", [] {
        core::OpenFormCommand("fmSetWpRoute", true, "Navigate to Waypoint");
        navigation::ShowNavigationChoice();
    });
}

}  // namespace app
