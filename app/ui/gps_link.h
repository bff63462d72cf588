// The main window's receiver link: received lines routed by the configured protocol to
// the decoders, what the decoders ask of the main window (status texts, the "Ignore
// NMEA Valid Data Flag" item, closing, magnetic variation, the control window's
// altitude box), and the moving map's host: the poll timer of the position exchange
// file, menus, the control window, the cursor zoom window and the distance line. The
// map pane host of the navigation windows is installed with it.
#pragma once

#include "gps/nmea_host.h"
#include "gps/receiver_link_host.h"
#include "navigation/map_pane_host.h"
#include "navigation/moving_map_host.h"

#include <array>
#include <memory>
#include <optional>

class QByteArray;

namespace gps {
class ReceivedLineBridge;
}
namespace mapview {
class MapObjectsLayer;
class MapPane;
}  // namespace mapview

namespace app {

class TfmMainForm;

class TGpsLink final : public gps::NmeaInputHost, public navigation::MovingMapHost, public gps::ReceiverLinkHost {
public:
    // Creates the line bridge, installs itself as the decoders', the moving map's and the
    // receiver transfers' host and the main window's map pane as the navigation pane
    // host, and connects the moving map.
    explicit TGpsLink(TfmMainForm& form);
    ~TGpsLink() override;
    TGpsLink(const TGpsLink&) = delete;
    TGpsLink& operator=(const TGpsLink&) = delete;

    // One received line on the user-interface thread.
    void LineReceived(const QByteArray& line);

    // ---- the decoders' host
    bool MovingMapOn() override;
    bool DepthFileFound() override;
    bool MessageInput() override;
    bool IgnoreValidDataFlag() override;
    bool AppClosing() override;
    std::string StatusPanelText(int panel) override;
    void SetStatusPanelText(int panel, const std::string& text) override;
    void ShowDepthCaption(const std::string& caption) override;
    void ShowAltitudeReadout(const std::string& text) override;

    // ---- the moving map's host
    std::string StatusText(int panel) override;
    bool AutoScrollMap() override;
    bool AttachCursorLine() override;
    void ShowRunning(bool running) override;
    void EnableStartButton(bool enabled) override;
    void DisableCommunicationItems() override;
    void ShowDepthCaption() override;
    void StartExchangeFilePoll() override;
    void StopExchangeFilePoll() override;
    void FollowPosition(int fullX, int fullY) override;
    bool ApplicationActive() override;
    void DrawDistanceLine(double lat1, double lon1, double lat2, double lon2) override;

    // ---- the receiver transfers' host
    void StopMovingMap() override;

private:
    TfmMainForm& form_;
    std::unique_ptr<gps::ReceivedLineBridge> bridge_;
    std::unique_ptr<navigation::MapPaneHost> pane_;
    // Status panels 0 to 2 as they were before the moving map narrowed them.
    std::optional<std::array<int, 3>> panelWidthsBeforeRun_;
};

// The map pane draws the replayed stretch of the track replay and knows when the moving
// map runs.
void ConnectMovingMapToPane(mapview::MapPane& pane);
// The objects layer's part of it: the replayed stretch and whether the moving map runs.
void ConnectMovingMapToObjects(mapview::MapObjectsLayer& objects);

}  // namespace app
