// The installedLink receiver link host.
#include "gps/receiver_link_host.h"
#include "platform/hook.h"

namespace gps {

namespace {
// No reset: an idle stand-in, which keeps no values
IdleReceiverLinkHost idleLink;
ReceiverLinkHost* installedLink = nullptr;
}  // namespace

namespace {
const platform::HostWatch watchedReceiverLinkHost{"InstallReceiverLinkHost", installedLink};
}  // namespace
void InstallReceiverLinkHost(ReceiverLinkHost* host) { installedLink = host; }

ReceiverLinkHost& ReceiverLinkHostOf() { return installedLink ? *installedLink : idleLink; }

}  // namespace gps
