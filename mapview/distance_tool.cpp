// State of the distance-bearing tool (see distance_tool.h).
#include "mapview/distance_tool.h"

#include "core/globals.h"
#include "core/units.h"
#include "core/string_helpers.h"
#include "core/unknown_values.h"
#include "data/map_calibration.h"
#include "geodesy/distance_bearing.h"
#include "geodesy/magnetic_variation.h"
#include "platform/state_reset.h"

namespace mapview {


// Keeps the running state of the distance tool. SetDistanceBearingOrigin drives it: while the
// distance window shows and an origin is set, the leg from the old origin to the new position is
// added to the total and handed to the window through the hooks, under the title DistanceCaption
// builds. DistanceLabelText works only from the two positions passed to it and leaves the state
// alone. ResetDistanceToolState puts the state back to its start values and is registered for the
// platform's reset; the hooks are not part of it.
DistanceToolHooks& DistanceHooks()
{
    // No reset: seams only, which the test programs and shut-down empty
    static DistanceToolHooks hooks;
    return hooks;
}

std::string DistanceCaption(const std::string& kind, int number, const std::string& featureName)
{
    using core::ResourceString;
    const std::string n = std::to_string(number);
    if (kind == "pos" || kind == "mm") return ResourceString("Distance & Bearing from Position");
    if (kind == "mark") return ResourceString("Distance & Bearing from Mark");
    if (kind == "mc" || kind == "pt") return ResourceString("Distance & Bearing from Point");
    if (kind == "tp") return ResourceString("Distance & Bearing from Track Point");
    if (kind == "ev") return ResourceString("Distance & Bearing from Event") + " " + n;
    if (kind == "mf")
        return ResourceString("Distance & Bearing from Mf") + " " + n + " " +
               core::TrimBlanks("[" + featureName + "]");
    // The waypoint number again in the brackets, as the system has always shown it.
    if (kind == "wp")
        return ResourceString("Distance & Bearing from Wpt") + " " + n + " " +
               core::TrimBlanks("[" + n + "]");
    // An unlisted kind gives an empty caption, which SetDistanceBearingOrigin still passes on to
    // ShowLeg.
    return {};
}

void SetDistanceBearingOrigin(const std::string& kind, int number, double lat, double lon,
                              const std::string& featureName)
{
    DistanceToolHooks& hooks = DistanceHooks();
    // Copied before the origin can move below. When the cursor line is attached the origin stays,
    // so both positions end up equal.
    DistanceTool().PreviousDistanceOrigin = DistanceTool().DistanceOrigin;
    // With no origin yet, the position only starts the chain: nothing is added to the total and
    // the window is not asked.
    if (DistanceTool().DistanceOrigin.IsSet() && hooks.DistanceDisplayVisible()) {
        const double leg =
            geodesy::DistanceInUnit("", DistanceTool().DistanceOrigin.Lat, DistanceTool().DistanceOrigin.Lon, lat, lon);
        DistanceTool().TotalDistance += leg;
        const double metres = geodesy::DistanceInUnit("meters", DistanceTool().DistanceOrigin.Lat,
                                                  DistanceTool().DistanceOrigin.Lon, lat, lon);
        hooks.ShowLeg(DistanceCaption(kind, number, featureName),
                      core::FormatFixed(DistanceTool().TotalDistance, 10, 3), metres);
    }
    // This must follow the leg's calculation, which needs the old origin. An attached line keeps
    // its origin, so successive legs all start from that same point.
    if (!(hooks.CursorLineAttached())) DistanceTool().DistanceOrigin = {lat, lon};
    // The old line is gone with the next paint; only object clicks redraw at once.
    if (kind != "pos") hooks.RepaintMap();
}

std::string DistanceLabelText(const LatLon& previous, const LatLon& current)
{
    const double distance =
        geodesy::DistanceInUnit("", previous.Lat, previous.Lon, current.Lat, current.Lon);
    std::string text = " " + core::FormatFixed(distance, 10, 2);
    const double b = geodesy::BearingDegrees(previous.Lat, previous.Lon, current.Lat, current.Lon);
    const double m = geodesy::TrueToMagneticBearing(geodesy::kNoMagneticVariation, b, previous.Lat, previous.Lon,
                                                    data::ManualMagneticVariation());
    // One byte, not the two-byte UTF-8 form, so the label has to be shown as single-byte text.
    const std::string degree = "\xB0";
    if (core::TrueBearings() || m == core::Unknown)
        text += "  " + core::FormatFixed(b, 10, 1) + degree + " " + core::ResourceString("Tr") + " ";
    else
        text += "  " + core::FormatFixed(m, 10, 1) + degree + " " + core::ResourceString("Mg") + " ";
    return text;
}

namespace detail {
DistanceToolState distanceToolState;
}

void ResetDistanceToolState() { detail::distanceToolState = DistanceToolState{}; }
const platform::StateReset distanceToolReset{"mapview/distance_tool", ResetDistanceToolState};

}  // namespace mapview
