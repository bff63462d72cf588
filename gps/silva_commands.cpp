// The Brunton/Silva transfer commands on the stores.
#include "gps/silva_commands.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/route_table.h"
#include "data/symbols.h"
#include "data/track_dates.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "gps/received_refresh.h"
#include "gps/silva_link.h"
#include "gps/transfer_frame.h"
#include "platform/dialogs.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace gps {

namespace {

// Moves waypoints, routes and track 1 between a Silva receiver and the program's tables, and
// deletes waypoints and routes on the receiver. A command builds a frame with SilvaFrame and hands
// it to RunTransfer with a body: the frame opens and closes the port, the body does the exchange.
// Both share a Link, whose started flag tells the close whether to send the stop command.
// Positions are WGS84 on the link and in the map's datum in the tables. Routes carry waypoint
// numbers, so the waypoints have to be in place first.
constexpr int kSilvaRoutes = 10;
constexpr int kRouteRecordNumbers = 8;
constexpr int kMaxRouteRecords = 13;
// A route goes to the receiver from its first 100 points: 13 records of eight numbers
// hold them, and the header counts no point that no record carries.
constexpr int kSentRoutePoints = 100;

// Once the link is up (and a command's start exchange answered) the receiver is taken
// out of packet mode again at the end, also after a later failure.
struct Link {
    bool started = false;
};

// Builds the parts the commands have in common. The close looks at link->started when it runs, not
// when the frame is made, so a body that sets the flag halfway still gets the stop command. The
// port is closed whether or not the flag is set.
TransferFrame SilvaFrame(const std::shared_ptr<Link>& link, const std::string& confirmation = "", bool redraw = false)
{
    TransferFrame f;
    f.confirmation = confirmation;
    f.open = [] {
        if (SilvaOpenLink(false)) return true;
        SilvaClosePort();  // no receiver: the port is not left open
        return false;
    };
    f.close = [link] {
        if (link->started) {
            core::WaitMilliseconds(10);
            SilvaStopLink();
        }
        SilvaClosePort();
    };
    f.redraw = redraw;
    return f;
}

// The highest waypoint number that both the capacity setting and the table allow. A negative
// setting gives 0, and the loop over the slots then does nothing.
int SilvaWaypointLimit() { return std::clamp(core::TheSettings().WaypointCapacity, 0, data::WaypointSlots); }

void SilvaToWorkingDatum(double& lat, double& lon)
{
    geodesy::ConvertDatum(geodesy::Wgs84DatumIndex, core::TheMapSession().SourceDatumIndex, lat, lon);
}
void SilvaToWgs84(double& lat, double& lon)
{
    geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, geodesy::Wgs84DatumIndex, lat, lon);
}

bool SendSlot(int slot)
{
    const data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(slot)];
    // The position is copied first, because the conversion works in place and would otherwise
    // shift the stored waypoint with each send.
    double lat = w.Lat, lon = w.Lon;
    SilvaToWgs84(lat, lon);
    return SilvaSendWaypoint(slot, w.Name, w.Altitude, w.Date, lon, lat);
}

// Routes 1 to 10 for a number below 1, else the one route (none outside the receiver's).
std::pair<int, int> RouteRange(int route)
{
    // Route 0 gives 1 to 10, and route 3 gives 3 to 3. Route 12 gives 12 to 10, a range the
    // callers' loops do not enter.
    if (route < 1) return {1, kSilvaRoutes};
    return {route, std::min(route, kSilvaRoutes)};
}

// One route from the receiver into its slot once all its records came; Missing, the slot
// untouched, when the receiver's route holds no point; Failed when the receiver stopped
// answering, leaving the slot as it was: a route cut short would leave points out of its path.
RouteGet ReceiveRoute(int r, int& skipped)
{
    int p = 0;
    if (!SilvaReceiveRouteHeader(r, p)) return RouteGet::Failed;
    if (p <= 0) return RouteGet::Missing;
    std::vector<int> points;
    int beyond = 0;
    // Rounds up to whole records: 17 points take (17 + 7) / 8 = 3 records. Zeros among the numbers
    // are passed over below.
    const int records = (p + kRouteRecordNumbers - 1) / kRouteRecordNumbers;
    for (int j = 0; j < records; ++j) {
        int numbers[kRouteRecordNumbers] = {};
        if (!SilvaReceiveRouteRecord(r, j, numbers)) return RouteGet::Failed;
        for (int w : numbers) {
            if (w == 0) continue;
            // Points beyond the route's slots or naming no loaded slot are left out.
            if (static_cast<int>(points.size()) >= data::RoutePointSlots || w > SilvaWaypointLimit())
                ++beyond;
            else
                points.push_back(w);
        }
    }
    // From here on the slot changes. Points left out are added to skipped once the route is whole,
    // so a failed route adds nothing to the count.
    skipped += beyond;
    EmptyReceivedRoute(r, core::LocalTimeNow());
    data::RouteRecord& rr = data::RouteTable[static_cast<std::size_t>(r)];
    rr.Name = TransferText("Route") + " " + std::to_string(r);
    int k = 0;
    // Point slots are filled from 1, so k is raised before it is used. The point's name is copied
    // from the waypoint table, so a waypoint loaded later does not supply it here.
    for (int w : points) {
        rr.RoutePointCount = ++k;
        rr.Wprr[static_cast<std::size_t>(k)].WaypointNumber = w;
        rr.Wprr[static_cast<std::size_t>(k)].Name = data::WaypointTable[static_cast<std::size_t>(w)].Name;
        data::SetRoutePoint(w, r, k);
    }
    return RouteGet::Received;
}

// Deletes routes 1 to 10 and stops at the first failure, with the later ones not attempted.
// pauseMs is the wait after a deleted route; 0 means no wait.
bool DeleteRoutes(int pauseMs)
{
    for (int r = 1; r <= kSilvaRoutes; ++r) {
        if (!SilvaDeleteRoute(r)) return false;
        ShowTransferStatus(NumberedText("Route", r, "Deleted"));
        if (pauseMs > 0) core::WaitMilliseconds(pauseMs);
    }
    ShowTransferStatus(TransferText("Routes Deleted"));
    return true;
}

// Deletes on the receiver need a loaded map, as every Brunton/Silva command, before the
// warning is shown; they run only on an explicit Yes.
bool ConfirmDelete(const char* warning)
{
    return data::CheckMapLoaded() &&
           platform::MessageDlg(TransferText(warning), platform::MsgDlgType::Warning, platform::mbYes | platform::mbAbort) ==
           platform::ModalResult::Yes;
}

}  // namespace

void SilvaGetWaypoints()
{
    auto link = std::make_shared<Link>();
    TransferFrame f = SilvaFrame(link, "", true);
    if (data::AnyWaypoints()) {
        f.confirmation = "Clear ALL the Waypoints from the Map";
        f.confirmed = [] { data::ClearWaypoints(true); };
    }
    RunTransfer(f, [&] {
        int n = 0;
        if (!SilvaStartWaypointDownload(n)) return;
        link->started = true;
        int skipped = 0, taken = 0;
        std::string failure;
        for (int i = 1; i <= n; ++i) {
            int number = 0;
            std::string name;
            double lat = 0, lon = 0, altitude = 0, date = 0;
            // The waypoints that came before the receiver stopped answering are kept.
            if (!SilvaReceiveWaypoint(number, name, lat, altitude, date, lon)) {
                failure = IncompleteText("Get Waypoint Error", taken, "Waypoints");
                break;
            }
            // Unused positions are passed over without counting as skipped. The test comes before
            // the datum conversion, so it sees the position as it was received.
            if (!data::IsUsedPosition(lat, lon)) continue;
            if (number < 1 || number > SilvaWaypointLimit()) {  // a slot the table does not have
                ++skipped;
                continue;
            }
            SilvaToWorkingDatum(lat, lon);
            // The receiver's number picks the slot, so when a number comes twice the later
            // waypoint replaces the earlier. The map control is created last, once the slot has
            // its position and name.
            data::InitWaypointDisplay(number);
            data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(number)];
            w.Lon = lon;
            w.Lat = lat;
            w.Name = name;
            w.Date = date;
            w.Description.clear();
            w.Altitude = static_cast<float>(altitude);
            data::StoreMapView().CreateWaypointControl(number);
            ++taken;
            ShowTransferStatus(NumberedText("Waypoint", i, "Received") + " *");
        }
        RefreshReceivedWaypoints();
        ShowTransferStatus(failure.empty() ? WithSkipped("Waypoints Received", skipped) : failure);
        if (taken > 0) data::UpdateWaypointFileButton(false);
    });
}

void SilvaGetTrack()
{
    auto link = std::make_shared<Link>();
    TransferFrame f = SilvaFrame(link, "", true);
    if (data::TrackTable[1].PointCount > 0) {
        f.confirmation = "This will clear the Track Points from Track 1";
        f.yesNo = true;
    }
    // Emptied after the map check and a Yes, and also when it was empty already.
    f.confirmed = [] {
        data::ClearTrack(1, true);
        data::StoreMapView().RepaintMap();
        data::TrackHooks().TurnOffActiveTrackPoints();
        data::StoreOverview().RefreshOverview();
    };
    RunTransfer(f, [&] {
        data::TTrackSlot& track = data::TrackTable[1];
        const double now = core::LocalTimeNow();
        track.TrackShown = true;
        track.TrackName =
            (data::FormatTrackDate(now) + " " + data::FormatTrackTime(now)).substr(0, data::TrackNameLength);
        int n = 0;
        if (!SilvaStartTrackDownload(n)) return;
        link->started = true;
        int appended = 0;
        std::string failure;
        for (int i = 1; i <= n; ++i) {
            double lat = 0, lon = 0, altitude = 0, date = 0;
            bool segment = false;
            // The points that came before the receiver stopped answering (or announced more
            // than it sent) are kept as a received track.
            if (!SilvaReceiveTrackPoint(lat, lon, segment, altitude, date)) {
                failure = IncompleteText("Get Track Point Error", appended, "Track Points");
                break;
            }
            const std::string progress =
                TransferText("Track Record") + " " + std::to_string(i) + " " + TransferText("of") + " " + std::to_string(n);
            if (!data::IsUsedPosition(lat, lon)) {
                ShowTransferStatus(progress + " (" + TransferText("Rejected") + ")");
                continue;
            }
            SilvaToWorkingDatum(lat, lon);
            // A point that AddTrackPoint refuses is not counted: 50 records with 2 unused
            // positions and 1 refused point give 47.
            if (data::AddTrackPoint(1, segment ? 1 : 0, date, altitude, lon, lat)) ++appended;
            ShowTransferStatus(progress);
        }
        // The count of this download is the whole track's, because track 1 was emptied beforehand.
        // It is written before the steps that finish and draw the track.
        track.PointCount = appended;
        FinishReceivedTrack(1);
        data::TrackHooks().ShowTracksOnMap();
        data::StoreMapView().RepaintMap();
        data::StoreOverview().RefreshOverview();
        ShowTransferStatus(failure.empty() ? TransferText("Track Received") : failure);
    });
}

RouteGet SilvaGetRoutes(int route)
{
    const bool all = route < 1;
    // Stays Failed when the body does not reach a result, for example when the download does not
    // start. The body writes it by reference, so this relies on RunTransfer finishing the body
    // before it returns.
    RouteGet result = RouteGet::Failed;
    auto link = std::make_shared<Link>();
    TransferFrame f = SilvaFrame(link, "", true);
    if (all) {
        f.confirmation = TransferText("Clear ALL the Routes from the Map") + "\r\n\r\n" +
                         TransferText("The Waypoints used in the Routes must already be loaded on the Map");
        f.confirmed = [] { data::ClearRoutes(); };
    }
    RunTransfer(f, [&] {
        int count = 0;
        if (!SilvaStartRouteDownload(count)) return;
        link->started = true;
        int skipped = 0;
        const auto [first, last] = RouteRange(route);
        // A route number beyond the receiver's routes: none of them is it.
        RouteGet got = RouteGet::Missing;
        for (int r = first; r <= last; ++r) {
            got = ReceiveRoute(r, skipped);
            if (got == RouteGet::Failed) {
                // If route 4 of the ten fails, this counts the routes held from 1 to 3. For a
                // single route the range is empty, such as 3 to 2, so nothing is refreshed.
                const int taken = RoutesHeld(first, r - 1);  // all routes were cleared first: these came now
                if (taken > 0) RefreshReceivedRoutes();
                ShowTransferStatus(IncompleteText("Get Route Record Error", taken, "Routes"));
                return;
            }
            if (all || got == RouteGet::Received) ShowTransferStatus(NumberedText("Route", r, "Received"));
        }
        // Route 12 gets here without entering the loop, with got still Missing.
        if (!all && got == RouteGet::Missing) {
            result = ShowRouteMissing();
            return;
        }
        // A download of all routes in which none held a point still ends as Received, just without
        // the refresh.
        if (!all || RoutesHeld(first, last) > 0) RefreshReceivedRoutes();
        ShowTransferStatus(WithSkipped(all ? "Routes Received" : "Route received", skipped));
        result = RouteGet::Received;
    });
    return result;
}

void SilvaSendWaypoints(const std::string& source)
{
    auto link = std::make_shared<Link>();
    RunTransfer(SilvaFrame(link, source == "wplist" ? "" : "Send the Waypoints to the GPS"), [&] {
        int count = 0;
        if (!SilvaStartWaypointUpload(count)) return;
        link->started = true;
        for (int k = 1; k <= SilvaWaypointLimit(); ++k) {
            // Empty slots are passed over and the numbers are not closed up: with slots 1 and 5 in
            // use, waypoints 1 and 5 are sent, so the numbers in the routes still fit.
            if (!data::IsUsedSlot(data::WaypointTable[static_cast<std::size_t>(k)])) continue;
            if (!SendSlot(k)) {
                ShowTransferStatus(TransferText("Send Waypoint Error"));
                data::ShowWaypointCount();
                return;
            }
            ShowTransferStatus(NumberedText("Waypoint", k, "Sent"));
        }
        ShowTransferStatus(TransferText("Waypoints Sent"));
    });
}

void SilvaSendSingleWaypoint(int waypoint)
{
    // Checked before the table is indexed: slots count from 1, and a number above 999 or beyond
    // the table ends the call without a message.
    if (waypoint < 1 || waypoint > 999 || waypoint > data::WaypointSlots) return;
    auto link = std::make_shared<Link>();
    TransferFrame f = SilvaFrame(link);
    f.stopWindow = false;
    RunTransfer(f, [&] {
        int count = 0;
        if (!SilvaStartWaypointUpload(count)) return;
        link->started = true;
        if (data::IsUsedSlot(data::WaypointTable[static_cast<std::size_t>(waypoint)]) && !SendSlot(waypoint))
            return ShowTransferStatus(TransferText("Send Waypoint Error"));
        ShowTransferStatus(NumberedText("Waypoint", waypoint, "Sent"));
        ShowTransferStatus(TransferText("Waypoints Sent"));
    });
}

void SilvaSendRoutes(int route)
{
    auto link = std::make_shared<Link>();
    // This command does no start exchange of its own, so the flag is set at once and the close
    // sends the stop command even when the first header fails.
    link->started = true;
    const std::string confirmation = route < 1
                                         ? TransferText("This will Send the Routes to the GPS") + "\r\n\r\n" +
                                               TransferText("The Waypoints used in the Routes must already be stored in the GPS")
                                         : "";
    RunTransfer(SilvaFrame(link, confirmation), [&] {
        const auto [first, last] = RouteRange(route);
        for (int r = first; r <= last; ++r) {
            const data::RouteRecord& rr = data::RouteTable[static_cast<std::size_t>(r)];
            std::vector<int> numbers;
            // Gaps are closed up: with points 1, 2 and 5 in use, three numbers go out in a row and
            // the header counts three.
            for (int p = 1; p <= kSentRoutePoints; ++p)
                if (rr.Wprr[static_cast<std::size_t>(p)].WaypointNumber != 0)
                    numbers.push_back(rr.Wprr[static_cast<std::size_t>(p)].WaypointNumber);
            const int p = static_cast<int>(numbers.size());
            if (!SilvaSendRouteHeader(r, p)) return;
            // An empty route sends a header with 0 and no records. 100 points give (100 + 7) / 8 =
            // 13 records, the last with four numbers and four zeros.
            const int records = std::min((p + kRouteRecordNumbers - 1) / kRouteRecordNumbers, kMaxRouteRecords);
            for (int j = 0; j < records; ++j) {
                int eight[kRouteRecordNumbers] = {};
                for (int i = 0; i < kRouteRecordNumbers; ++i) {
                    const std::size_t at = static_cast<std::size_t>(j * kRouteRecordNumbers + i);
                    if (at < numbers.size()) eight[i] = numbers[at];
                }
                if (!SilvaSendRouteRecord(r, j, eight)) return;
            }
            ShowTransferStatus(NumberedText("Route", r, "Sent"));
        }
        data::StoreLists().RefreshRouteList(true, -1);
        ShowTransferStatus(TransferText("Routes Sent"));
    });
}

void SilvaDeleteWaypointsAndRoutes()
{
    if (!ConfirmDelete("This will Delete All the Waypoints from your GPS - Are you sure")) return;
    auto link = std::make_shared<Link>();
    link->started = true;
    RunTransfer(SilvaFrame(link), [] {
        // Routes go before the waypoints they refer to. If one cannot be deleted, no waypoint is
        // touched.
        if (!DeleteRoutes(100)) return;
        core::WaitMilliseconds(1000);
        // Runs up to the capacity setting or 999, whichever is less. The size of the program's
        // table plays no part, since the table is not read here.
        for (int w = 1; w <= std::min(core::TheSettings().WaypointCapacity, 999); ++w) {
            if (!SilvaDeleteWaypoint(w)) return;
            ShowTransferStatus(NumberedText("Waypoint", w, "Deleted"));
        }
        ShowTransferStatus(TransferText("Waypoints Deleted"));
    });
}

void SilvaDeleteRoutes()
{
    if (!ConfirmDelete("This will Delete All the Routes from your GPS - Are you sure")) return;
    auto link = std::make_shared<Link>();
    link->started = true;
    // The result is dropped because no later step depends on it, and there is no pause between
    // routes.
    RunTransfer(SilvaFrame(link), [] { DeleteRoutes(0); });
}

}  // namespace gps
