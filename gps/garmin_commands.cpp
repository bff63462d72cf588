// The Garmin transfer commands on the stores.
#include "gps/garmin_commands.h"

#include "data/map_pixel.h"
#include "data/route_table.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "data/object_stores.h"
#include "data/symbols.h"
#include "data/atomic_file.h"
#include "data/data_file_fields.h"
#include "data/object_tables.h"
#include "data/track_dates.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"
#include "gps/garmin_link.h"
#include "gps/garmin_sequences.h"
#include "gps/garmin_symbols.h"
#include "gps/received_refresh.h"
#include "gps/gps_window_links.h"
#include "gps/received_merge.h"
#include "gps/transfer_frame.h"
#include "platform/dialogs.h"

#include <cmath>

namespace gps {

namespace {

// Wraps the opening call with its fixed argument, so that it fits the open hook of a
// TransferFrame, which Frame fills in for the commands that go through RunTransfer.
bool OpenLink() { return GarminOpenPort(false); }

// The settings the transfer commands share. Callers pass redraw as true where the download changes
// the stores, and set further fields such as confirmed or checkMap on the returned copy.
TransferFrame Frame(const char* confirmation = "", bool redraw = false)
{
    TransferFrame f;
    f.confirmation = confirmation;
    f.open = OpenLink;
    f.close = GarminClosePort;
    f.redraw = redraw;
    return f;
}

// Converts in place, so callers pass copies or values they own. The datum indexes are read at each
// call, so a change of datum in the session counts from the next record on.
void ToWorkingDatum(double& lat, double& lon)
{
    geodesy::ConvertDatum(core::TheMapSession().GpsDatumIndex, core::TheMapSession().SourceDatumIndex, lat, lon);
}
// The inverse of ToWorkingDatum, for values on their way to the receiver. It is applied to the
// outgoing copy, since the tables must keep their positions in the working datum.
void ToGpsDatum(double& lat, double& lon)
{
    geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, core::TheMapSession().GpsDatumIndex, lat, lon);
}

// A received waypoint into its slot, with its on-map control.
void StoreWaypoint(int slot, const GarminWaypointValues& v)
{
    // Expects v with its position still in the receiver's datum. A caller that has converted a
    // position for its own tests must still pass the unconverted v, or the shift would be applied
    // twice.
    double lat = v.Lat, lon = v.Lon;
    ToWorkingDatum(lat, lon);
    data::InitWaypointDisplay(slot);
    data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(slot)];
    w.Lat = lat;
    w.Lon = lon;
    w.Name = v.Name;
    w.Date = v.Date;
    w.Description = v.Comment;
    w.Altitude = v.Altitude;
    // A symbol or display format of -1 stands for no value: the slot then keeps what it has after
    // InitWaypointDisplay, so that call has to come before the fields are filled.
    if (v.Symbol != -1) w.Symbol = static_cast<std::int16_t>(v.Symbol);
    if (v.Display != -1) w.GarminDisplayFormat = v.Display;
    // Comes last, so that the control is made for a slot that already holds its position, name and
    // symbol.
    data::StoreMapView().CreateWaypointControl(slot);
}

// The outgoing counterpart of StoreWaypoint. It copies the slot and converts the copy to the
// receiver's datum; k travels along as the waypoint's number.
GarminWaypointValues FromSlot(int k, const data::WayPoints& w)
{
    GarminWaypointValues v;
    v.Number = k;
    v.Name = w.Name;
    v.Comment = w.Description;
    v.Lat = w.Lat;
    v.Lon = w.Lon;
    ToGpsDatum(v.Lat, v.Lon);
    v.Date = w.Date;
    v.Altitude = w.Altitude;
    v.Symbol = w.Symbol;
    v.Display = w.GarminDisplayFormat;
    return v;
}

// The highest slot number to send, for loops that run from 1 up to and including it. A negative
// capacity gives 0, so such a loop does nothing, and a capacity above the table size is cut to
// WaypointSlots.
int WaypointLimit() { return std::clamp(core::TheSettings().WaypointCapacity, 0, data::WaypointSlots); }

// "dd-mmm-yy" of today, upper case.
std::string TodayText() { return core::UpperCaseText(data::FormatTrackDate(core::LocalTimeNow())); }

// How a download ended. A download that failed part way keeps what came, and its end
// text names the failed step and the records kept instead of "Received".
struct Download {
    bool started = false;            // the receiver answered the request with its record count
    // Points at string literals, so there is nothing to free and the text outlives the download.
    const char* failed = nullptr;    // the step that failed; none: every announced record came and the end was acknowledged
    int taken = 0;                   // the records of the list kept
    // Whether the list is finished as a received one: it came whole, or kept something.
    bool Kept() const { return !failed || taken > 0; }
    // The end text: `done`, or the failed step and the records kept.
    std::string EndText(const std::string& done, const char* records) const
    {
        // For example, a link lost on the fourth waypoint with three stored gives
        // IncompleteText("Get Waypoint Error", 3, "Waypoints"), and `done` is dropped.
        return failed ? IncompleteText(failed, taken, records) : done;
    }
};

// The result of the end step: a failed one (the link has shown why) leaves the download
// incomplete.
void EndDownload(Download& d, bool acknowledged)
{
    // Leaves failed alone when the end was acknowledged. Callers come here only if no earlier step
    // failed, so the name of the first failed step is not overwritten.
    if (!acknowledged) d.failed = "Transfer Incomplete";
}

// The download loop of the waypoint commands; store answers the progress text of the
// record and counts it in taken when it stored it.
Download DownloadWaypoints(const std::function<std::string(int record, const GarminWaypointValues&, int& taken)>& store)
{
    Download d;
    const int count = GarminRequestWaypoints();
    // A negative count means that there is no list to receive. started stays false, and the
    // callers then show no end text and leave the windows alone.
    if (count < 0) return d;
    d.started = true;
    for (int i = 1; i <= count; ++i) {
        GarminWaypointValues v;
        if (!GarminReceiveWaypoint(v)) {
            d.failed = "Get Waypoint Error";
            // Returns without the end step, which belongs to a list that came whole. The waypoints
            // stored so far stay, and taken tells how many there are.
            return d;
        }
        ShowTransferStatus(store(i, v, d.taken));
    }
    // An empty list goes through the end step as well, with the flag telling the link that no
    // records were announced.
    EndDownload(d, GarminEndWaypointDownload(count == 0));
    return d;
}

// The windows after a waypoint download that started, then its end text; one that kept
// nothing leaves the table as it was.
void EndWaypointDownload(const Download& d, int skipped)
{
    // An empty list that ended properly counts as kept, since failed is null. A failure on the
    // first record has taken at 0, so the refresh is left out and the waypoint count is shown
    // after the end text.
    if (d.Kept()) RefreshReceivedWaypoints();
    ShowTransferStatus(d.EndText(WithSkipped("Waypoints Received", skipped), "Waypoints"));
    if (d.Kept())
        data::UpdateWaypointFileButton(false);
    else
        data::ShowWaypointCount();
}

}  // namespace

void InitGarminLink()
{
    ResetGarminLinkState();
    ResetGarminSymbolTable();
    LoadGarminSymbolNames(core::TheProgramFiles().ProgramFolder + "/GarminSymbolNames.dat");
}

void GarminGetWaypoints()
{
    TransferFrame f = Frame("", true);
    // With an empty table there is nothing to lose, so both the question and the clearing are left
    // out.
    if (data::AnyWaypoints()) {
        f.confirmation = "Clear ALL the Waypoints from the Map";
        f.confirmed = [] { data::ClearWaypoints(true); };
    }
    RunTransfer(f, [] {
        int skipped = 0;
        const Download d = DownloadWaypoints([&](int i, const GarminWaypointValues& v, int& taken) {
            const std::string received = NumberedText("Waypoint", i, "Received");
            // Tested on the position as received, before any datum conversion. Such a record gets
            // the plain progress text and is not counted as skipped.
            if (!data::IsUsedPosition(v.Lat, v.Lon)) return received;
            // Record i goes into slot i, so a dropped record leaves a gap: if record 2 has no
            // usable position, record 3 still goes into slot 3. Records past the last slot are
            // received and counted, which lets the transfer run to its end.
            if (i > data::WaypointSlots) {  // the receiver holds more than the table
                ++skipped;
                return received;
            }
            StoreWaypoint(i, v);
            ++taken;
            // The star in the progress text marks a record that was stored, as opposed to one
            // merely received.
            return received + " *";
        });
        if (d.started) EndWaypointDownload(d, skipped);
    });
}

void GarminMergeWaypoints(const std::string& mode, const std::string& discard)
{
    // The two filters are looked for as substrings, so one text can switch on both: "map,mf" drops
    // waypoints off the loaded map and those whose names start with MF.
    const bool dropOffMap = discard.find("map") != std::string::npos;
    const bool dropFeatures = discard.find("mf") != std::string::npos;
    TransferFrame f = Frame("", true);
    RunTransfer(f, [&] {
        int skipped = 0;
        bool full = false;
        const Download d = DownloadWaypoints([&](int i, const GarminWaypointValues& v, int& taken) {
            const std::string dropped = NumberedText("Waypoint", i, "Received");
            // The tests below compare with the map and the stored waypoints, so they need the
            // working datum. v itself stays unconverted for StoreWaypoint.
            double lat = v.Lat, lon = v.Lon;
            ToWorkingDatum(lat, lon);
            // The filters run before a slot is looked for, so a waypoint that is to be dropped
            // anyway cannot cause the message about a full table.
            if (!data::IsUsedPosition(lat, lon)) return dropped;
            if (dropOffMap && !data::PositionOnLoadedMap(lat, lon)) return dropped;
            if (dropFeatures && v.Name.starts_with("MF")) return dropped;
            const MergeTarget target = WaypointMergeTarget(mode, i, lat, lon, v.Name);
            // A duplicate is dropped silently, while an Outside or Full result counts as skipped
            // and shows up in the end text.
            if (target.kind == MergeTarget::Duplicate) return dropped;
            if (target.kind == MergeTarget::Outside) {
                ++skipped;
                return dropped;
            }
            if (target.kind == MergeTarget::Full) {
                // The rest is received and skipped so that the transfer ends as the
                // receiver expects.
                if (!full) {
                    // The full flag limits the beep and the message to the first waypoint without
                    // a slot. If five find no room, the user answers one message and the end text
                    // counts five skipped.
                    data::StoreStatus().Beep();
                    platform::MessageDlg(TransferText("There are no more free Waypoints to Allocate"),
                                         platform::MsgDlgType::Error, platform::mbOK);
                }
                full = true;
                ++skipped;
                return dropped;
            }
            const int slot = target.slot;
            StoreWaypoint(slot, v);
            ++taken;
            // Names the slot and not the record: the third record stored in slot 12 is reported as
            // 12.
            return NumberedText("Waypoint", slot, "Received") + " *";
        });
        if (d.started) EndWaypointDownload(d, skipped);
    });
}

namespace {

// Count, records and end of one batch; false after a failure (reported in the status bar).
bool SendWaypointBatch(const std::vector<std::pair<int, GarminWaypointValues>>& batch, const char* progress)
{
    // Nothing to send counts as success and sends no empty transfer, so GarminSendWaypoints goes
    // on to the map features even when no waypoint slot is in use.
    if (batch.empty()) return true;
    auto fail = [] {
        ShowTransferStatus(TransferText("Send Waypoint Error"));
        data::ShowWaypointCount();
        return false;
    };
    // The count is announced before the records, so it must equal the number of records sent
    // below. This is why callers gather the whole batch first.
    if (!GarminSendWaypointCount(static_cast<int>(batch.size()))) return fail();
    for (const auto& [k, v] : batch) {
        if (!GarminSendWaypoint(v)) return fail();
        // k is the table slot, so used slots 2 and 5 are reported as 2 and 5, not as 1 and 2.
        ShowTransferStatus(NumberedText(progress, k, "Sent"));
    }
    if (!GarminSendWaypointEnd()) return fail();
    ShowTransferStatus(TransferText("Waypoints Sent"));
    return true;
}

}  // namespace

void GarminSendWaypoints(const std::string& source)
{
    // The source "wplist" sends the waypoint table alone and without a question; any other source
    // asks first and adds the map features.
    const bool fromList = source == "wplist";
    TransferFrame f = Frame(fromList ? "" : "Send the Waypoints to the GPS");
    RunTransfer(f, [&] {
        std::vector<std::pair<int, GarminWaypointValues>> batch;
        for (int k = 1; k <= WaypointLimit(); ++k) {
            const data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(k)];
            if (data::IsUsedSlot(w)) batch.emplace_back(k, FromSlot(k, w));
        }
        // A failed first batch ends the command here, so its error text stays in the status bar
        // and no second transfer starts on a failing link.
        if (!SendWaypointBatch(batch, "Waypoint") || fromList) return;
        batch.clear();
        for (int k = 1; k <= data::MapFeatureSlots; ++k) {
            const data::MapFeatures& m = data::MapFeatureTable[static_cast<std::size_t>(k)];
            // Besides being in use, a map feature needs a waypoint number above 0 to be sent as a
            // waypoint.
            if (!data::IsUsedSlot(m) || m.WaypointNumber <= 0) continue;
            GarminWaypointValues v;
            v.Number = k;
            // The waypoint name is cut to its permitted length, and the feature's own name travels
            // in the comment.
            v.Name = m.WaypointName.substr(0, data::MapFeatureWaypointNameLength);
            v.Comment = m.Name;
            v.Lat = m.Lat;
            v.Lon = m.Lon;
            ToGpsDatum(v.Lat, v.Lon);
            v.Date = core::LocalTimeNow();
            v.Altitude = 0;
            v.Symbol = 70;
            v.Display = 0;
            batch.emplace_back(k, v);
        }
        // The map features form a transfer of their own, with a separate count and end. Their
        // numbers in the progress text are feature slots, not waypoint slots.
        SendWaypointBatch(batch, "Map Feature Waypoint");
    });
}

void GarminSendSingleWaypoint(int waypoint)
{
    TransferFrame f = Frame("Send the Waypoint to the GPS");
    f.checkMap = false;
    f.stopWindow = false;
    RunTransfer(f, [&] {
        // Gives each failed step the same status text and then shows the waypoint count. It
        // returns nothing, so the void body can leave through it in one statement.
        auto fail = [] {
            ShowTransferStatus(TransferText("Send Waypoint Error"));
            data::ShowWaypointCount();
        };
        if (!GarminSendWaypointCount(1)) return fail();
        if (waypoint >= 1 && waypoint <= data::WaypointSlots) {
            const data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(waypoint)];
            if (data::IsUsedSlot(w) && !GarminSendWaypoint(FromSlot(waypoint, w))) return fail();
        }
        if (!GarminSendWaypointEnd()) return fail();
        ShowTransferStatus(TransferText("Waypoints Sent"));
    });
}

void GarminGetTrack()
{
    RunTransfer(Frame("", true), [] {
        // Track 1 is cleared and the map redrawn before the receiver is asked, so a refused
        // request also leaves track 1 cleared.
        data::ClearTrack(1, true);
        data::StoreMapView().RepaintMap();
        data::StoreOverview().RefreshOverview();
        data::TrackHooks().TurnOffActiveTrackPoints();
        const int count = GarminRequestTrack();
        if (count < 0) return;
        const double now = core::LocalTimeNow();
        data::TTrackSlot& first = data::TrackTable[1];
        first.TrackShown = true;
        // A name from the date and time, for points that come without a header. A header for track
        // 1 clears the slot and puts in its own name and colour.
        first.TrackName = data::FormatTrackDate(now) + " " + data::FormatTrackTime(now);
        first.TrackColor = static_cast<int>(core::TheSettings().TrackColor);
        Download d;
        d.started = true;
        int records = 0, current = 0, skipped = 0;
        // Headers and points both count as records: a count of 12 may be 2 headers and 10 points.
        while (records < count) {
            GarminTrackRecordKind kind;
            GarminTrackPointValues p;
            std::string name;
            if (!GarminReceiveTrackRecord(kind, p, name)) {
                d.failed = "Get Track Point Error";
                // Leaves the loop and not the command, so that the track in hand is still finished
                // and the map redrawn with the points that came.
                break;
            }
            ++records;
            if (kind == GarminTrackRecordKind::Header) {
                // A new header closes the track before it. The number passed is 0 at the first
                // header and can exceed TrackCount later, so FinishReceivedTrack has to cope with
                // both.
                FinishReceivedTrack(current);
                ++current;
                if (current > data::TrackCount) {  // more track logs than tracks
                    // current keeps its value beyond the table, so the points that follow this
                    // header are skipped as well and do not end up in the last track.
                    ++skipped;
                    continue;
                }
                data::ClearTrack(current, false);
                data::TrackTable[static_cast<std::size_t>(current)].TrackColor = data::NewTrackColor(current);
                data::TrackTable[static_cast<std::size_t>(current)].TrackName = name.substr(0, data::TrackNameLength);
                continue;
            }
            // Points ahead of any header go into track 1, prepared above. A header that comes
            // after them then starts track 2.
            if (current == 0) current = 1;
            if (current > data::TrackCount) {
                ++skipped;
                continue;
            }
            if (data::IsUsedPosition(p.Lat, p.Lon)) {
                ToWorkingDatum(p.Lat, p.Lon);
                // Longitude goes before latitude in this call. The point count is raised here, and
                // just for points that were really added; GarminSendTrack relies on it.
                if (data::AddTrackPoint(current, p.NewSegment, p.Date, p.Altitude, p.Lon, p.Lat)) {
                    ++data::TrackTable[static_cast<std::size_t>(current)].PointCount;
                    ++d.taken;
                }
            }
            ShowTransferStatus(TransferText("Track Record") + " " + std::to_string(records) + " " + TransferText("of") + " " + std::to_string(count));
        }
        // Skipped after a failed record, which keeps the name of that step for the end text.
        if (!d.failed) EndDownload(d, GarminEndTrackDownload(count == 0));
        // Closes the last track, as no further header comes to do it.
        FinishReceivedTrack(current);
        data::TrackHooks().ShowTracksOnMap();
        data::StoreMapView().RepaintMap();
        data::StoreOverview().RefreshOverview();
        ShowTransferStatus(d.EndText(WithSkipped("Track Received", skipped), "Track Points"));
    });
}

void GarminSendTrack()
{
    RunTransfer(Frame("Send the Track points to the GPS"), [] {
        // The smaller of the track's points and the capacity set, a negative capacity counting as
        // 0. With 1500 points and a capacity of 1000, the first 1000 from the head of the list are
        // sent.
        int n = std::min(data::TrackTable[1].PointCount, std::max(0, core::TheSettings().TrackPointCapacity));
        if (n <= 0) return;
        std::string name;
        if (!GarminSendTrackCount(n, name)) return;
        // A name still blank after the count step is replaced by today's date, so the header does
        // not go out without one.
        if (core::TrimBlanks(name).empty()) name = TodayText();
        if (!GarminSendTrackHeader(name)) {
            ShowTransferStatus(TransferText("Send Track Header Error"));
            return;
        }
        int i = 0;
        for (const data::TTrackPointRec* p = data::TrackTable[1].Head; p && i < n; p = p->Next) {
            ++i;
            GarminTrackPointValues v{p->Lat, p->Lon, p->Date, p->Altitude, p->NewSegment};
            // Converts the outgoing copy; the stored track point keeps its working datum.
            ToGpsDatum(v.Lat, v.Lon);
            if (!GarminSendTrackPoint(v)) {
                ShowTransferStatus(TransferText("Send Track Point Error"));
                return;
            }
            ShowTransferStatus(TransferText("Track Point") + " " + std::to_string(i) + " " + TransferText("of") + " " + std::to_string(n) + " " +
                   TransferText("Sent"));
        }
        GarminSendTrackEnd();
        ShowTransferStatus(TransferText("Track Points Sent") + " (" + std::to_string(n) + ")");
    });
}

namespace {

// A route download: how it ended, and what it did to the route table.
struct RoutesDownload {
    Download d;
    bool found = false;  // the selected route's header came
    // Counts routes beyond the route table and also route points beyond the last place of a path.
    int skipped = 0;
    int named = 0;  // routes whose header was kept: with none the route table is as it was
};

// The route download; selected >= 0 keeps only that route. The route being received when
// the download stops (a failed step, or no waypoint slot left, said in its own message)
// gets back what it held, as its path would leave points out. The waypoints the routes
// brought are kept.
RoutesDownload DownloadRoutes(int selected)
{
    RoutesDownload result;
    Download& d = result.d;
    bool& found = result.found;
    int& skipped = result.skipped;
    const int count = GarminRequestRoutes();
    if (count < 0) return result;
    d.started = true;
    // Starts at -1 so that a first header without a number becomes route 0.
    int current = -1, points = 0, waypointsAdded = 0;
    bool keep = false;
    // A full copy of the record, taken at the header before the route is emptied.
    data::RouteRecord before;  // the route being received, as it was
    bool restored = false;
    // The record that failed could have been another point of the current route, so that route
    // cannot be taken as complete and is put back. With routes 0 and 1 received and a failure in
    // route 2, named goes from 3 back to 2. If the current route was not being kept, the table was
    // not touched and only the step is noted.
    const auto cutShort = [&](const char* step) {
        d.failed = step;
        if (!keep) return;
        data::RouteTable[static_cast<std::size_t>(current)] = before;
        data::ObjectDeleted(data::ObjectStore::Routes, current);
        restored = true;
        --result.named;
    };
    for (int i = 1; i <= count && !d.failed; ++i) {
        GarminRouteRecordKind kind;
        int number = -1;
        std::string name;
        GarminWaypointValues v;
        if (!GarminReceiveRouteRecord(kind, number, name, v)) {
            cutShort("Get Route Record Error");
            break;
        }
        if (kind == GarminRouteRecordKind::Header) {
            points = 0;
            // A header without a number takes the one after the last: after route 5 it becomes
            // route 6.
            const int route = number >= 0 ? number : current + 1;
            current = route;
            // For all routes the number must fit the table. For a selected one the receiver's own
            // number must match, so a header without a number is passed over. keep then decides on
            // the records up to the next header.
            keep = selected < 0 ? route >= 0 && route <= data::MaxRouteNumber : number >= 0 && number == selected;
            if (selected < 0 && !keep) ++skipped;  // beyond the route table
            if (!keep) continue;
            found = found || selected >= 0;
            // Has to come before EmptyReceivedRoute, or cutShort would put back an emptied route.
            before = data::RouteTable[static_cast<std::size_t>(route)];
            ++result.named;
            EmptyReceivedRoute(route, core::LocalTimeNow());
            data::RouteTable[static_cast<std::size_t>(route)].Name = name;
            ShowTransferStatus(NumberedText("Route", i, "Received"));
            continue;
        }
        // Records of other kinds are received and passed over, because they are part of the
        // announced count.
        if (kind != GarminRouteRecordKind::Waypoint || !keep) continue;
        if (!data::IsUsedPosition(v.Lat, v.Lon)) continue;
        // A waypoint already in the table under this name is used as it stands, without taking
        // over the received values. A point that several routes share therefore takes one slot.
        int w = data::FindWaypointByName(v.Name);
        if (w <= 0) {
            w = data::FindFreeWaypointSlot();
            if (w < 0) {
                data::StoreStatus().Beep();
                platform::MessageDlg(TransferText("There are no more free Waypoints to Allocate"), platform::MsgDlgType::Error,
                                     platform::mbOK);
                cutShort("There are no more free Waypoints to Allocate");
                break;
            }
            StoreWaypoint(w, v);
            ++waypointsAdded;
        }
        // The waypoint itself is already in the table at this stage; just its place in the path is
        // missing. points runs on past the limit, while RoutePointCount stays at the last place
        // filled.
        if (++points > data::RoutePointSlots) {
            ++skipped;
            continue;
        }
        data::SetRoutePoint(w, current, points);
        // Updated with each point, so the count matches the path at whatever record the download
        // stops.
        data::RouteTable[static_cast<std::size_t>(current)].RoutePointCount = points;
        ShowTransferStatus(NumberedText("Route Waypoint", w, "Received") + " *");
    }
    if (!d.failed) EndDownload(d, GarminEndRouteDownload(count == 0));
    // Every route was emptied before a download of all; one alone counts once kept whole.
    d.taken = selected < 0 ? RoutesHeld(0, data::MaxRouteNumber) : found && !restored ? 1 : 0;
    // Done here for both route commands, because new waypoints stay even when the route that
    // brought them is put back.
    RefreshReceivedWaypoints();
    if (waypointsAdded > 0) data::UpdateWaypointFileButton(false);
    return result;
}

}  // namespace

void GarminGetRoutes()
{
    TransferFrame f = Frame("Clear ALL the Routes from the Map", true);
    f.confirmed = [] { data::ClearRoutes(); };
    RunTransfer(f, [] {
        const RoutesDownload got = DownloadRoutes(-1);
        if (!got.d.started) return;
        // With no header kept, the received-routes refresh is left out.
        if (got.named > 0) RefreshReceivedRoutes();  // the headers that came named their routes
        ShowTransferStatus(got.d.EndText(WithSkipped("Routes Received", got.skipped), "Routes"));
    });
}

RouteGet GarminGetSelectedRoute(int route)
{
    // Stays Failed when the body returns early or does not run at all. The value is read right
    // after RunTransfer, so the body has to run within that call.
    RouteGet result = RouteGet::Failed;
    RunTransfer(Frame("", true), [&] {
        const RoutesDownload got = DownloadRoutes(route);
        if (!got.d.started) return;
        // A failed download that kept the route got it whole before a later step failed.
        if (got.d.failed && got.d.taken == 0) return ShowTransferStatus(got.d.EndText("", "Routes"));
        // Reached after a whole list, since a failed download without the route has returned
        // above. The route is therefore reported missing only once all the headers were seen.
        if (!got.found) {
            result = ShowRouteMissing();
            return;
        }
        data::StoreLists().RefreshRouteList(false, route);
        data::UpdateRouteFileButton(false);
        ShowTransferStatus(got.d.EndText(NumberedText("Route", route, "Received"), "Routes"));
        result = RouteGet::Received;
    });
    return result;
}

bool GarminUploadRoute(int route)
{
    // A number outside the table and a route without points both count as success, so
    // GarminSendRoutes goes on to the next route. False is kept for a failed step.
    if (route < 0 || route > data::MaxRouteNumber) return true;
    const data::RouteRecord& r = data::RouteTable[static_cast<std::size_t>(route)];
    // Path places are numbered from 1, and a setting beyond the path's size is cut so that the
    // loop stays inside it.
    const int last = std::clamp(core::TheSettings().NumRouteWaypoints, 0, data::RoutePointSlots);
    std::vector<int> used;
    for (int p = 1; p <= last; ++p)
        if (r.Wprr[static_cast<std::size_t>(p)].WaypointNumber > 0) used.push_back(p);
    const int n = static_cast<int>(used.size());
    if (n == 0) return true;
    // The count is the header plus the waypoints, without the links. With places 1, 3 and 4 in
    // use, n is 3 and 4 is passed; then go the header, three waypoints with two links between
    // them, and the end.
    if (!GarminSendRouteCount(n + 1)) return false;
    auto fail = [](const char* text) {
        ShowTransferStatus(TransferText(text));
        return false;
    };
    if (!GarminSendRouteHeader(route, r.Name)) return fail("Send Route Record Error");
    for (int j = 1; j <= n; ++j) {
        const int p = used[static_cast<std::size_t>(j - 1)];
        const data::RouteWpRecord& w = r.Wprr[static_cast<std::size_t>(p)];
        GarminWaypointValues v;
        // The place in the path, not the number of the waypoint. The values come from the route's
        // own copy of the point and not from the waypoint table.
        v.Number = p;
        v.Name = w.Name;
        v.Comment = w.Description;
        v.Date = w.Date;
        v.Symbol = w.Symbol;
        v.Display = w.GarminDisplayFormat;
        v.Altitude = 0;
        v.Lat = w.Lat;
        v.Lon = w.Lon;
        ToGpsDatum(v.Lat, v.Lon);
        if (!GarminSendRouteWaypoint(v)) return fail("Send Route Waypoint Error");
        // A link joins two neighbouring waypoints, so none follows the last one.
        if (j < n && !GarminSendRouteLink()) return fail("Send Route Link Error");
        ShowTransferStatus(NumberedText("Waypoint", p, "Sent"));
    }
    return GarminSendRouteEnd();
}

void GarminSendRoute(int route)
{
    RunTransfer(Frame(), [&] {
        // On failure nothing is written here, so an error text set by GarminUploadRoute stays
        // visible.
        if (GarminUploadRoute(route)) ShowTransferStatus(TransferText("Route Sent"));
    });
}

void GarminSendRoutes()
{
    RunTransfer(Frame("This will Send the Routes to the GPS"), [] {
        const int routes = std::clamp(core::TheSettings().NumRoutes, 0, data::MaxRouteCapacity);
        // Routes are numbered from 0: a setting of 3 sends routes 0 to 2. The first failure ends
        // the command, leaving the remaining routes unsent.
        for (int r = 0; r < routes; ++r)
            if (!GarminUploadRoute(r)) return;
        ShowTransferStatus(TransferText("Routes Sent"));
    });
}

std::string AlmanacNumber(double value)
{
    // Zero, negative zero, infinities and NaN all give this fixed text, so each line of the file
    // holds a number. The leading blank takes the place of the sign.
    if (value == 0 || !std::isfinite(value)) return " 0.00000000000000E+0000";
    return core::SignedExponentText(value, 14);
}

void GarminGetAlmanac()
{
    // The question and the file name come before the transfer, so cancelling either one leaves the
    // link unopened, and the frame below needs no confirmation text.
    if (platform::MessageDlg(TransferText("Get the Almanac from the GPS and save it to a Text File"),
                             platform::MsgDlgType::Confirmation, platform::mbOKCancel) != platform::ModalResult::Ok)
        return;
    platform::FileDialog dialog;
    dialog.kind = platform::FileDialog::Kind::Save;
    dialog.Title = TransferText("Export Text File");
    dialog.Filter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*";
    dialog.DefaultExt = "txt";
    dialog.SetInitialDir(core::TheProgramFiles().ProgramFolder);
    if (!dialog.Execute()) return;
    // Only a whole transfer is written: a part would pass for the receiver's almanac.
    std::string file;
    // Turns true only after the last record and an acknowledged end; a refused request, a lost
    // record or a transfer that did not run leaves it false.
    bool whole = false;
    TransferFrame f = Frame();
    f.checkMap = false;
    RunTransfer(f, [&] {
        const int count = GarminRequestAlmanac();
        if (count < 0) return;
        static const char* const labels[10] = {
            "Eccentricity:               ", "Time of Applicability(s):  ", "Orbital Inclination(rad):   ",
            "Rate of Right Ascen(r/s):  ", "SQRT(A) (m^1/2):           ", "Right Ascen at TOA(rad):   ",
            "Argument of Perigee(rad):  ", "Mean Anom(rad):            ", "Af0(s):                     ",
            "Af1(s/s):                   "};
        // Record order: toa, af0, af1, e, sqrt(A), mean anomaly, perigee, right ascension,
        // rate of right ascension, inclination; the block lists them in the order above.
        static const int order[10] = {3, 0, 9, 8, 4, 7, 6, 5, 1, 2};
        for (int i = 1; i <= count; ++i) {
            GarminAlmanac a;
            if (!GarminReceiveAlmanac(a)) {
                ShowTransferStatus(TransferText("Get Satellite Error"));
                return;
            }
            // The PRN and ID are the place of the record in the download, counted from 1, so the
            // records have to be taken in the order they arrive.
            file += "**** Week " + std::to_string(a.Week) + " almanac for PRN-" + std::to_string(i) + " ************\r\n";
            file += "ID:                         " + std::to_string(i) + "\r\n";
            // Health is not received but derived from the week: 65535 gives -1, any other week 0.
            file += std::string("Health:                     ") + (a.Week == 65535 ? "-1" : "0") + "\r\n";
            // order[k] picks the record value for label k: Eccentricity (k = 0) takes Values[3]
            // and Time of Applicability (k = 1) takes Values[0]. Labels and order must be changed
            // together.
            for (int k = 0; k < 10; ++k) file += labels[k] + AlmanacNumber(a.Values[order[k]]) + "\r\n";
            file += "week:                       " + std::to_string(a.Week) + "\r\n\r\n";
            ShowTransferStatus(core::ResourceString("Satellite %1 Received", {std::to_string(i)}));
        }
        Download d;
        // A failed end step leaves the file unwritten even though all records came; the end text
        // then names the step and the number of records.
        EndDownload(d, GarminEndAlmanacDownload(count == 0));
        d.taken = count;
        ShowTransferStatus(d.EndText(TransferText("Almanac Received"), "Satellite records"));
        whole = !d.failed;
    });
    if (!whole) return;
    // A failed write is shown to the user here, so the exception does not reach the caller.
    try {
        data::WriteFileAtomically(dialog.FileName, file);
    } catch (const data::FileWriteError& e) {
        data::ShowFileError(e.what());
    }
}

void GarminTurnOff() { GarminSendTurnOff(); }

void GarminLightOn()
{
    // The light commands do without RunTransfer and its frame. The port is closed even when
    // opening failed, so GarminClosePort is also called on a link that did not open.
    if (GarminOpenPort(false)) GarminSendLightOn();
    GarminClosePort();
}

void GarminLightOff()
{
    if (GarminOpenPort(false)) GarminSendLightOff();
    GarminClosePort();
}

}  // namespace gps
