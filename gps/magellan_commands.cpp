// The Magellan transfer commands on the stores.
#include "gps/magellan_commands.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/symbol_sets.h"
#include "core/units.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/route_table.h"
#include "data/symbols.h"
#include "data/track_dates.h"
#include "data/track_store.h"
#include "data/comma_fields.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "gps/gps_window_links.h"
#include "gps/magellan_link.h"
#include "gps/received_refresh.h"
#include "gps/received_routes.h"
#include "gps/transfer_frame.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gps {

namespace {

// Moves waypoints, routes and the track log between the receiver and the program's stores. A
// transfer is a TransferFrame and a lambda given to RunTransfer. A download turns the handshake
// off, lets the link layer fill MagellanLink().Received, then parses those lines by comma field,
// converts positions to the working datum, writes the stores and clears the lines. An upload turns
// the handshake on, walks a store, converts copies to WGS 84 and sends one sentence at a time,
// stopping at the first failure. The damaged sentence count lives in the link state and must be
// read before the next request resets it.
constexpr int kUploadPauseMs = 10;

// The common frame of the transfers: the port opens at the GPS baud rate, since false declines the
// NMEA one. The lambda is needed because MagellanOpenPort takes an argument and the frame's open
// does not. An empty confirmation means no question.
TransferFrame MagellanFrame(const char* confirmation = "", bool redraw = false)
{
    TransferFrame f;
    f.confirmation = confirmation;
    f.open = [] { return MagellanOpenPort(false); };
    f.close = MagellanClosePort;
    f.redraw = redraw;
    return f;
}

// Converts in place, from the receiver's WGS 84 to the map session's datum. ToWgs84 is the exact
// opposite direction, so downloads call this one and uploads the other.
void MagellanToWorkingDatum(double& lat, double& lon)
{
    geodesy::ConvertDatum(geodesy::Wgs84DatumIndex, core::TheMapSession().SourceDatumIndex, lat, lon);
}
void ToWgs84(double& lat, double& lon)
{
    geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, geodesy::Wgs84DatumIndex, lat, lon);
}

// The line without its "*hh" checksum.
std::string WithoutChecksum(const std::string& line)
{
    // The star must stand exactly three characters from the end, so "...,a*5C" loses "*5C" while a
    // line sent without a checksum stays whole. Otherwise the last field would carry the checksum
    // into a name or icon.
    if (line.size() >= 3 && line[line.size() - 3] == '*') return line.substr(0, line.size() - 3);
    return line;
}

void WaypointCountStatus() { data::ShowWaypointCount(); }

std::string WithDamaged(const std::string& text)
{
    // Reads the count of the latest request. Clearing the received lines leaves that count alone,
    // so this still works after MagellanClearReceived.
    return WithDamagedSentences(text, MagellanLink().DamagedSentences);
}

bool SendWaypointSlot(int slot, bool checkIcon)
{
    const data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(slot)];
    // The conversion works in place, so it gets copies: the stored waypoint keeps its position in
    // the working datum.
    double lat = w.Lat, lon = w.Lon;
    ToWgs84(lat, lon);
    int icon = w.Symbol;
    // Symbols run from 0 to entries - 1. With 40 entries, icon 40 and above are sent as 0, the
    // first symbol. The single waypoint upload passes false and sends the stored symbol as it is.
    if (checkIcon && icon > core::ConfiguredSymbolSet().entries - 1) icon = 0;
    return MagellanSendWaypoint(icon, w.Name, lat, lon, w.Description, w.Altitude);
}

void SendError()
{
    ShowTransferStatus(TransferText("Send Waypoint Error"));
    WaypointCountStatus();
}

// A delete on the receiver: only an explicit Yes sends it.
void DeleteOnReceiver(const char* question, void (*command)())
{
    const platform::ModalResult answer =
        platform::MessageDlg(TransferText(question), platform::MsgDlgType::Warning, platform::mbYes | platform::mbAbort);
    if (answer != platform::ModalResult::Yes) return;
    // The command is only written, not awaited: MagellanSendCommand returns without reading an
    // answer, so a refusal by the receiver does not show up here.
    if (MagellanOpenPort(false)) {
        command();
        core::WaitMilliseconds(100);
    }
    MagellanClosePort();
}

}  // namespace

void InitMagellanLink()
{
    ResetMagellanLinkState();
}

// MagellanGetRoutes uses the count to recognise route sentences that carry icons.
int CountCommas(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), ',')); }

// Splits by position, not by the decimal point: two degree digits for latitude, three for
// longitude, then six characters of minutes. "3730.500" gives 37 + 30.5 / 60 = 37.50833, and
// "12215.000" with W gives -122.25. A field without its leading zeros would be split in the wrong
// place. South and west become negative, and a missing hemisphere counts as N or W.
void DecodeMagellanPosition(const std::string& line, double& lat, double& lon)
{
    const std::string la = core::GetCommaField(line, 2, "0000.000");
    const std::string lo = core::GetCommaField(line, 4, "0000.000");
    lat = core::TextToFloat(la.substr(0, 2)) + core::TextToFloat(la.size() > 2 ? la.substr(2, 6) : "") / 60.0;
    lon = core::TextToFloat(lo.substr(0, 3)) + core::TextToFloat(lo.size() > 3 ? lo.substr(3, 6) : "") / 60.0;
    if (core::GetCommaField(line, 3, "N") == "S") lat = -lat;
    if (core::GetCommaField(line, 5, "W") == "W") lon = -lon;
}

std::string WithDamagedSentences(const std::string& text, int damaged)
{
    if (damaged == 0) return text;
    return text + " (" + std::to_string(damaged) + " " + TransferText("damaged sentences skipped") + ")";
}

// The inverse of MagellanIconText, regardless of case. One letter counts from 'A' = 0. With two
// letters only the second is read: 'B' is 66, and 66 - 39 = 27, so that "aa" follows "z" (25) as
// 26. An empty field gives 0.
int MagellanIconSymbol(const std::string& field)
{
    const std::string icon = core::UpperCaseText(field);
    if (icon.size() >= 2) return static_cast<unsigned char>(icon[1]) - 39;
    return icon.empty() ? 0 : icon[0] - 'A';
}

void MagellanGetWaypoints()
{
    TransferFrame f = MagellanFrame("", true);
    // The question is asked only when there is something to lose. Clearing hangs on the
    // confirmation, so the loop below can fill the slots from 1 upward without looking for free
    // ones.
    if (data::AnyWaypoints()) {
        f.confirmation = "Clear ALL the Waypoints from the Map";
        f.confirmed = [] { data::ClearWaypoints(true); };
    }
    RunTransfer(f, [] {
        // With the handshake off the receive loop sends no acknowledgement for each sentence.
        // Either call returning false leaves before any line is parsed.
        if (!MagellanHandshakeOff() || !MagellanRequestWaypoints()) return;
        const int capacity = std::clamp(core::TheSettings().WaypointCapacity, 0, data::WaypointSlots);
        // n counts each usable waypoint, stored or not, and doubles as the slot number. With a
        // capacity of 500 and 503 usable waypoints, slots 1 to 500 are filled and skipped ends at
        // 3, which the final status reports.
        int n = 0, skipped = 0;
        for (const std::string& received : MagellanLink().Received) {
            const std::string line = WithoutChecksum(received);
            if (core::GetCommaField(line, 1, "") != "$PMGNWPL") continue;
            double lat = 0, lon = 0;
            DecodeMagellanPosition(line, lat, lon);
            // Tested on the position as received, before the datum shift moves it. A rejected
            // position uses up no slot.
            if (!data::IsUsedPosition(lat, lon)) continue;
            double altitude = std::round(core::GetCommaFloat(line, 6, core::NoAltitude));
            // Senders write 0 for no altitude: the sentence has no other marker.
            if (altitude == 0) altitude = core::NoAltitude;
            // Stored altitudes are in feet. 100 with unit M becomes 328, and a missing unit is
            // taken as metres. The no-altitude marker must be left out of the conversion, or it
            // would turn into an ordinary number.
            if (altitude != core::NoAltitude && core::UpperCaseText(core::GetCommaField(line, 7, "M")).starts_with("M"))
                altitude = std::round(altitude * 3.2808);
            if (++n > capacity) {
                ++skipped;
                continue;
            }
            MagellanToWorkingDatum(lat, lon);
            data::InitWaypointDisplay(n);
            data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(n)];
            w.Lat = lat;
            w.Lon = lon;
            w.Name = core::GetCommaField(line, 8, "X");
            w.Date = core::LocalTimeNow();
            w.Description = core::GetCommaField(line, 9, "");
            w.Altitude = data::SingleOrDefault(altitude, core::NoAltitude);
            w.Symbol = static_cast<std::int16_t>(MagellanIconSymbol(core::GetCommaField(line, 10, "a")));
            data::StoreMapView().CreateWaypointControl(n);
        }
        MagellanClearReceived();
        RefreshReceivedWaypoints();
        ShowTransferStatus(WithDamaged(WithSkipped("Waypoints Received", skipped)));
        data::UpdateWaypointFileButton(false);
    });
}

void MagellanGetTrack()
{
    TransferFrame f = MagellanFrame("", true);
    if (data::TrackTable[1].PointCount > 0) {
        f.confirmation = "This will clear the Track Points from Track 1";
        f.yesNo = true;
    }
    RunTransfer(f, [] {
        if (!MagellanHandshakeOff() || !MagellanRequestTrack()) return;
        // Track 1 is replaced only once the whole log came.
        data::ClearTrack(1, true);
        // The receiver keeps its log in UTC: a blank time or date is UTC now or today.
        const double now = platform::GetClock().UtcNow();
        // today is the day given to points without a date, and previous is the time of the last
        // sentence, used to notice midnight.
        double today = std::floor(now), previous = 0;
        int count = 0;
        for (const std::string& received : MagellanLink().Received) {
            if (core::GetCommaField(received, 1, "") != "$PMGNTRK") continue;
            const std::string line = received.substr(0, received.find('*'));
            double lat = 0, lon = 0;
            DecodeMagellanPosition(line, lat, lon);
            double altitude = core::GetCommaInt(line, 6, static_cast<int>(core::NoAltitude));
            if (altitude != core::NoAltitude && core::UpperCaseText(core::GetCommaField(line, 7, "M")).starts_with("M"))
                altitude = std::round(altitude * 3.2808);
            const std::string t = core::GetCommaField(line, 8, "").substr(0, 9);
            double time = 0;
            if (core::IsBlank(t)) {
                time = now - std::floor(now);
            } else {
                // Cuts two digits of "hhmmss.ss" at the given offset. A missing or unreadable part
                // becomes -1, which is no valid hour, minute or second.
                auto part = [&](std::size_t at) { return core::StrToIntDef(t.size() > at ? t.substr(at, 2) : "", -1); };
                const double ms = std::round(core::TextToFloat("0." + (t.size() > 7 ? t.substr(7, 2) : "")) * 1000);
                double whole = 0;
                // Encoding on 1899-12-30, day 0 of this day count, leaves just the fraction of a
                // day. "120000.50" gives 0.5 plus 500 ms / 86400000. If the time cannot be
                // encoded, the current UTC time of day stands in.
                time = data::EncodeDayNumber(1899, 12, 30, part(0), part(2), part(4), whole) ? whole + ms / 86400000.0
                                                                                             : now - std::floor(now);
            }
            const std::string d = core::GetCommaField(line, 11, "");
            double when = 0;
            if (core::IsBlank(d)) {
                when = today + time;
                // A point at 23:59 followed by one at 00:01 would go back in time, so the day
                // moves on by one. The raised day stays in force for the undated points that
                // follow.
                if (when < previous) {  // the log ran over midnight
                    today += 1;
                    when = today + time;
                }
            } else {
                // The date is read as ddmmyy, with -1 again for a missing part.
                auto part = [&](std::size_t at) { return core::StrToIntDef(d.size() > at ? d.substr(at, 2) : "", -1); };
                int year = part(4);
                // Two-digit years 0 to 89 fall in 2000 to 2089, and 90 to 99 in 1990 to 1999, so
                // "150624" is 15 June 2024. A date that cannot be encoded falls back to today.
                year += year < 90 ? 2000 : 1900;
                double day = 0;
                if (!data::EncodeDayNumber(year, part(2), part(0), 0, 0, 0, day)) day = today;
                when = day + time;
            }
            // Set before the position test, so that a sentence without a usable position still
            // takes part in the midnight check.
            previous = when;
            if (!data::IsUsedPosition(lat, lon)) continue;
            MagellanToWorkingDatum(lat, lon);
            // AddTrackPoint takes longitude before latitude, the reverse of the datum call above.
            // Only points it accepts are counted, and that count becomes the track's PointCount.
            if (data::AddTrackPoint(1, 0, when, altitude, lon, lat)) ++count;
        }
        data::TTrackSlot& first = data::TrackTable[1];
        first.PointCount = count;
        MagellanClearReceived();
        data::TrackHooks().ShowTracksOnMap();
        first.TrackShown = true;
        const double local = core::LocalTimeNow();
        first.TrackName = (data::FormatTrackDate(local) + " " + data::FormatTrackTime(local)).substr(0, 35);
        FinishReceivedTrack(1);
        data::StoreMapView().RepaintMap();
        data::StoreOverview().RefreshOverview();
        ShowTransferStatus(WithDamaged(TransferText("Track Received") + " (" + std::to_string(count) + ") " + TransferText("Points")));
    });
}

// Needs an open port, and replaces whatever lines were held in Received. Field 1 is the header, so
// "$PMGNVER,018,..." yields "018". Should several version lines arrive, the last one counts.
std::string MagellanGetProductId()
{
    std::string id;
    if (!MagellanRequestVersion()) return id;
    for (const std::string& line : MagellanLink().Received)
        if (line.starts_with("$PMGNVER")) id = core::GetCommaField(WithoutChecksum(line), 2, "").substr(0, 3);
    MagellanClearReceived();
    return id;
}

RouteGet MagellanGetRoutes(int route)
{
    const bool all = route <= 0;
    // Stays Failed unless the lambda gets far enough to change it, which covers each early return
    // inside it.
    RouteGet result = RouteGet::Failed;
    TransferFrame f = MagellanFrame("", true);
    f.stopWindow = false;  // shown once the receiver answered its version
    if (all) {
        f.confirmation = "Clear ALL the Routes from the Map";
        f.confirmed = [] { data::ClearRoutes(); };
    }
    RunTransfer(f, [&] {
        if (!MagellanHandshakeOff()) return;
        // The product must be known before the routes are parsed, because it decides whether icon
        // fields follow the names. Asking first also matters for order: each request empties
        // Received.
        const std::string product = MagellanGetProductId();
        if (product.empty()) return;
        CurrentTransferView().ShowStopWindow(true);
        const bool done = MagellanRequestRoutes();
        CurrentTransferView().ShowStopWindow(false);
        if (!done) return;
        // Collects points over several sentences, as one route is spread over sentences with two
        // points at most when uploaded. With all false, the number given selects the route wanted.
        ReceivedRoutes routes(all, route);
        for (const std::string& received : MagellanLink().Received) {
            const std::string line = WithoutChecksum(received);
            if (core::GetCommaField(line, 1, "") != "$PMGNRTE" || core::GetCommaField(line, 4, "") != "c") continue;
            const std::string text = core::GetCommaField(line, 5, "XX");
            routes.StartSentence(text);
            // A full sentence with icons has nine fields: header, count, number, "c", route, name,
            // icon, name, icon. That makes 8 commas, so the layout is recognised for other
            // products too.
            const bool icons = product == "018" || CountCommas(line) == 8;
            // Points start at field 6. With icons the step is 2, reading fields 6 and 8 and
            // passing over 7 and 9. The first empty name ends the sentence, as happens when the
            // last one holds a single point.
            for (int i = 6; !core::GetCommaField(line, i, "").empty();) {
                const std::string name = core::GetCommaField(line, i, "");
                i += icons ? 2 : 1;
                routes.AddPoint(name);
            }
        }
        MagellanClearReceived();
        if (!all && !routes.Found()) {
            // A damaged sentence skipped may have been of the route: it cannot be told missing.
            if (MagellanLink().DamagedSentences == 0) {
                result = ShowRouteMissing();
            } else {
                ShowTransferStatus(WithDamaged(IncompleteText("Get Route Error", 0, "Routes")));
            }
            return;
        }
        if (routes.Found()) RefreshReceivedRoutes();
        ShowTransferStatus(WithDamaged(WithSkipped(all ? "Routes Received" : "Route received", routes.Skipped())));
        result = RouteGet::Received;
    });
    return result;
}

void MagellanSendWaypoints(const std::string& source)
{
    const bool fromList = source == "wplist";
    RunTransfer(MagellanFrame(fromList ? "" : "Send the Waypoints to the GPS"), [&] {
        // SendError returns nothing, as the lambda does, so reporting and leaving fit in one
        // statement.
        if (!MagellanHandshakeOn()) return SendError();
        const int capacity = std::clamp(core::TheSettings().WaypointCapacity, 0, data::WaypointSlots);
        for (int k = 1; k <= capacity; ++k) {
            // Empty slots may lie between used ones, so the loop passes over them and goes on. The
            // status shows the slot number, not a running count.
            if (!data::IsUsedSlot(data::WaypointTable[static_cast<std::size_t>(k)])) continue;
            if (!SendWaypointSlot(k, true)) return SendError();
            ShowTransferStatus(NumberedText("Waypoint", k, "Sent"));
            core::WaitMilliseconds(kUploadPauseMs);
        }
        ShowTransferStatus(TransferText("Waypoints Sent"));
        if (fromList) return;
        for (int k = 1; k <= data::MapFeatureSlots; ++k) {
            const data::MapFeatures& m = data::MapFeatureTable[static_cast<std::size_t>(k)];
            // Only map features tied to a waypoint are sent. They go out under the waypoint's name
            // with the feature's own name as comment, symbol 0 and no altitude.
            if (!data::IsUsedSlot(m) || m.WaypointNumber <= 0) continue;
            double lat = m.Lat, lon = m.Lon;
            ToWgs84(lat, lon);
            if (!MagellanSendWaypoint(0, m.WaypointName, lat, lon, m.Name, core::NoAltitude)) return SendError();
            ShowTransferStatus(NumberedText("Map Feature Waypoint", k, "Sent"));
        }
        MagellanSendEnd();
        ShowTransferStatus(TransferText("Waypoints Sent"));
    });
}

void MagellanSendSingleWaypoint(int waypoint)
{
    TransferFrame f = MagellanFrame("Send the Waypoint to the GPS");
    f.checkMap = false;
    f.stopWindow = false;
    RunTransfer(f, [&] {
        if (!MagellanHandshakeOn()) return ShowTransferStatus(TransferText("Send Waypoint Error"));
        // The range is tested first, since the table is indexed by this number in the next
        // condition.
        if (waypoint >= 1 && waypoint <= data::WaypointSlots &&
            data::IsUsedSlot(data::WaypointTable[static_cast<std::size_t>(waypoint)]) &&
            !SendWaypointSlot(waypoint, false))
            return ShowTransferStatus(TransferText("Send Waypoint Error"));
        ShowTransferStatus(TransferText("Waypoint Sent"));
    });
}

void MagellanSendRoutes(int route)
{
    TransferFrame f = MagellanFrame(route <= 0 ? "This will Send the Routes to the GPS" : "");
    f.checkMap = false;
    f.stopWindow = false;
    RunTransfer(f, [&] {
        if (!MagellanHandshakeOn()) return;
        // MagellanRouteBody needs the product to decide on icon fields, so nothing is sent while
        // it is unknown.
        const std::string product = MagellanGetProductId();
        if (product.empty()) return;
        CurrentTransferView().ShowStopWindow(true);
        // The receiver takes the configured numbers of routes and of points per route.
        const int routes = std::clamp(core::TheSettings().NumRoutes, 0, data::MaxRouteCapacity);
        const int pointLimit = std::clamp(core::TheSettings().NumRouteWaypoints, 0, data::RoutePointSlots);
        // Zero or less walks routes 1 to the configured number. A single route is both first and
        // last, so the configured number does not limit it, but MaxRouteNumber still does.
        const int first = route <= 0 ? 1 : route, last = route <= 0 ? routes : route;
        for (int r = first; r <= last && r <= data::MaxRouteNumber; ++r) {
            const data::RouteRecord& rr = data::RouteTable[static_cast<std::size_t>(r)];
            // Gathers the used points without gaps, so the pairing below can go by position.
            // Pointers are enough, as the table outlives the loop.
            std::vector<const data::RouteWpRecord*> points;
            for (int p = 1; p <= pointLimit; ++p)
                if (rr.Wprr[static_cast<std::size_t>(p)].WaypointNumber != 0)
                    points.push_back(&rr.Wprr[static_cast<std::size_t>(p)]);
            if (points.empty()) continue;
            // Two points fit in a sentence, rounded up: 5 points make (5 + 1) / 2 = 3 sentences.
            // Sentence 3 takes points[4], and index 5 is past the end, so b stays null and the
            // second name goes out empty.
            const int m = static_cast<int>((points.size() + 1) / 2);
            for (int t = 1; t <= m; ++t) {
                const data::RouteWpRecord& a = *points[static_cast<std::size_t>(2 * t - 2)];
                const bool pair = static_cast<std::size_t>(2 * t - 1) < points.size();
                const data::RouteWpRecord* b = pair ? points[static_cast<std::size_t>(2 * t - 1)] : nullptr;
                if (!MagellanSendRouteRecord(product, m, t, r, a.Name, a.Symbol, b ? b->Name : "", b ? b->Symbol : 0)) {
                    // The stop window was opened by hand above, so this early exit has to hide it
                    // too.
                    CurrentTransferView().ShowStopWindow(false);
                    return;
                }
                core::WaitMilliseconds(kUploadPauseMs);
            }
            ShowTransferStatus(NumberedText("Route", r, "Sent"));
        }
        CurrentTransferView().ShowStopWindow(false);
        data::StoreLists().RefreshRouteList(true, -1);
        ShowTransferStatus(TransferText("Routes Sent"));
    });
}

void MagellanSendTrack()
{
    if (data::TrackTable[1].PointCount <= 0) return;
    const std::string question = TransferText("This will Send Track 1 to the GPS") + "\r\n\r\n" +
                                 TransferText("Note : Only selected Magellan models support upload of Tracks");
    TransferFrame f = MagellanFrame();
    f.confirmation = question;
    RunTransfer(f, [] {
        if (!MagellanHandshakeOn()) return ShowTransferStatus(TransferText("Send Track Point Error"));
        int index = 0;
        const int n = data::TrackTable[1].PointCount;
        // Bounded both by the end of the list and by PointCount. index also counts points passed
        // over for their position, so the status shows the place in the track.
        for (const data::TTrackPointRec* p = data::TrackTable[1].Head; p && index < n; p = p->Next) {
            ++index;
            if (!data::IsUsedPosition(p->Lat, p->Lon)) continue;
            double lat = p->Lat, lon = p->Lon;
            ToWgs84(lat, lon);
            if (!MagellanSendTrackPoint(p->Altitude, p->Date, lon, lat)) return ShowTransferStatus(TransferText("Send Track Point Error"));
            ShowTransferStatus(NumberedText("Track Point", index, "Sent"));
            core::WaitMilliseconds(kUploadPauseMs);
        }
        MagellanSendEnd();
        ShowTransferStatus(TransferText("Track Sent"));
    });
}

void MagellanDeleteWaypoints()
{
    // The four deletes differ only in question and command; DeleteOnReceiver opens and closes the
    // port itself, so they need no open link.
    DeleteOnReceiver("This will Delete All the Waypoints from your GPS - Are you sure", MagellanCmdDeleteWaypoints);
}
void MagellanDeleteRoutes()
{
    DeleteOnReceiver("This will Delete All the Routes from your GPS - Are you sure", MagellanCmdDeleteRoutes);
}
void MagellanDeleteTrack()
{
    DeleteOnReceiver("This will Delete the Track from your GPS - Are you sure", MagellanCmdDeleteTrack);
}
void MagellanDeleteSavedFixes()
{
    DeleteOnReceiver("This will Delete All the Saved Fixes from your GPS - Are you sure", MagellanCmdDeleteFixes);
}

}  // namespace gps
