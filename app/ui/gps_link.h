// The main window's receiver link: received lines routed by the configured protocol to
// the decoders, what the decoders ask of the main window (status texts, the "Ignore
// NMEA Valid Data Flag" item, closing), and starting and stopping communication over
// the GPS port or the position exchange file.
#pragma once

#include "gps/nmea_host.h"

#include <memory>

class QByteArray;

namespace gps::ui {
class ReceivedLineBridge;
}

namespace app {

class TfmMainForm;

class TGpsLink final : public gps::NmeaInputHost {
public:
    // Creates the line bridge, installs itself as the decoders' host and, where no
    // moving map or Garmin link has installed its own, the start, stop and port-close
    // hooks of the services.
    explicit TGpsLink(TfmMainForm& form);
    ~TGpsLink() override;
    TGpsLink(const TGpsLink&) = delete;
    TGpsLink& operator=(const TGpsLink&) = delete;

    // Opens the receiver link (inputMode 0: the configured make's port; 1 and 2:
    // sentences or positions from another program, no port). The menu items follow;
    // a link that cannot be opened shows "Could not Initialize Communications".
    bool Start(bool freshStart, int inputMode);
    // Closes the port (or stops polling the exchange file); nothing when not running.
    void Stop();
    bool Running() const { return running_; }

    // One received line on the user-interface thread.
    void LineReceived(const QByteArray& line);

    bool MovingMapOn() override { return running_; }
    bool DepthFileFound() override { return depthFileFound_; }
    bool MessageInput() override { return messageInput_; }
    bool IgnoreValidDataFlag() override;
    bool AppClosing() override;
    void ProcessMovingMapFix(double lat, double lon, double course, double fixTimeUtc) override;
    void ConvertFixToMapDatum(double lat, double lon, double& mapLat, double& mapLon) override;
    std::string StatusPanelText(int panel) override;
    void SetStatusPanelText(int panel, const std::string& text) override;

private:
    bool OpenReceiverPort();
    void ResetFixStatus();

    TfmMainForm& form_;
    std::unique_ptr<gps::ui::ReceivedLineBridge> bridge_;
    bool ownsStartHooks_ = false;
    bool ownsCloseHook_ = false;
    bool running_ = false;
    bool startingGarminLink_ = false;
    bool fileInput_ = false;
    bool messageInput_ = false;
    bool depthFileFound_ = false;
};

}  // namespace app
