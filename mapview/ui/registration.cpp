/*
 * Ties the map windows to the names by which menus and commands open them, and wires their
 * callbacks to the main window. Registering only stores factories: a window is made when its
 * factory runs, with its callbacks set before it is handed back. The overview, zoom and index
 * windows report being shown or hidden so that menu ticks and buttons follow, while the print,
 * grid and ring windows are registered as freed at close.
 */
#include "mapview/ui/registration.h"

#include "core/command_registry.h"
#include "core/menu_tables.h"
#include "core/ui/form_registry.h"
#include "data/object_stores.h"
#include "mapview/ui/create_map_view_window.h"
#include "mapview/ui/grid_config_window.h"
#include "mapview/ui/index_map_window.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/overview_window.h"
#include "mapview/ui/print_map_window.h"
#include "mapview/ui/range_rings_window.h"
#include "mapview/ui/zoom_window.h"

namespace mapview {

void RegisterWindowsAndCommands()
{
    core::RegisterFormClass<TfmPrintDRG>("fmPrintDRG", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmCrMapView>("fmCrMapView", core::FormLife::FreedAtClose);
    core::RegisterFormClass("fmMapView", [] {
        auto* overview = new TfmMapView(core::TheFormOwner().MainWindow());
        overview->ScrollMainMap = [](int h, int v) {
            // The pane is looked up at each scroll, not captured once, because the active pane can
            // change or be absent while the overview stays open.
            if (MapPane* pane = ActiveMapPane()) pane->ScrollMapTo(h, v);
        };
        overview->OnShown = [](bool shown) {
            core::SetMainWindowItemChecked("MapView1", shown);
            core::SetMainWindowButtonChecked("bMapView", shown);
        };
        return static_cast<QWidget*>(overview);
    });
    core::RegisterFormClass("fmZoom", [] {
        auto* zoom = new TfmZoom(core::TheFormOwner().MainWindow());
        zoom->OnShown = [](bool shown) { core::SetMainWindowItemChecked("ZoomWindow1", shown); };
        return static_cast<QWidget*>(zoom);
    });
    core::RegisterFormClass("fmIndexMap", [] {
        auto* index = new TfmIndexMap(core::TheFormOwner().MainWindow());
        index->OnShown = [](bool shown) { core::SetMainWindowButtonChecked("bIndexMap", shown); };
        return static_cast<QWidget*>(index);
    });
    core::RegisterFormClass<TfmGridConfig>("fmGridConfig", core::FormLife::FreedAtClose);
    core::RegisterFormClass(
        "fmRangeRings",
        [] { return static_cast<QWidget*>(new TfmRangeRings([] { data::StoreMapView().RepaintMap(); })); },
        core::FormLife::FreedAtClose);
    // The grid window runs modally; the map shows the grid as the window left it, however it was closed.
    core::RegisterCommand("Grids1Click", [caption = core::CaptionOfHandler("Grids1Click")] {
        core::OpenFormCommand("fmGridConfig", true, caption);
        // This relies on the open call returning only after the modal window has closed; with a
        // window left open it would repaint too early. The range rings need no such step, as they
        // repaint through their own callback.
        RepaintMapOverlay();
    });
    core::RegisterOpenFormCommand("RangeRingsSetup1Click", "fmRangeRings", false);
}

}  // namespace mapview
