// Receiver, moving-map and navigation commands of the main window.
#include "app/gps_commands.h"

#include "core/globals.h"
#include "core/settings_keys.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "data/data_file_fields.h"
#include "data/object_stores.h"
#include "data/symbols.h"
#include "data/object_tables.h"
#include "gps/nmea_input.h"
#include "navigation/navigation.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/system_reason.h"

#include <cerrno>
#include <cmath>
#include <cstdio>

#include <unistd.h>

namespace app {

// Turns the current receiver fix into waypoints, starts and cancels navigation, and keeps the
// track log's settings. The man-overboard and marker commands test the fix themselves and then
// share CreatePositionWaypoint, which returns the new slot or 0. Navigation starts through
// StartNavigationToWaypoint, which changes the navigation state before calling
// NavigationStateChanged; cancelling keeps that order. The log setters change the value in memory
// and write it to the settings at once.
bool NavigationRunning()
{
    return core::TheSettings().NavigationMode == 1 || core::TheSettings().ActiveRouteNumber >= 0;
}

std::string DateTimeText(double days)
{
    // Days since 30 Dec 1899 to a civil date (proleptic Gregorian).
    const double whole = std::floor(days);
    // Counting years from 1 March puts the leap day last in the year. Day 0 gives z = 693899, era
    // 4, year 1899, doy 304 and mp 9, which comes out as 30/12/1899.
    long z = static_cast<long>(whole) + 693594 + 306 - 1;  // days since 1 Mar 0000
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long y = yoe + era * 400;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1;
    const long m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close a year that began in March, so they belong to the next calendar
    // year.
    if (m <= 2) ++y;
    long secs = std::lround((days - whole) * 86400.0);
    // The date is already fixed, so a time that rounds up to midnight is held at 23:59:59 instead
    // of printing 24:00:00.
    if (secs >= 86400) secs = 86399;
    char text[96];
    std::snprintf(text, sizeof text, "%02ld/%02ld/%04ld %02ld:%02ld:%02ld", d, m, y, secs / 3600, secs / 60 % 60,
                  secs % 60);
    return text;
}

// Kind 7 makes a "MOB" waypoint and any other kind a "MKR" one; slot 12 with kind 7 proposes
// "MOB12". The fix is used as it stands, so callers check it first.
int CreatePositionWaypoint(int kind)
{
    const int slot = data::FindFreeWaypointSlot();
    if (slot < 0) {
        data::StoreStatus().Beep();
        platform::MessageDlg(core::ResourceString("There are no more free Waypoints to Allocate"),
                             platform::MsgDlgType::Error, platform::mbOK);
        return 0;
    }
    data::InitWaypointDisplay(slot);
    data::WayPoints& wp = data::WaypointTable[slot];
    wp.Symbol = static_cast<std::int16_t>(core::TheSettings().DefaultWaypointSymbol);
    wp.Lon = gps::FixStateOf().Lon;
    wp.Lat = gps::FixStateOf().Lat;
    wp.Name = data::MakeUniqueWaypointName((kind == 7 ? "MOB" : "MKR") + std::to_string(slot));
    // One clock reading serves both the description and Date, so the two agree.
    const double now = core::LocalTimeNow();
    wp.Description = (kind == 7 ? "Man Overboard " : "Position Marker ") + DateTimeText(now);
    wp.Date = now;
    wp.DisplayFormat = kind;
    wp.Altitude = gps::FixStateOf().AltitudeFt;
    data::StoreMapView().CreateWaypointControl(slot);
    data::UpdateWaypointFileButton(false);
    return slot;
}

void StartNavigationToWaypoint(int target)
{
    navigation::StartWaypointNavigation(target);
    navigation::NavigationStateChanged(true);
}

void ManOverboardCommand()
{
    // Only 0 in both coordinates counts as having no fix; a position on the equator with a nonzero
    // longitude passes.
    if (gps::FixStateOf().Lat == 0 && gps::FixStateOf().Lon == 0) return;
    if (const int wp = CreatePositionWaypoint(7); wp > 0) StartNavigationToWaypoint(wp);
}

void MarkerCommand()
{
    if (gps::FixStateOf().Lat != 0 || gps::FixStateOf().Lon != 0) CreatePositionWaypoint(8);
}

void NavigateToWaypointCommand(int waypoint)
{
    if (waypoint < 1 || waypoint > data::WaypointSlots) return;
    StartNavigationToWaypoint(waypoint);
}

void NavigateToMapFeatureCommand(int feature)
{
    if (feature < 1 || feature > data::MapFeatureSlots) return;
    const data::MapFeatures& mf = data::MapFeatureTable[feature];
    const int wp = mf.WaypointNumber;
    if (wp < 1 || wp > data::WaypointSlots) return;
    // The linked waypoint is overwritten from the feature, so navigation heads for the feature's
    // present position even if the waypoint was edited separately.
    data::WaypointTable[wp].Lon = mf.Lon;
    data::WaypointTable[wp].Lat = mf.Lat;
    data::WaypointTable[wp].Name = mf.WaypointName;
    StartNavigationToWaypoint(wp);
}

void CancelNavigationCommand()
{
    navigation::CancelNavigation();
    navigation::NavigationStateChanged(false);
}

void SetLogTrackToMap(bool on)
{
    core::TheSettings().AutoLogTrackToMap = on;
    core::WriteSetting(core::keys::AutoLogTrackToMap, on);
}

void SetLogTrackToFile(bool on)
{
    core::TheSettings().AutoLogTrackToFile = on;
    core::WriteSetting(core::keys::AutoLogTrackToFile, on);
}

// The extension is always replaced: "/logs/run.txt" becomes "/logs/run.plt". Blank input selects
// mmTrack.plt in the program folder, and the name now in force is returned.
std::string SetTrackLogFileName(const std::string& entered)
{
    std::string name =
        core::IsBlank(entered) ? core::TheProgramFiles().ProgramFolder + "/mmTrack.plt" : core::TrimBlanks(entered);
    const std::size_t sep = name.find_last_of("/\\");
    const std::size_t dot = name.rfind('.');
    // A dot counts only after the last separator, so "/logs.v2/run" keeps its folder name and
    // becomes "/logs.v2/run.plt".
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) name.erase(dot);
    core::TheProgramFiles().AutoTrackLogFileName = name + ".plt";
    core::WriteSetting(core::keys::AutoTrackLogFileName, core::TheProgramFiles().AutoTrackLogFileName);
    return core::TheProgramFiles().AutoTrackLogFileName;
}

void ClearTrackLogFileCommand()
{
    const std::string crlf = "\r\n";
    const std::string text = core::ResourceString("Clear the Track Log File.") + crlf + crlf +
                             core::ResourceString(
                                 "This file is created automatically when using Moving Map and logging "
                                 "Track points.") +
                             crlf + crlf + platform::PathInMessage(core::TheProgramFiles().AutoTrackLogFileName);
    if (platform::MessageDlg(text, platform::MsgDlgType::Confirmation, platform::mbYesNo) != platform::ModalResult::Yes)
        return;
    // A missing log is already clear. unlink, not remove: a folder in the log's place is no
    // log, and an empty one must not go.
    const std::string& log = core::TheProgramFiles().AutoTrackLogFileName;
    if (::unlink(log.c_str()) == 0) return;
    // errno is copied at once because the calls that build the message could overwrite it.
    const int error = errno;
    if (error != ENOENT)
        data::ShowFileError(core::ResourceString("Cannot erase file %1: %2",
                                                 {platform::PathInMessage(log), platform::SystemReason(error)}));
}

}  // namespace app
