// The decoders' host of the position fuzz targets: the moving map on, so that every fix
// goes all the way, and the status panel text kept (bounded) as the window would show it.
#pragma once

#include "gps/nmea_host.h"

#include <string>

struct MovingMapNmeaHost : gps::IdleNmeaHost {
    std::string panel;
    bool MovingMapOn() override { return true; }
    std::string StatusPanelText(int) override { return panel; }
    void SetStatusPanelText(int, const std::string& t) override { panel = t.substr(0, 200); }
};
