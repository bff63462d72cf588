// The installed NMEA input host.
#include "gps/nmea_host.h"
#include "platform/hook.h"

#include <atomic>

namespace gps {

namespace {

// No reset: an idle stand-in, which keeps no values
IdleNmeaHost idleHost;
std::atomic<NmeaInputHost*> installed{nullptr};
}  // namespace

namespace {
const platform::HostWatch watchedNmeaInputHost{"InstallNmeaInputHost", installed};
}  // namespace
void InstallNmeaInputHost(NmeaInputHost* host) { installed = host; }

NmeaInputHost& NmeaHost()
{
    NmeaInputHost* h = installed.load();
    return h ? *h : idleHost;
}

}  // namespace gps
