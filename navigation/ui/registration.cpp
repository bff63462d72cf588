/*
 * Ties the names of the navigation windows and menu commands to the code that builds and opens
 * them. RegisterWindowsAndCommands is the entry point: it first stores a factory for each form,
 * then the commands that refer to those forms by the same name strings, so a name changed in one
 * place must change in the other. The factories also wire the windows together through callbacks,
 * which look up forms and main-window controls by name when called instead of holding pointers to
 * them. Hooks of the map view and the distance tool are filled in here as well, so that those
 * parts can reach navigation windows.
 */
#include "navigation/ui/registration.h"

#include "core/command_registry.h"
#include "core/globals.h"
#include "core/ui/form_registry.h"
#include "data/object_stores.h"
#include "mapview/distance_tool.h"
#include "mapview/ui/overview_window.h"
#include "navigation/navigation.h"
#include "navigation/ui/compass_rose_window.h"
#include "navigation/ui/distance_display_window.h"
#include "navigation/ui/moving_map_control_window.h"
#include "navigation/ui/navigation_windows.h"
#include "navigation/ui/nmea_simulator_window.h"
#include "navigation/ui/regional_map_window.h"
#include "navigation/ui/track_replay_window.h"
#include "navigation/ui/track_tool_windows.h"
#include "navigation/ui/vehicle_target_dialogs.h"
#include "navigation/ui/vehicle_window.h"
#include "navigation/ui/warning_window.h"

#include <QAction>
#include <QPointer>

namespace navigation {

namespace {

// The right-hand panel of the main window, when "Dock Controls" is on.
QWidget* DockPanel() { return core::TheSettings().DockControls ? core::MainWindowControl("RightPanel") : nullptr; }

// The distance hooks are set inside the factory, not at registration, so they refer to the display
// that was built last and are replaced whenever the factory runs again.
void RegisterDistanceDisplay()
{
    core::RegisterFormClass("fmDistanceDisplay", [] {
        auto* display = new TfmDistanceDisplay;
        display->OnClosed = [] { core::SetMainWindowButtonChecked("bDistanceDisplay", false); };
        display->RepaintMap = [] { data::StoreMapView().RepaintMap(); };
        // A main window without this panel counts as one whose panel is hidden.
        display->NamePanelVisible = [] {
            const QWidget* panel = core::MainWindowControl("NSpanel");
            return panel && panel->isVisible();
        };
        // A hidden list counts as closed and gives nullptr, because the form object can still
        // exist after its window was closed. The dynamic_cast also gives nullptr when no such form
        // is found.
        display->OpenLegWindow = []() -> TfmLegDistance* {
            auto* legs = dynamic_cast<TfmLegDistance*>(core::FindForm("fmLegDistance"));
            return legs && legs->isVisible() ? legs : nullptr;
        };
        // The distance-bearing tool reports each measured leg while the display shows.
        const QPointer<TfmDistanceDisplay> shown(display);
        // The hooks can outlive the window. QPointer turns null when the display is destroyed, so
        // each hook tests it first; a raw pointer would dangle here.
        mapview::DistanceHooks().DistanceDisplayVisible = [shown] { return shown && shown->isVisible(); };
        mapview::DistanceHooks().ShowLeg = [shown](const std::string& caption, const std::string& total,
                                                   double metres) {
            if (shown) shown->ShowLeg(caption, total, metres);
        };
        mapview::DistanceHooks().ShowDistanceAndBearing = [shown](const mapview::LatLon& from,
                                                                  const mapview::LatLon& to) {
            if (shown) shown->ShowDistanceAndBearing(from.Lat, from.Lon, to.Lat, to.Lon);
        };
        // The cast makes the lambda return QWidget*, the base type, instead of the concrete window
        // type.
        return static_cast<QWidget*>(display);
    });
}

void RegisterControlWindows()
{
    core::RegisterFormClass(
        "fmMovingMapControl",
        [] {
            TfmMovingMapControl::MainWindowLinks links;
            links.ItemChecked = [](const std::string& item) {
                const QAction* a = core::MainWindowItem(item);
                return a && a->isChecked();
            };
            links.SetItemChecked = [](const std::string& item, bool checked) {
                core::SetMainWindowItemChecked(item, checked);
            };
            // Whether the moving map runs is read from the menu: it counts as stopped while the
            // start command is enabled, and also when that menu item does not exist.
            links.MovingMapStopped = [] {
                const QAction* a = core::MainWindowItem("StartCommunication1");
                return !a || a->isEnabled();
            };
            links.NavigationWindow = [] { return core::FindForm("fmNavControl"); };
            // Evaluated once, while the window is being built, unlike the callbacks above. It is
            // nullptr when "Dock Controls" is off at that moment.
            links.DockPanel = DockPanel();
            return static_cast<QWidget*>(new TfmMovingMapControl(std::move(links)));
        },
        core::FormLife::FreedAtClose);
    core::RegisterFormClass(
        "fmNavControl",
        [] {
            TfmNavControl::Links links;
            // The buttons run the registered commands by name, so they take the same path as any
            // other caller of those commands. AlongaRoute1Click is registered further down; the
            // name is looked up only when the button is used.
            links.CancelNavigation = [] { core::RunCommand("xCancelNavigation1Click"); };
            links.OpenSetActiveRoute = [] { core::RunCommand("AlongaRoute1Click"); };
            links.OpenNavigateToWaypoint = [] { core::RunCommand("WaypointfromaList1Click"); };
            links.MovingMapControl = [] { return core::FindForm("fmMovingMapControl"); };
            links.DockPanel = DockPanel();
            // Passed whatever the docking setting is, whereas DockPanel above is nullptr when
            // docking is off.
            links.RightPanel = core::MainWindowControl("RightPanel");
            return static_cast<QWidget*>(new TfmNavControl(std::move(links)));
        },
        core::FormLife::FreedAtClose);
}

// Each form named here needs a matching RegisterFormClass call in RegisterWindowsAndCommands.
constexpr core::WindowCommand kWindowCommands[] = {
    {"TrackMoveControl1Click", "fmTrackMove", false},
    {"TrackReverse1Click", "fmTrackReverse", true},
};

}  // namespace

void RegisterWindowsAndCommands()
{
    RegisterDistanceDisplay();
    RegisterControlWindows();
    core::RegisterFormClass<TfmTrackReplay>("fmTrackReplay");
    core::RegisterFormClass<TfmRegMap>("fmRegMap", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmMMsimulator>("fmMMsimulator", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmTrackMove>("fmTrackMove");
    // A lambda is needed because the constructor takes track numbers. It starts with 1 and 2,
    // which differ, as bApplyClick demands before it reverses anything.
    core::RegisterFormClass(
        "fmTrackReverse", [] { return static_cast<QWidget*>(new TfmTrackReverse(1, 2)); },
        core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmLegDistance>("fmLegDistance");
    core::RegisterFormClass<TfmWarning>("fmWarning", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmCompassRose>("fmCompassRose", core::FormLife::FreedAtClose);
    // The dialog receives NavigationStateChanged as a callback, which the plain template form of
    // the registration could not pass.
    core::RegisterFormClass(
        "fmSetActiveRoute", [] { return static_cast<QWidget*>(new TfmSetActiveRoute(NavigationStateChanged)); },
        core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmMtProperties>("fmMtProperties", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmMultiTrack>("fmMultiTrack", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmmtSymbol>("fmmtSymbol");
    // The vehicles of other tracks show on the overview too.
    mapview::TfmMapView::PaintMoreSymbols = DrawMultiTrackOnMapView;

    core::RegisterOpenFormCommands(kWindowCommands);
    core::RegisterToggleFormCommand("MovingMapControl1Click", "fmMovingMapControl", "Moving Map Control");
    core::RegisterToggleFormCommand("NavigationControl1Click", "fmNavControl", "Navigation Control");
    core::RegisterToggleFormCommand("SoftwareSimulator1Click", "fmMMsimulator", "NMEA Simulator");
    core::RegisterToggleFormCommand("TrackReplayControl1Click", "fmTrackReplay", "Track Replay Control");
    // Registered by hand because it has a second step: ShowNavigationChoice runs after
    // OpenFormCommand has returned.
    core::RegisterCommand("AlongaRoute1Click", [] {
        core::OpenFormCommand("fmSetActiveRoute", true, "Set Active Route");
        ShowNavigationChoice();
    });
}

}  // namespace navigation
