// The installed NMEA input host.
#include "gps/nmea_host.h"

#include <atomic>

namespace gps {

namespace {
// No moving map and no main window: the valid-data flag is ignored, positions stay on the
// receiver's datum, and nothing is shown.
class IdleNmeaHost final : public NmeaInputHost {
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

IdleNmeaHost idleHost;
std::atomic<NmeaInputHost*> installed{nullptr};
}  // namespace

void InstallNmeaInputHost(NmeaInputHost* host) { installed = host; }

NmeaInputHost& NmeaHost()
{
    NmeaInputHost* h = installed.load();
    return h ? *h : idleHost;
}

}  // namespace gps
