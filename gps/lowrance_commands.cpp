// The Lowrance/Eagle transfer commands on the stores.
#include "gps/lowrance_commands.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "data/map_pixel.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/route_table.h"
#include "data/symbols.h"
#include "data/track_dates.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/lowrance_mercator.h"
#include "gps/lowrance_link.h"
#include "gps/received_refresh.h"
#include "gps/received_merge.h"
#include "gps/transfer_frame.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/hook.h"

#include <algorithm>
#include <cmath>

namespace gps {

namespace {

constexpr int kLastReservable = 255;  // the reserved range is a set of numbers 0..255

platform::Hook<int()> trailAsker{"SetLowranceTrailNumberAsker"};

// The end text, with the receiver's records that the tables could not take.
std::string WithSkipped(const std::string& text, int skipped)
{
    return skipped ? text + " (" + std::to_string(skipped) + " " + TransferText("skipped") + ")" : text;
}

TransferFrame LowranceFrame(const char* confirmation, bool redraw, bool checkMap = true)
{
    TransferFrame f;
    f.checkMap = checkMap;
    f.confirmation = confirmation;
    f.open = [] { return LowranceOpenPort(false); };
    f.close = LowranceClosePort;
    f.redraw = redraw;
    return f;
}

void LowranceToWorkingDatum(double& lat, double& lon)
{
    if (data::IsUsedPosition(lat, lon))
        geodesy::ConvertDatum(core::TheMapSession().GpsDatumIndex, core::TheMapSession().SourceDatumIndex, lat, lon);
}
void ToGpsDatum(double& lat, double& lon)
{
    if (data::IsUsedPosition(lat, lon))
        geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, core::TheMapSession().GpsDatumIndex, lat, lon);
}

bool Reserved(int n) { return n <= kLastReservable && data::IsReservedWaypointNumber(n); }
int Configured(int value, int tableSize) { return std::clamp(value, 0, tableSize); }
int LowranceWaypointLimit() { return Configured(core::TheSettings().WaypointCapacity, data::WaypointSlots); }
int EventLimit() { return Configured(core::TheSettings().EventCapacity, data::EventSlots); }

void StoreWaypoint(int slot, const LowranceWaypoint& v)
{
    double lat = v.Lat, lon = v.Lon;
    LowranceToWorkingDatum(lat, lon);
    data::InitWaypointDisplay(slot);
    data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(slot)];
    w.State = static_cast<std::int16_t>(v.Status);
    w.Symbol = static_cast<std::int16_t>(v.Symbol);
    w.Lat = lat;
    w.Lon = lon;
    w.Name = v.Name;
    w.Date = v.Date;
    w.Description.clear();
    data::StoreMapView().CreateWaypointControl(slot);
}

void StoreEvent(int slot, int symbol, double lat, double lon)
{
    LowranceToWorkingDatum(lat, lon);
    data::TEventRec& e = data::EventTable[static_cast<std::size_t>(slot)];
    e.Symbol = static_cast<std::int16_t>(symbol);
    e.Lat = lat;
    e.Lon = lon;
    e.ForeColor = static_cast<int>(core::TheSettings().EventForeColor);
    e.BackColor = static_cast<int>(core::TheSettings().EventBackColor);
    e.SymbolSize = core::TheSettings().DefaultEventSymbolSize;
    e.Code = core::TheSettings().DefaultEventDisplay;
    data::StoreMapView().CreateEventControl(slot);
}

void WaypointsFailed(const char* text)
{
    ShowTransferStatus(TransferText(text));
    data::ShowWaypointCount();
}
void EventsFailed(const char* text)
{
    ShowTransferStatus(TransferText(text));
    data::ShowEventCount();
}

// The receive loop of get and merge over every configured number (one the receiver does
// not hold ends it with the range message): place answers the slot for a received
// waypoint, 0 to pass it over (counting it in skipped when the table cannot take it), -1
// to stop. The waypoints stored before a failed step are kept, and the end text says so; a
// download that kept none leaves the table as it was.
void ReceiveWaypoints(const std::function<int(int number, const LowranceWaypoint&, int& skipped)>& place)
{
    int skipped = 0, taken = 0;
    std::string failure;
    for (int n = 1; n <= LowranceWaypointLimit(); ++n) {
        LowranceWaypoint v;
        if (!LowranceGetWaypoint(n - 1, v)) {
            failure = IncompleteText("Get Waypoint Error", taken, "Waypoints");
            break;
        }
        std::string text = NumberedText("Waypoint", n, "Received");
        if (data::IsUsedPosition(v.Lat, v.Lon)) {
            const int slot = place(n, v, skipped);
            if (slot < 0) break;
            if (slot > 0) {
                StoreWaypoint(slot, v);
                ++taken;
                text += " *";
            }
        }
        ShowTransferStatus(text);
    }
    if (failure.empty() || taken > 0) {
        RefreshReceivedWaypoints();
        data::UpdateWaypointFileButton(false);
    } else {
        data::ShowWaypointCount();
    }
    ShowTransferStatus(failure.empty() ? WithSkipped(TransferText("Waypoints Received"), skipped) : failure);
}

bool SendWaypoint(int n, const data::WayPoints& w)
{
    LowranceWaypoint v;
    v.Status = w.State;
    v.Symbol = w.Symbol;
    v.Date = w.Date;
    v.Name = w.Name;
    v.Lat = w.Lat;
    v.Lon = w.Lon;
    ToGpsDatum(v.Lat, v.Lon);
    return LowranceSetWaypoint(n - 1, v);
}

void DeleteWaypoints(const char* first, bool reserved)
{
    // Only an explicit Yes to both questions deletes: closing a box answers No.
    for (const char* question :
         {first, "Are you Sure - Have you saved your Waypoints to a file. This operation is not reversible"})
        if (platform::MessageDlg(TransferText(question), platform::MsgDlgType::Confirmation, platform::mbYesNo) !=
            platform::ModalResult::Yes)
            return;
    RunTransfer(LowranceFrame("", false, false), [&] {
        for (int n = 1; n <= LowranceWaypointLimit(); ++n) {
            if (Reserved(n) != reserved) continue;
            LowranceWaypoint empty;
            empty.Date = core::LocalTimeNow();
            if (!LowranceSetWaypoint(n - 1, empty)) return WaypointsFailed("Waypoint Error");
            ShowTransferStatus(TransferText("Deleting Waypoint") + " " + std::to_string(n));
        }
        ShowTransferStatus(TransferText("Waypoints Deleted"));
    });
}

// ---- events

// The receive loop of get and merge: place answers the slot for a received event, 0 to
// pass it over (counting it in skipped when the table cannot take it), -1 to stop. The
// events stored before a failed step are kept and marked unsaved as a whole download's
// are, and the end text says how many; a download that kept none leaves the table as it was.
void ReceiveEvents(const std::function<int(int number, double lat, double lon, int& skipped)>& place)
{
    const int count = LowranceGetEventCount();
    if (count < 0) return EventsFailed("Get Event Number Error");
    core::WaitMilliseconds(50);
    const int usable = std::min({count, EventLimit(), LowranceLink().Limits.LimitEvents});
    int skipped = count - usable, taken = 0;
    std::string failure;
    for (int n = 1; n <= usable; ++n) {
        int symbol = 0;
        double lat = 0, lon = 0;
        if (!LowranceGetEvent(n - 1, symbol, lon, lat)) {
            failure = IncompleteText("Get Event Error", taken, "Events");
            break;
        }
        if (data::IsUsedPosition(lat, lon)) {
            const int slot = place(n, lat, lon, skipped);
            if (slot < 0) break;
            if (slot > 0) {
                StoreEvent(slot, symbol, lat, lon);
                ++taken;
            }
        }
        ShowTransferStatus(NumberedText("Event", n, "Received"));
    }
    if (failure.empty() || taken > 0) RefreshReceivedEvents();
    ShowTransferStatus(failure.empty() ? WithSkipped(TransferText("Events Received"), skipped) : failure);
    data::ShowEventCount();
}

// ---- plot trail

// The trail's 0-based number, or -1 when the user cancelled.
int TrailNumber()
{
    int trail = 0;
    if (core::TheSettings().GpsTrackCount > 1) {
        // Without a window to ask (a transfer run by the engine alone) the first trail is taken.
        const int asked = trailAsker ? trailAsker() : 1;
        if (asked <= 0) return -1;
        trail = asked - 1;
    }
    return trail;
}

bool VersionTwoTrackProtocol()
{
    if (LowranceLink().Limits.TrackProtocolVersion != 0) return true;
    platform::MessageDlg(TransferText("Your GPS uses Version 1 protocol for uploading and downloading of Tracks, "
                             "Trovimapper only supports Version 2. Use the interface to the Lowrance GDM "
                             "software available on this menu to do this function."),
                         platform::MsgDlgType::Information, platform::mbOK);
    return false;
}

// The block sizes of a trail of `deltas` points: full blocks of 40, then the rest (possibly 0).
std::vector<int> TrailBlocks(int deltas)
{
    std::vector<int> blocks(static_cast<std::size_t>(deltas / kLowranceTrailBlock), kLowranceTrailBlock);
    blocks.push_back(deltas % kLowranceTrailBlock);
    return blocks;
}

// ---- the trail in the receiver's metres

constexpr std::int64_t kLeastChange = -32768, kMostChange = 32767;  // a change goes in 16 signed bits
constexpr double kMostTrailLatitude = 89.9;

struct TrailPoint {
    std::int64_t northing = 0, easting = 0;
};

// To the nearest metre (a waypoint's northing is truncated): a trail point read from the
// receiver and kept to 5 decimals then converts back to a metre that reads back as the
// same degrees.
std::int64_t TrailNorthing(double lat)
{
    if (!std::isfinite(lat)) return 0;
    return std::llround(
        geodesy::LowranceMercatorNorthing(std::clamp(lat, -kMostTrailLatitude, kMostTrailLatitude)));
}
std::int64_t TrailEasting(double lon) { return geodesy::LonToLowranceMercator(lon); }

// One coordinate of a trail point: the nearest metre, and the metres around it that read
// back as the same 5 decimals, narrowed to those one change from the point before can reach.
struct TrailAxis {
    std::int64_t ideal = 0, lo = 0, hi = 0;
};

TrailAxis AxisOf(std::int64_t ideal, double (*degrees)(double))
{
    const auto five = [degrees](std::int64_t m) { return geodesy::RoundToFiveDecimals(degrees(static_cast<double>(m))); };
    const double kept = five(ideal);
    TrailAxis a{ideal, ideal, ideal};
    while (five(a.lo - 1) == kept) --a.lo;
    while (five(a.hi + 1) == kept) ++a.hi;
    return a;
}

// Narrows the metres to those one change from the point before can reach; false when none can.
bool Reach(const TrailAxis& before, TrailAxis& a)
{
    a.lo = std::max(a.lo, before.lo + kLeastChange);
    a.hi = std::min(a.hi, before.hi + kMostChange);
    return a.lo <= a.hi;
}

// Track 1 on the receiver: its points in metres, steps included, and how many of track
// 1's points they hold.
struct ReceiverTrail {
    std::vector<TrailPoint> points;
    std::size_t trackPoints = 0;  // track 1's points among them (the first ones)
    std::size_t allTrackPoints = 0;
    std::size_t steps = 0;  // points added on long jumps among them
};

// Track 1 in the receiver's datum and metres, every change within 16 bits. Read from the
// receiver, a point holds only 5 decimals, a metre or two less than the receiver's own
// metres, so the receiver's largest changes may not come back within 16 bits from the
// nearest metres: each point takes, among the metres that read back as its 5 decimals,
// those nearest to its own that keep every change in range (a forward pass narrows what
// each point can take, a backward pass picks). Each step goes the short way round, across
// 180 degrees where that is shorter (the receiver's easting then runs on beyond it). A
// jump no such choice spans is split into equal steps on the straight line. The trail
// holds at most the configured plot points (and the 65536 the trail information can
// count): a track point goes only with all the steps before it, and none after one that
// does not fit.
ReceiverTrail TrailForReceiver()
{
    const std::size_t limit =
        static_cast<std::size_t>(std::min(std::max(0, core::TheSettings().TrackPointCapacity), 65536));
    struct Planned {
        TrailAxis n, e;
        bool jump = false;  // too far from the point before for one change
    };
    std::vector<Planned> plan;
    double lastLon = 0;
    for (const data::TTrackPointRec* p = data::TrackTable[1].Head; p; p = p->Next) {
        double lat = p->Lat, lon = p->Lon;
        ToGpsDatum(lat, lon);
        if (!plan.empty()) lon = lastLon + std::remainder(lon - lastLon, 360.0);
        lastLon = lon;
        Planned q{AxisOf(TrailNorthing(lat), geodesy::LowranceMercatorToLat),
                  AxisOf(TrailEasting(lon), geodesy::LowranceMercatorToLon)};
        if (!plan.empty()) {
            Planned reached = q;
            if (Reach(plan.back().n, reached.n) && Reach(plan.back().e, reached.e))
                q = reached;
            else
                q.jump = true;
        }
        plan.push_back(q);
    }
    std::vector<TrailPoint> chosen(plan.size());
    for (std::size_t k = plan.size(); k-- > 0;) {
        const bool linked = k + 1 < plan.size() && !plan[k + 1].jump;
        const auto pick = [linked](const TrailAxis& a, std::int64_t next) {
            if (!linked) return std::clamp(a.ideal, a.lo, a.hi);
            return std::clamp(a.ideal, std::max(a.lo, next - kMostChange), std::min(a.hi, next - kLeastChange));
        };
        const TrailPoint next = linked ? chosen[k + 1] : TrailPoint{};
        chosen[k] = {pick(plan[k].n, next.northing), pick(plan[k].e, next.easting)};
    }
    const auto stepsFor = [](std::int64_t d) {
        return d >= kLeastChange && d <= kMostChange ? 1 : (std::abs(d) + kMostChange - 1) / kMostChange;
    };
    ReceiverTrail trail;
    trail.allTrackPoints = plan.size();
    for (std::size_t k = 0; k < chosen.size(); ++k) {
        const TrailPoint from = k > 0 ? chosen[k - 1] : TrailPoint{};
        const std::int64_t dn = chosen[k].northing - from.northing, de = chosen[k].easting - from.easting;
        const std::int64_t steps = plan[k].jump ? std::max(stepsFor(dn), stepsFor(de)) : 1;
        if (trail.points.size() + static_cast<std::size_t>(steps) > limit) break;
        for (std::int64_t s = 1; s < steps; ++s)
            trail.points.push_back({from.northing + dn * s / steps, from.easting + de * s / steps});
        trail.points.push_back(chosen[k]);
        trail.steps += static_cast<std::size_t>(steps - 1);
        ++trail.trackPoints;
    }
    return trail;
}

// False when the track does not fit whole and the user would rather not send the part that
// does: the question says how many track points fit.
bool SendTheTrailThatFits(const ReceiverTrail& trail)
{
    if (trail.trackPoints == trail.allTrackPoints) return true;
    std::string text = TransferText("Only the first") + " " + std::to_string(trail.trackPoints) + " " +
                       TransferText("of") + " " + std::to_string(trail.allTrackPoints) + " " +
                       TransferText("Track Points fit into the GPS") + " (" + std::to_string(trail.points.size()) +
                       " " + TransferText("Points");
    if (trail.steps > 0)
        text += ", " + std::to_string(trail.steps) + " " +
                TransferText("of them added where a change is too long for one step");
    text += "). " + TransferText("Send them?");
    return platform::MessageDlg(text, platform::MsgDlgType::Confirmation, platform::mbOKCancel) ==
           platform::ModalResult::Ok;
}

// Where a received waypoint or event goes: its slot, 0 to drop it (counted when it lies
// beyond the table), or -1 to end the download once the table is full.
int MergedSlot(const MergeTarget& target, int& skipped, const char* fullText)
{
    switch (target.kind) {
        case MergeTarget::Store:
            return target.slot;
        case MergeTarget::Duplicate:
            return 0;
        case MergeTarget::Outside:
            ++skipped;
            return 0;
        case MergeTarget::Full:
            break;
    }
    data::StoreStatus().Beep();
    platform::MessageDlg(TransferText(fullText), platform::MsgDlgType::Error, platform::mbOK);
    return -1;
}

}  // namespace

void SetLowranceTrailNumberAsker(TrailNumberAsker asker) { trailAsker = std::move(asker); }

// ---- waypoints

void LowranceGetWaypoints()
{
    TransferFrame f = LowranceFrame("", true);
    if (data::AnyWaypoints()) {
        f.confirmation = "Clear ALL the Waypoints from the Map";
        f.confirmed = [] { data::ClearWaypoints(true); };
    }
    RunTransfer(f, [] { ReceiveWaypoints([](int n, const LowranceWaypoint&, int&) { return n; }); });
}

void LowranceMergeWaypoints(const std::string& mode, const std::string& options)
{
    const bool dropOffMap = options.find("map") != std::string::npos;
    const bool dropFeatures = options.find("mf") != std::string::npos;
    RunTransfer(LowranceFrame("", true), [&] {
        ReceiveWaypoints([&](int n, const LowranceWaypoint& v, int& skipped) {
            double lat = v.Lat, lon = v.Lon;
            LowranceToWorkingDatum(lat, lon);
            if (dropOffMap && !data::PositionOnLoadedMap(lat, lon)) return 0;
            if (dropFeatures && v.Name.starts_with("MF")) return 0;
            return MergedSlot(WaypointMergeTarget(mode, n, lat, lon, v.Name), skipped,
                              "There are no more free Waypoints to Allocate");
        });
    });
}

void LowranceSendWaypoints(const std::string& source)
{
    const bool fromList = source == "wplist";
    RunTransfer(LowranceFrame(fromList ? "" : "Send the Waypoints to the GPS", false), [&] {
        for (int n = 1; n <= LowranceWaypointLimit(); ++n) {
            const data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(n)];
            if (!data::IsUsedSlot(w) || Reserved(n)) continue;
            if (!SendWaypoint(n, w)) return WaypointsFailed("Send Waypoint Error");
            ShowTransferStatus(NumberedText("Waypoint", n, "Sent"));
        }
        if (!fromList) {
            for (int k = 1; k <= data::MapFeatureSlots; ++k) {
                const data::MapFeatures& m = data::MapFeatureTable[static_cast<std::size_t>(k)];
                const int n = m.WaypointNumber;
                if (!data::IsUsedSlot(m) || n <= 0 || Reserved(n)) continue;
                LowranceWaypoint v;
                v.Status = 1;
                v.Date = core::LocalTimeNow();
                v.Name = m.Name;
                v.Lat = m.Lat;
                v.Lon = m.Lon;
                ToGpsDatum(v.Lat, v.Lon);
                if (!LowranceSetWaypoint(n - 1, v)) return WaypointsFailed("Send Waypoint Error");
                ShowTransferStatus(NumberedText("Map Feature Waypoint", n, "Sent"));
            }
        }
        ShowTransferStatus(TransferText("Waypoints Sent"));
    });
}

void LowranceSendSingleWaypoint(int waypoint)
{
    RunTransfer(LowranceFrame("Send the Waypoint to the GPS", false, false), [&] {
        if (waypoint < 1 || waypoint > data::WaypointSlots || Reserved(waypoint)) return;
        const data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(waypoint)];
        if (!data::IsUsedSlot(w)) return;
        if (!SendWaypoint(waypoint, w)) return WaypointsFailed("Send Waypoint Error");
        ShowTransferStatus(NumberedText("Waypoint", waypoint, "Sent"));
    });
}

void LowranceDeleteUnreservedWaypoints() { DeleteWaypoints("Delete UnReserved Waypoints from the GPS", false); }
void LowranceDeleteReservedWaypoints() { DeleteWaypoints("Delete Reserved Waypoints from the GPS", true); }

// ---- events

void LowranceGetEvents()
{
    TransferFrame f = LowranceFrame("", true);
    if (data::AnyEvents()) {
        f.confirmation = "Clear ALL the Events from the Map";
        f.confirmed = [] { data::ClearEvents(); };
    }
    RunTransfer(f, [] { ReceiveEvents([](int n, double, double, int&) { return n; }); });
}

void LowranceMergeEvents(const std::string& mode, const std::string& options)
{
    const bool dropOffMap = options.find("map") != std::string::npos;
    RunTransfer(LowranceFrame("", true), [&] {
        ReceiveEvents([&](int n, double lat, double lon, int& skipped) {
            LowranceToWorkingDatum(lat, lon);
            if (dropOffMap && !data::PositionOnLoadedMap(lat, lon)) return 0;
            return MergedSlot(EventMergeTarget(mode, n, lat, lon), skipped, "There are no more free Events to Allocate");
        });
    });
}

void LowranceSendEvents()
{
    RunTransfer(LowranceFrame("This will Send the Events to the GPS", false), [] {
        std::vector<int> used;
        for (int k = 1; k <= EventLimit(); ++k)
            if (data::IsUsedSlot(data::EventTable[static_cast<std::size_t>(k)])) used.push_back(k);
        if (!LowranceSetEventCount(static_cast<int>(used.size()))) return EventsFailed("Send Event Error");
        int sent = 0;
        for (int k : used) {
            const data::TEventRec& e = data::EventTable[static_cast<std::size_t>(k)];
            double lat = e.Lat, lon = e.Lon;
            ToGpsDatum(lat, lon);
            if (!LowranceSetEvent(sent, e.Symbol, lon, lat)) return EventsFailed("Send Event Error");
            ++sent;
            ShowTransferStatus(NumberedText("Event", sent, "Sent"));
        }
        ShowTransferStatus(TransferText("Events Sent"));
    });
}

// ---- routes

namespace {

// The record the receiver takes: the numbers (from 0) of the used points in point order.
LowranceRoute RouteForReceiver(const data::RouteRecord& r, int pointLimit)
{
    LowranceRoute route;
    route.Name = core::TrimBlanks(r.Name).substr(0, 14);
    for (int p = 1; p <= data::RoutePointSlots && static_cast<int>(route.Waypoints.size()) < pointLimit; ++p) {
        const int number = r.Wprr[static_cast<std::size_t>(p)].WaypointNumber;
        if (number > 0) route.Waypoints.push_back(number - 1);
    }
    return route;
}

// Only the waypoint numbers and names arrive; answers the points the route could not take.
// The points it held before are cleared: a send takes every filled point.
int StoreReceivedRoute(const LowranceRoute& route, int number, int pointLimit)
{
    EmptyReceivedRoute(number, core::LocalTimeNow());
    data::RouteRecord& r = data::RouteTable[static_cast<std::size_t>(number)];
    r.Name = route.Name.substr(0, kLowranceNameBytes);
    int p = 0, skipped = 0;
    for (int number : route.Waypoints) {
        const int slot = number + 1;
        if (p >= pointLimit || slot > data::WaypointSlots) {
            ++skipped;
            continue;
        }
        data::RouteWpRecord& point = r.Wprr[static_cast<std::size_t>(++p)];
        point.WaypointNumber = slot;
        point.Name = data::WaypointTable[static_cast<std::size_t>(slot)].Name;
    }
    r.RoutePointCount = p;
    return skipped;
}

bool ValidRoute(int route) { return route >= 1 && route <= data::MaxRouteNumber; }

}  // namespace

void LowranceGetRoutes()
{
    TransferFrame f = LowranceFrame("Clear ALL the Routes from the Map", true, false);
    f.confirmed = [] { data::ClearRoutes(); };
    RunTransfer(f, [] {
        const int count =
            std::min({core::TheSettings().NumRoutes, data::MaxRouteNumber, LowranceLink().Limits.LimitRoutes});
        const int pointLimit = Configured(core::TheSettings().NumRouteWaypoints, data::RoutePointSlots);
        int skipped = 0, last = 0;
        std::string failure;
        for (int n = 1; n <= count; ++n) {
            LowranceRoute route;
            if (!LowranceGetRoute(n - 1, route)) {
                // The route before got two different replies: what it stored is not kept.
                if (LowranceLink().EarlierReplyInDoubt && last > 0) StoreReceivedRoute({}, last, pointLimit);
                failure = IncompleteText("Get Route Error", RoutesHeld(1, last), "Routes");
                break;
            }
            skipped += StoreReceivedRoute(route, n, pointLimit);
            last = n;
            ShowTransferStatus(NumberedText("Route", n, "Received"));
        }
        // The routes were emptied first: a download cut before one came changed nothing.
        if (failure.empty() || RoutesHeld(1, last) > 0) RefreshReceivedRoutes();
        ShowTransferStatus(failure.empty() ? WithSkipped(TransferText("Routes Received"), skipped) : failure);
    });
}

void LowranceSendRoutes()
{
    RunTransfer(LowranceFrame("Send the Routes to the GPS", false, false), [] {
        const int count =
            std::min({core::TheSettings().NumRoutes, data::MaxRouteNumber, LowranceLink().Limits.LimitRoutes});
        const int pointLimit = Configured(core::TheSettings().NumRouteWaypoints, data::RoutePointSlots);
        for (int n = 1; n <= count; ++n) {
            const LowranceRoute route = RouteForReceiver(data::RouteTable[static_cast<std::size_t>(n)], pointLimit);
            if (route.Waypoints.empty()) continue;
            if (!LowranceSendRoute(n - 1, route)) return ShowTransferStatus(TransferText("Send Route Error"));
            ShowTransferStatus(NumberedText("Route", n, "Sent"));
        }
        ShowTransferStatus(TransferText("Routes Sent"));
    });
}

bool LowranceGetSelectedRoute(int route)
{
    if (!ValidRoute(route)) return false;
    bool received = false;
    RunTransfer(LowranceFrame("", true, false), [&] {
        LowranceRoute got;
        if (!LowranceGetRoute(route - 1, got)) return ShowTransferStatus(TransferText("Get Route Error"));
        const int skipped =
            StoreReceivedRoute(got, route, Configured(core::TheSettings().NumRouteWaypoints, data::RoutePointSlots));
        data::StoreOverview().RefreshOverview();
        ShowTransferStatus(WithSkipped(NumberedText("Route", route, "Received"), skipped));
        received = true;
    });
    return received;
}

bool LowranceSendSelectedRoute(int route)
{
    if (!ValidRoute(route)) return false;
    bool sent = false;
    RunTransfer(LowranceFrame("", false, false), [&] {
        const LowranceRoute record =
            RouteForReceiver(data::RouteTable[static_cast<std::size_t>(route)],
                             Configured(core::TheSettings().NumRouteWaypoints, data::RoutePointSlots));
        // An empty route sends nothing and still counts as sent.
        if (!record.Waypoints.empty() && !LowranceSendRoute(route - 1, record))
            return ShowTransferStatus(TransferText("Send Route Error"));
        ShowTransferStatus(NumberedText("Route", route, "Sent"));
        sent = true;
    });
    return sent;
}

// ---- plot trail

void LowranceGetTrack()
{
    TransferFrame f = LowranceFrame("", true);
    if (data::TrackTable[1].PointCount > 0) {
        f.confirmation = "This will clear the Track Points from Track 1";
        f.yesNo = true;
    }
    // The trail is asked once the map check and the question let the download go ahead.
    RunTransfer(f, [] {
        const int trail = TrailNumber();
        if (trail < 0 || !VersionTwoTrackProtocol()) return;
        std::int32_t northing = 0, easting = 0;
        int deltas = 0;
        if (!LowranceGetTrackInfo(trail, northing, easting, deltas)) return ShowTransferStatus(TransferText("Get Track Info Error"));
        if (deltas <= 0) {
            platform::MessageDlg(TransferText("The Track is Empty"), platform::MsgDlgType::Information, platform::mbOK);
            return;
        }
        data::ClearTrack(1, true);
        const int capacity = std::max(0, core::TheSettings().TrackPointCapacity);
        int stored = 0, skipped = 0;
        const double time = platform::GetClock().UtcNow();
        // Wide enough that no run of changes overflows it.
        std::int64_t y = northing, x = easting;
        auto add = [&] {
            if (stored >= capacity) {
                ++skipped;
                return;
            }
            double lat = geodesy::RoundToFiveDecimals(geodesy::LowranceMercatorToLat(static_cast<double>(y)));
            // A trail that crossed 180 degrees runs on beyond it in the receiver's easting.
            double lon = geodesy::RoundToFiveDecimals(
                std::remainder(geodesy::LowranceMercatorToLon(static_cast<double>(x)), 360.0));
            LowranceToWorkingDatum(lat, lon);
            if (data::AddTrackPoint(1, 0, time, core::NoAltitude, lon, lat)) {
                ++data::TrackTable[1].PointCount;
                ++stored;
            }
        };
        add();
        int received = 0;
        int lastReplyStart = 0;  // the points stored from the last reply (the origin is the information's)
        std::string failure;
        for (int block : TrailBlocks(deltas)) {
            std::vector<int> es, ns;
            if (!LowranceGetTrackPoints(trail, block, es, ns)) {
                if (LowranceLink().EarlierReplyInDoubt)
                    for (; stored > lastReplyStart; --stored)
                        data::DeleteTrackPoint(1, data::GetLastTrackPoint(1), false);
                failure = IncompleteText("Get Track Points Error", stored, "Track Points");
                break;
            }
            lastReplyStart = stored;
            for (std::size_t k = 0; k < es.size(); ++k) {
                y += ns[k];
                x += es[k];
                add();
            }
            received += block;
            ShowTransferStatus(TransferText("Track Point") + " " + std::to_string(received) + " " + TransferText("of") + " " +
                   std::to_string(deltas));
        }
        const double now = core::LocalTimeNow();
        data::TTrackSlot& t = data::TrackTable[1];
        t.TrackShown = true;
        t.TrackName = (data::FormatTrackDate(now) + " " + data::FormatTrackTime(now)).substr(0, data::TrackNameLength);
        FinishReceivedTrack(1);
        data::TrackHooks().ShowTracksOnMap();
        data::StoreMapView().RepaintMap();
        data::StoreOverview().RefreshOverview();
        ShowTransferStatus(failure.empty() ? WithSkipped(TransferText("Track Received") + " (" + std::to_string(stored) +
                                                             ") " + TransferText("Points"),
                                                         skipped)
                                           : failure);
    });
}

void LowranceSendTrack()
{
    RunTransfer(LowranceFrame("", false), [] {
        const int trail = TrailNumber();
        if (trail < 0 || !VersionTwoTrackProtocol()) return;
        const ReceiverTrail planned = TrailForReceiver();
        const std::vector<TrailPoint>& mercator = planned.points;
        if (mercator.empty() || !SendTheTrailThatFits(planned)) return;
        const int deltas = static_cast<int>(mercator.size()) - 1;
        if (!LowranceSendTrackInfo(trail, static_cast<std::int32_t>(mercator[0].northing),
                                   static_cast<std::int32_t>(mercator[0].easting), deltas))
            return ShowTransferStatus(TransferText("Send Track Info Error"));
        std::size_t next = 1;
        for (int block : TrailBlocks(deltas)) {
            std::vector<int> es, ns;
            for (int k = 0; k < block; ++k, ++next) {
                ns.push_back(static_cast<int>(mercator[next].northing - mercator[next - 1].northing));
                es.push_back(static_cast<int>(mercator[next].easting - mercator[next - 1].easting));
            }
            if (!LowranceSendTrackPoints(trail, es, ns))
                return ShowTransferStatus(TransferText("Send Track Points Error"));
            ShowTransferStatus(TransferText("Track Point") + " " + std::to_string(next - 1) + " " + TransferText("of") + " " +
                   std::to_string(deltas));
        }
        ShowTransferStatus(WithSkipped(
            TransferText("Track Sent") + " (" + std::to_string(mercator.size()) + ") " + TransferText("Points"),
            static_cast<int>(planned.allTrackPoints - planned.trackPoints)));
    });
}

}  // namespace gps
