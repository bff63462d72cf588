/*
 * Connects the elevation windows to the rest of the program at start-up.
 * RegisterWindowsAndCommands first makes the window classes known by name, then installs the graph
 * hook and the elevation source, and last registers the menu commands, which refer to those names.
 */
#include "elevation/ui/registration.h"

#include "core/ui/form_registry.h"
#include "elevation/ui/elevation_config_window.h"
#include "elevation/ui/elevation_control_window.h"
#include "elevation/ui/elevation_display_window.h"
#include "elevation/ui/elevation_install.h"
#include "elevation/ui/map_profile_window.h"
#include "elevation/ui/track_filter_window.h"
#include "elevation/ui/track_graph_window.h"

namespace elevation {

namespace {

// The second text in each row is a form name registered below; a renamed form has to change in
// both places.
constexpr core::WindowCommand kWindowCommands[] = {
    {"TrackFilterControl1Click", "fmTrackFilter", false},
    {"TrackProfile1Click", "fmTrackGraph", false},
    {"ElevationControl1Click", "fmElevControl", false},
    {"ElevationProfile1Click", "fmMapProfile", false},
    {"ShowElevationDisplay1Click", "fmElevationDisplay", false},
    {"ElevationConfigurationClick", "fmElevConfig", true},
};

}  // namespace

void RegisterWindowsAndCommands()
{
    core::RegisterFormClass<TfmElevConfig>("fmElevConfig", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmElevationDisplay>("fmElevationDisplay", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmMapprofile>("fmMapProfile", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmTrackFilter>("fmTrackFilter", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmTrackGraph>("fmTrackGraph", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmElevControl>("fmElevControl", core::FormLife::FreedAtClose);
    // The profile window reaches the graph only through this hook; a form of another type, or
    // none, makes the cast null and the call does nothing.
    TfmMapprofile::ShowTrackGraph = [](int track) {
        if (auto* graph = qobject_cast<TfmTrackGraph*>(core::GetForm("fmTrackGraph"))) graph->ShowTrack(track);
    };
    InstallElevation();
    core::RegisterOpenFormCommands(kWindowCommands);
}

}  // namespace elevation
