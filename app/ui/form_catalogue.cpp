// The catalogue of windows by form name. A subsystem that builds one of the windows
// below replaces its placeholder line by RegisterFormClass<TheClass>("fmName").
#include "app/ui/form_registry.h"
#include "app/ui/main_form.h"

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
    RegisterPlaceholderForm("fmNMEAout", "NMEA Output");
    RegisterPlaceholderForm("fmPointControl", "Point Control");
    RegisterPlaceholderForm("fmTrackControl", "Track Control");
    RegisterPlaceholderForm("fmIcons", "Symbols");
    RegisterPlaceholderForm("fmRoutes", "Routes");
    RegisterPlaceholderForm("fmGPSstop", "Stop Transfer");

    // Windows the command-line switches open.
    RegisterPlaceholderForm("fmMovingMapControl", "Moving Map Control");
    RegisterPlaceholderForm("fmNavControl", "Navigation Control");
    RegisterPlaceholderForm("fmGPSfix", "GPS Fix");
}

}  // namespace app
