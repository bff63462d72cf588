// What the receiver transfers ask of the moving map: a transfer takes the serial port, so
// the moving map stops reading it first. The program installs the host; without it there
// is no moving map to stop.
#pragma once

namespace gps {

class ReceiverLinkHost {
public:
    virtual ~ReceiverLinkHost() = default;
    virtual void StopMovingMap() = 0;
};

class IdleReceiverLinkHost : public ReceiverLinkHost {
public:
    void StopMovingMap() override {}
};

// Not owned; nullptr restores the idle host.
void InstallReceiverLinkHost(ReceiverLinkHost* host);
ReceiverLinkHost& ReceiverLinkHostOf();

}  // namespace gps
