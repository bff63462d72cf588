// What the NMEA decoders need of the moving map and the main window (the fixes
// themselves go out on gps::ReceiverPositions()). Those subsystems install one host; without it decoding runs against a host
// that reports the moving map stopped and ignores every call.
#pragma once

#include <string>

namespace gps {

class NmeaInputHost {
public:
    virtual ~NmeaInputHost() = default;
    // Moving-map state read by the decoders.
    virtual bool MovingMapOn() { return false; }
    virtual bool DepthFileFound() { return false; }  // "mmDepth.d1" was present at start
    virtual bool MessageInput() { return false; }
    // The main window's "Ignore NMEA Valid Data Flag" menu item.
    virtual bool IgnoreValidDataFlag() { return true; }
    // The main window closes: decoding stops.
    virtual bool AppClosing() { return false; }

    // Entered variation or the variation model's value (east positive).
    virtual double MagneticVariationAt(double /*lat*/, double /*lon*/) { return 0.0; }
    // The position from the receiver's datum (gpsDatum: Garmin PVT datum, else the NMEA
    // datum) to the working datum.
    virtual void ConvertFixToMapDatum(double lat, double lon, double& mapLat, double& mapLon)
    {
        mapLat = lat;
        mapLon = lon;
    }

    // Status bar panel 1 and the lamps it draws (the lamp colours are gps globals).
    virtual std::string StatusPanelText(int /*panel*/) { return {}; }
    virtual void SetStatusPanelText(int /*panel*/, const std::string& /*text*/) {}

    // The moving-map control window's altitude caption and read-out.
    virtual void ShowDepthCaption(const std::string& /*caption*/) {}
    virtual void ShowAltitudeReadout(const std::string& /*text*/) {}
};

// Not owned; nullptr restores the idle host.
void InstallNmeaInputHost(NmeaInputHost* host);
NmeaInputHost& NmeaHost();

}  // namespace gps
