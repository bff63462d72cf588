/*
 * Fills the form and command registries that the rest of the program looks windows up in. Two
 * helpers tie form names to window classes or factories, and RegisterWindowsAndCommands then ties
 * command names to actions. The halves meet only through strings: a command finds its window by
 * form name, so a name has to be spelled alike in both. Plain openings come from one table, while
 * commands that do more than open a form are registered one by one.
 */
#include "windows/ui/registration.h"

#include "core/command_registry.h"
#include "core/ui/form_registry.h"
#include "data/object_stores.h"
#include "windows/ui/add_edit_waypoint_dialog.h"
#include "windows/ui/append_points_dialog.h"
#include "windows/ui/area_calc_window.h"
#include "windows/ui/bulk_value_dialogs.h"
#include "windows/ui/duz_track_window.h"
#include "windows/ui/e00_file_window.h"
#include "windows/ui/event_windows.h"
#include "windows/ui/icons_window.h"
#include "windows/ui/map_object_lists.h"
#include "windows/ui/mark_control_window.h"
#include "windows/ui/merge_events_dialog.h"
#include "windows/ui/name_search_window.h"
#include "windows/ui/object_list_windows.h"
#include "windows/ui/poi_window.h"
#include "windows/ui/point_control_window.h"
#include "windows/ui/point_list_window.h"
#include "windows/ui/point_set_properties_dialog.h"
#include "windows/ui/print_list_windows.h"
#include "windows/ui/print_route_window.h"
#include "windows/ui/project_waypoint_window.h"
#include "windows/ui/route_properties_dialog.h"
#include "windows/ui/routes_window.h"
#include "windows/ui/shp_file_window.h"
#include "windows/ui/shp_file_wp_window.h"
#include "windows/ui/symbol_picker_window.h"
#include "windows/ui/track_control_window.h"
#include "windows/ui/track_dialogs.h"
#include "windows/ui/track_point_list_window.h"
#include "windows/ui/waypoint_distance_window.h"
#include "windows/ui/waypoint_list_window.h"
#include "windows/ui/waypoint_properties_window.h"

namespace windows {

namespace {

// Only commands that need nothing beyond opening a form belong here; the waypoint and event lists
// also show a count and so have lambdas below. Each form name in the second column has its
// registration in one of the two helpers, and a renamed form must be changed in both places.
constexpr core::WindowCommand kWindowCommands[] = {
    {"MarkingControl1Click", "fmMarkControl", false},
    {"MapFeatureList1Click", "fmMfList", true},
    {"MapCommentList1Click", "fmMcList", true},
    {"WaypointDistances1Click", "fmWpDistance", true},
    {"PrintWaypointListClick", "fmPrintWp", true},
    {"PrintEventList1Click", "fmPrintEv", true},
    {"PrintRouteList1Click", "fmPrintRoute", true},
    {"DUZDrawTrack1Click", "fmCFStrack", false},
    {"ManageVazoRaduPOIs1Click", "fmPOI", false},
    {"QMBDrawTrack1Click", "fmQMBtrack", false},
    {"FromArcInfoE00Files1Click", "fmE00File", false},
    {"Points1Click", "fmShpFileWp", false},
    {"PolylinesPolygons1Click", "fmShpFile", false},
};

// A form registered without a third argument gets the registry's default life. Check code that
// holds on to such a window before giving it FreedAtClose.
void RegisterObjectWindows()
{
    core::RegisterFormClass<TfmPointControl>("fmPointControl");
    core::RegisterFormClass<TfmAppendPoints>("fmAppendPoints", core::FormLife::FreedAtClose);
    // The key is this string and not the class name: its lower-case "properties" differs from
    // TfmPointProperties, as do "fmTrackprop" and "fmEditdate" below from their classes. Keep it
    // in step with the callers.
    core::RegisterFormClass<TfmPointProperties>("fmPointproperties", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmPointList>("fmPointList", core::FormLife::FreedAtClose);
    // One class serves both lists, and the kind bound to the name decides which. The factory
    // copies kind, so it does not depend on the loop variable, and the cast makes its return type
    // QWidget*.
    for (auto [name, kind] : {std::pair{"fmMfList", MapObjectListKind::Features},
                              std::pair{"fmMcList", MapObjectListKind::Comments}})
        core::RegisterFormClass(
            name, [kind = kind] { return static_cast<QWidget*>(new TfmMapObjectList(kind)); }, core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmTrackControl>("fmTrackControl");
    core::RegisterFormClass<TfmTrackList>("fmTrackList", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmTrackProp>("fmTrackprop", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmTrackTime>("fmTrackTime", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmEditDate>("fmEditdate", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmAreaCalc>("fmAreaCalc", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmIcons>("fmIcons");
    core::RegisterFormClass<TfmRoutes>("fmRoutes");
    core::RegisterFormClass<TfmAddWp2Route>("fmAddWp2Route", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmWpView>("fmWpView", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmAddEditWp>("fmAddEditWp");
    core::RegisterFormClass<TfmEvView>("fmEvView", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmEvProperties>("fmEvProperties", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmMarkControl>("fmMarkControl", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmWpDistance>("fmWpDistance", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmWpProperties>("fmWpProperties");
    core::RegisterFormClass<TfmMergeEv>("fmMergeEv", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmSelectSymbol>("fmSelectSymbol");
    core::RegisterFormClass<TfmWpAttachments>("fmWpAttachments");
    core::RegisterFormClass<TfmProjectWp>("fmProjectWp", core::FormLife::FreedAtClose);
    // TfmChangeValue also stands behind several names and is told which one it was opened as. The
    // capture copies the string, so the factory does not refer back to the list being looped over.
    for (const std::string& name : BulkValueFormNames())
        core::RegisterFormClass(name, [name] { return static_cast<QWidget*>(new TfmChangeValue(name)); });
    InstallObjectPropertyWindows();
}

// No name here repeats one of RegisterObjectWindows, so the order of the two calls does not decide
// which class a name gets.
void RegisterPrintAndImportWindows()
{
    core::RegisterFormClass<TfmPrintRoute>("fmPrintRoute", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmPrintWp>("fmPrintWp", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmPrintEv>("fmPrintEv", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmE00File>("fmE00File", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmShpFileWp>("fmShpFileWp", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmShpFile>("fmShpFile", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmNameSearch>("fmNameSearch", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmCFStrack>("fmCFStrack", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmQMBtrack>("fmQMBtrack", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmPOI>("fmPOI", core::FormLife::FreedAtClose);
}

}  // namespace

void RegisterWindowsAndCommands()
{
    RegisterObjectWindows();
    RegisterPrintAndImportWindows();

    // The table is a constant with static storage, so its rows stay valid after this call returns.
    core::RegisterOpenFormCommands(kWindowCommands);
    core::RegisterCommand("NameSearch1Click", ToggleNameSearch);
    core::RegisterCommand("bNameSearchClick", ToggleNameSearch);
    // The count is shown after the list has been opened, and only if the form is registered.
    core::RegisterCommand("WaypointList1Click", [] {
        core::OpenFormCommand("fmWpView", true, "Waypoint List");
        if (core::FormClassRegistered("fmWpView")) data::ShowWaypointCount();
    });
    core::RegisterCommand("EventList1Click", [] {
        core::OpenFormCommand("fmEvView", true, "Event List");
        if (core::FormClassRegistered("fmEvView")) data::ShowEventCount();
    });
    // The main window is asked for when the command runs, so it need not exist yet at
    // registration.
    core::RegisterCommand("MergeEventsfromGPS1Click",
                          [] { MergeEventsFromGpsCommand(core::TheFormOwner().MainWindow()); });
    // Shows and never toggles: run again with the window open, it leaves it open. GetForm's result
    // is tested because it may be null.
    core::RegisterCommand("PointControl1Click", [] {
        if (core::FormClassRegistered("fmPointControl"))
            if (QWidget* window = core::GetForm("fmPointControl")) window->show();
    });
}

}  // namespace windows
