// What the NMEA decoders need of the moving map and the main window (the fixes
// themselves go out on gps::ReceiverPositions()). Those subsystems install one host;
// without it decoding runs against an idle host that reports the moving map stopped and
// shows nothing.
#pragma once

#include <string>

namespace gps {

class NmeaInputHost {
public:
    virtual ~NmeaInputHost() = default;
    // Moving-map state read by the decoders.
    virtual bool MovingMapOn() = 0;
    virtual bool DepthFileFound() = 0;  // "mmDepth.d1" was present at start
    virtual bool MessageInput() = 0;
    // The main window's "Ignore NMEA Valid Data Flag" menu item.
    virtual bool IgnoreValidDataFlag() = 0;
    // The main window closes: decoding stops.
    virtual bool AppClosing() = 0;

    // Status bar panel 1 and the lamps it draws (the lamp colours are gps globals).
    virtual std::string StatusPanelText(int panel) = 0;
    virtual void SetStatusPanelText(int panel, const std::string& text) = 0;

    // The moving-map control window's altitude caption and read-out.
    virtual void ShowDepthCaption(const std::string& caption) = 0;
    virtual void ShowAltitudeReadout(const std::string& text) = 0;
};

// No moving map and no main window: the valid-data flag is ignored, positions stay on the
// receiver's datum, and nothing is shown.
class IdleNmeaHost : public NmeaInputHost {
public:
    bool MovingMapOn() override { return false; }
    bool DepthFileFound() override { return false; }
    bool MessageInput() override { return false; }
    bool IgnoreValidDataFlag() override { return true; }
    bool AppClosing() override { return false; }
    std::string StatusPanelText(int) override { return {}; }
    void SetStatusPanelText(int, const std::string&) override {}
    void ShowDepthCaption(const std::string&) override {}
    void ShowAltitudeReadout(const std::string&) override {}
};

// Not owned; nullptr restores the idle host.
void InstallNmeaInputHost(NmeaInputHost* host);
NmeaInputHost& NmeaHost();

}  // namespace gps
