// The receiver makes' driver rows and the moving map's link through them.
#include "gps/receiver_drivers.h"

#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "gps/garmin_commands.h"
#include "gps/garmin_link.h"
#include "gps/lowrance_link.h"
#include "gps/magellan_link.h"
#include "gps/mlr_link.h"
#include "gps/garmin_sequences.h"
#include "gps/lowrance_commands.h"
#include "gps/magellan_commands.h"
#include "gps/mlr_commands.h"
#include "gps/nmea_host.h"
#include "gps/nmea_input.h"
#include "gps/serial_link.h"
#include "gps/silva_link.h"
#include "gps/silva_commands.h"
#include "gps/wpl_transfer.h"
#include "platform/dialogs.h"

#include <cmath>
#include <cstdlib>

namespace gps {

namespace {

bool OpenNmeaPort() { return OpenGpsPort(true); }

// An NMEA receiver that may need the wake-up text of a Tripmate first.
bool OpenNmeaReceiver()
{
    if (!OpenGpsPort(true)) return false;
    if (core::TheSettings().TripmateWakeUp) {
        // The delay is typed into the settings file by hand: an empty one is no delay; one
        // that is no number is told, and the default waited, not the number it begins with.
        const std::string delay = core::ReadIniString("Tripmate", "Delay", "5000");
        double ms = core::IsBlank(delay) ? 0 : 5000;
        if (!core::IsBlank(delay) && !core::TryTextToNumber(delay, ms))
            platform::ShowMessage(core::NotANumberMessage("Tripmate Delay", delay));
        core::WaitMilliseconds(ms > 0 ? core::TruncToInt(std::round(ms)) : 0);
        WriteGpsPort("ASTRAL\r\n");
    }
    return true;
}

bool OpenGarminReceiver()
{
    if (!core::TheSettings().UsePvt) return OpenNmeaReceiver();
    const bool linked = GarminOpenLink(false);
    if (linked && GarminPvtOn()) return true;
    if (linked) GarminClosePort();
    return false;
}

void CloseGarminReceiver()
{
    if (GarminLink().PvtOn) GarminPvtOff();
}

void NothingToClose() {}

void DecodeGarminLine(const std::string& line)
{
    if (core::TheSettings().UsePvt)
        DecodeGarminPvtPacket(line);
    else
        ProcessNmeaLine(line);
}

// A plain NMEA receiver outside the moving map is sending its waypoints.
void DecodeNmeaOnlyLine(const std::string& line)
{
    if (NmeaHost().MovingMapOn())
        ProcessNmeaLine(line);
    else
        StoreWplLine(line);
}

// The makes whose route routines report their failures themselves and answer nothing.
template <void (*transfer)(int)>
bool Reporting(int route)
{
    transfer(route);
    return true;
}

// A Lowrance receiver answers for every route number it holds: the route comes, or the
// download failed.
RouteGet LowranceRouteGet(int route)
{
    return LowranceGetSelectedRoute(route) ? RouteGet::Received : RouteGet::Failed;
}

const core::ReceiverMake* Make(const char* keyword) { return core::FindReceiverMake(keyword); }

}  // namespace

const std::vector<ReceiverDriver>& ReceiverDrivers()
{
    using MK = MergeKeys;
    using SS = SimulatedScreen;
    static const std::vector<ReceiverDriver> drivers = {
        {Make("garmin"), OpenGarminReceiver, CloseGarminReceiver, DecodeGarminLine, GarminSendWaypoints,
         GarminSendSingleWaypoint, Reporting<GarminSendRoute>, GarminGetSelectedRoute, GarminMergeWaypoints, nullptr,
         RequestGarminAbort, MK::NameOrPosition, SS::Garmin, SS::Garmin, true, false, false, false, true},
        {Make("lowrance"), OpenNmeaPort, NothingToClose, ProcessNmeaLine, LowranceSendWaypoints,
         LowranceSendSingleWaypoint, LowranceSendSelectedRoute, LowranceRouteGet, LowranceMergeWaypoints,
         LowranceMergeEvents, RequestLowranceAbort, MK::NumberNameOrPosition, SS::Lowrance, SS::Lowrance, false, false,
         false, true, true},
        {Make("magellan"), OpenNmeaReceiver, NothingToClose, ProcessNmeaLine, MagellanSendWaypoints,
         MagellanSendSingleWaypoint, Reporting<MagellanSendRoutes>, MagellanGetRoutes, nullptr, nullptr,
         RequestMagellanAbort, MK::NameOrPosition, SS::None, SS::Garmin, false, false, true, false, false},
        {Make("mlr"), OpenNmeaPort, NothingToClose, ProcessNmeaLine, MlrSendWaypoints, MlrSendSingleWaypoint,
         Reporting<MlrSendRoutes>, MlrGetRoutes, nullptr, nullptr, RequestMlrAbort, MK::NumberNameOrPosition,
         SS::None, SS::Garmin, false, false, false, false, false},
        {Make("silva"), OpenNmeaPort, NothingToClose, ProcessNmeaLine, SilvaSendWaypoints, SilvaSendSingleWaypoint,
         Reporting<SilvaSendRoutes>, SilvaGetRoutes, nullptr, nullptr, RequestSilvaAbort,
         MK::NumberNameOrPosition, SS::None, SS::Garmin, false, false, false, false, false},
        {Make("nmea"), OpenNmeaReceiver, NothingToClose, DecodeNmeaOnlyLine, SendWplWaypoints, nullptr, nullptr,
         nullptr, nullptr, nullptr, nullptr, MK::NumberNameOrPosition, SS::None, SS::None, false, true, false, false,
         false},
    };
    return drivers;
}

const ReceiverDriver* FindReceiverDriver(const std::string& keyword)
{
    const core::ReceiverMake* make = core::FindReceiverMake(keyword);
    if (!make) return nullptr;
    for (const ReceiverDriver& d : ReceiverDrivers())
        if (d.make == make) return &d;
    return nullptr;
}

const ReceiverDriver* ConfiguredReceiver() { return FindReceiverDriver(core::TheSettings().GpsMake); }

bool OpenReceiverLink()
{
    CloseGpsPort();
    const ReceiverDriver* driver = ConfiguredReceiver();
    if (!driver) {
        // A hand-edited "GPS Make" that matches no make's caption.
        platform::ShowMessage(core::ResourceString("The GPS Make is not known") + ": \"" +
                              core::TheSettings().GpsMakeName + "\"");
        return false;
    }
    return driver->openLink();
}

void CloseReceiverLink()
{
    StopReadThread();
    if (const ReceiverDriver* driver = ConfiguredReceiver()) driver->closeLink();
    CloseGpsPort();
}

void DecodeReceivedLine(const std::string& line)
{
    const ReceiverDriver* driver = ConfiguredReceiver();
    if (driver)
        driver->decodeLine(line);
    else
        ProcessNmeaLine(line);
}

bool GarminFramesConfigured()
{
    // The setting first: every decoded position asks, and finding the make compares names.
    if (!core::TheSettings().UsePvt) return false;
    const ReceiverDriver* driver = ConfiguredReceiver();
    return driver && driver->framesWithPvt;
}

}  // namespace gps
