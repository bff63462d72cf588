// The installed receiver link host.
#include "gps/receiver_link_host.h"

namespace gps {

namespace {
IdleReceiverLinkHost idleHost;
ReceiverLinkHost* installed = nullptr;
}  // namespace

void InstallReceiverLinkHost(ReceiverLinkHost* host) { installed = host; }

ReceiverLinkHost& ReceiverLinkHostOf() { return installed ? *installed : idleHost; }

}  // namespace gps
