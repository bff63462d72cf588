// A decoders' host for tests: the moving map stopped, the valid-data flag ignored, no
// variation, positions kept on the receiver's datum, nothing shown. Tests override what
// they look at.
#pragma once

#include "gps/nmea_host.h"

#include <string>

namespace testsupport {

class NmeaHostStub : public gps::NmeaInputHost {
public:
    bool MovingMapOn() override { return false; }
    bool DepthFileFound() override { return false; }
    bool MessageInput() override { return false; }
    bool IgnoreValidDataFlag() override { return true; }
    bool AppClosing() override { return false; }
    double MagneticVariationAt(double, double) override { return 0.0; }
    void ConvertFixToMapDatum(double lat, double lon, double& mapLat, double& mapLon) override
    {
        mapLat = lat;
        mapLon = lon;
    }
    std::string StatusPanelText(int) override { return {}; }
    void SetStatusPanelText(int, const std::string&) override {}
    void ShowDepthCaption(const std::string&) override {}
    void ShowAltitudeReadout(const std::string&) override {}
};

}  // namespace testsupport
