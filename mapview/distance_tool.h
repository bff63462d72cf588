// State of the distance-bearing tool and the marked position: the last two positions
// given to the tool, the summed legs, the leg label text and the caption of the distance
// display window by the kind of object clicked.
#pragma once

#include "platform/hook.h"
#include <functional>
#include <string>

namespace mapview {

struct LatLon {
    double Lat = 0.0;
    double Lon = 0.0;
    bool IsSet() const { return Lat != 0.0 || Lon != 0.0; }  // 0/0 = none
};

// State of the distance-bearing tool and the marked position.
struct DistanceToolState {
    LatLon DistanceOrigin{};
    LatLon PreviousDistanceOrigin{};
    double TotalDistance = 0.0;  // sum of the legs in the display unit
    LatLon MarkedPosition{};
    // The map finder's cross: shown from its find on, as the simulated screen's is while
    // that screen is open.
    bool MarkedPositionShown = false;
};

namespace detail {
extern DistanceToolState distanceToolState;
}

inline DistanceToolState& DistanceTool() { return detail::distanceToolState; }
// Every field back to its start value.
void ResetDistanceToolState();

// What the tool asks of the windows.
struct DistanceToolHooks {
    platform::Hook<bool()> DistanceDisplayVisible{"DistanceToolHooks.DistanceDisplayVisible"};
    // Caption, total text and the leg in metres for the distance display window.
    platform::Hook<void(const std::string& caption, const std::string& total, double legMetres)> ShowLeg{
        "DistanceToolHooks.ShowLeg"};
    // Distance and bearing from the line's origin to the cursor, while the display shows.
    platform::Hook<void(const LatLon& origin, const LatLon& cursor)> ShowDistanceAndBearing{"DistanceToolHooks.ShowDistanceAndBearing"};
    platform::Hook<bool()> CursorLineAttached{"DistanceToolHooks.CursorLineAttached"};  // "Attach Cursor Line to Position" checked
    // The mark-position button (bGPScenter2) is down: the tool's line is drawn.
    platform::Hook<bool()> MarkPositionButtonDown{"DistanceToolHooks.MarkPositionButtonDown"};
    platform::Hook<void()> RepaintMap{"DistanceToolHooks.RepaintMap"};
};
DistanceToolHooks& DistanceHooks();

// Caption of the distance display window for an object kind ("wp", "mf" ...); empty for
// a kind that leaves the caption as it is. featureName is used for "mf".
std::string DistanceCaption(const std::string& kind, int number, const std::string& featureName);

// Gives the tool a new position clicked on an object of the given kind and number.
void SetDistanceBearingOrigin(const std::string& kind, int number, double lat, double lon,
                              const std::string& featureName = {});

// The leg label from the previous to the current position: " " distance, then the true or
// magnetic bearing ("  b° Tr " or "  m° Mg ").
std::string DistanceLabelText(const LatLon& previous, const LatLon& current);

}  // namespace mapview
