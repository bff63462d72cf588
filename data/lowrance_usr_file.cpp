// Lowrance USR files: bytes to records and back, and the two commands.
#include "data/lowrance_usr_file.h"
#include "core/settings_keys.h"
#include "core/unknown_values.h"

#include "data/route_table.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "data/object_stores.h"
#include "data/symbols.h"
#include "data/atomic_file.h"
#include "data/data_file_fields.h"
#include "data/file_command_scope.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "geodesy/lowrance_mercator.h"
#include "platform/cp1252.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <bitset>
#include <cmath>

namespace data {

namespace {

// Turns Lowrance USR bytes into records and back, and moves those records between a file and the
// program's tables. A read parses the chosen file, then fills the tables with positions shifted
// from WGS 84 to the datum of the loaded map. A write gathers the tables into the same records,
// formats them as one string and hands that to the atomic writer. The sections carry no tags, so
// reader and writer must keep one order: waypoints, routes, events, trails. The tables are filled
// from slot 1 while the record vectors start at 0, hence the index shifts by one between them.
constexpr double FeetPerMetre = 3.2808398950131233596;
constexpr std::size_t MaxStringRead = 255;
// The largest value a signed 16-bit count can hold. Point totals go out through Int16 and come
// back signed, so 32768 would be read as -32768.
constexpr int MaxTrailPoints = 32767;
// Used for the names of trails as well as routes.
constexpr int RouteNameLength = 20;

// Little-endian reading that refuses to run past the end.
class ByteReader {
public:
    // Only a view is kept, so the caller's bytes must outlive the reader.
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
    bool Int16(int& v)
    {
        if (!Has(2)) return false;
        // The cast to 16 bits gives the sign: bytes FF FF become -1, not 65535.
        v = static_cast<std::int16_t>(Byte(0) | Byte(1) << 8);
        pos_ += 2;
        return true;
    }
    bool Int32(std::int32_t& v)
    {
        if (!Has(4)) return false;
        // The bytes are joined as unsigned values and turned signed only at the end, so F0 D8 FF
        // FF gives -10000.
        v = static_cast<std::int32_t>(Byte(0) | Byte(1) << 8 | Byte(2) << 16 | std::uint32_t(Byte(3)) << 24);
        pos_ += 4;
        return true;
    }
    bool UInt8(int& v)
    {
        if (!Has(1)) return false;
        v = Byte(0);
        ++pos_;
        return true;
    }
    bool Skip(std::size_t n)
    {
        if (!Has(n)) return false;
        pos_ += n;
        return true;
    }
    // A count and that many characters; the text kept is cut to 255 characters.
    bool String(std::string& s)
    {
        std::int32_t n;
        // A negative count is refused before the cast to size_t, which would make it a huge
        // length. On failure the count itself may already be consumed; callers give up at the
        // first false and never retry.
        if (!Int32(n) || n < 0 || !Has(std::size_t(n))) return false;
        s.assign(bytes_.substr(pos_, std::min<std::size_t>(std::size_t(n), MaxStringRead)));
        // Steps over the stored length, not the kept one: of a 300-character text 255 are kept,
        // yet the next field is still read from its right place.
        pos_ += std::size_t(n);
        return true;
    }

private:
    // Each advance of pos_ follows a successful Has, so pos_ never passes the size and the
    // unsigned subtraction cannot wrap. Comparing what is left with n also avoids an overflow in
    // pos_ + n.
    bool Has(std::size_t n) const { return bytes_.size() - pos_ >= n; }
    // Without the step through unsigned char, a byte from 0x80 up could be widened as a negative
    // number and spoil the higher bits.
    std::uint32_t Byte(std::size_t i) const { return static_cast<unsigned char>(bytes_[pos_ + i]); }
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

class ByteWriter {
public:
    // Conversion to unsigned keeps the two's complement pattern, so -1 is written as FF FF. Only
    // the low 16 bits go out; the caller keeps values within range.
    void Int16(int v) { Put(std::uint32_t(v), 2); }
    void Int32(std::int32_t v) { Put(std::uint32_t(v), 4); }
    void UInt8(int v) { out_ += static_cast<char>(v & 0xFF); }
    void String(const std::string& s)
    {
        // The length goes first and no terminator follows, which is the form ByteReader::String
        // expects.
        Int32(static_cast<std::int32_t>(s.size()));
        out_ += s;
    }
    // Moves the buffer out, so call it once, after the last field.
    std::string Take() { return std::move(out_); }

private:
    void Put(std::uint32_t v, int n)
    {
        // Lowest byte first: 0x1234 with n = 2 gives 34 12.
        for (int i = 0; i < n; ++i) out_ += static_cast<char>(v >> (8 * i) & 0xFF);
    }
    std::string out_;
};

bool ReadPosition(ByteReader& in, double& lat, double& lon)
{
    std::int32_t y, x;
    // The northing is stored before the easting; WritePosition keeps the same order.
    if (!in.Int32(y) || !in.Int32(x)) return false;
    lat = geodesy::MercatorNorthingToLatitude(y);
    lon = geodesy::MercatorEastingToLongitude(x);
    return true;
}

void WritePosition(ByteWriter& out, double lat, double lon)
{
    // Both values are stored as 32-bit integers, so a position written and read again can differ
    // slightly from the one in the table.
    out.Int32(geodesy::LatitudeToMercatorNorthing(lat));
    out.Int32(geodesy::LongitudeToMercatorEasting(lon));
}

// A waypoint or route point record after its number.
bool ReadPointRecord(ByteReader& in, UsrWaypoint& w)
{
    std::int32_t altitude, time;
    int symbol, display;
    // The conditions run left to right, so this chain is the field order of the record. The
    // display byte and the four skipped bytes are not kept, but must be consumed for the next
    // record to start in the right place.
    if (!ReadPosition(in, w.Lat, w.Lon) || !in.Int32(altitude) || !in.String(w.Name) || !in.String(w.Comment) ||
        !in.Int32(time) || !in.UInt8(symbol) || !in.UInt8(display) || !in.Skip(4))
        return false;
    // The marker is compared as whole metres, before the conversion to feet; 100 m becomes about
    // 328.08 ft.
    w.Altitude =
        altitude == std::int32_t(UsrNoAltitudeMetres) ? core::NoAltitude : static_cast<float>(altitude * FeetPerMetre);
    w.Date = geodesy::LowranceTimeToDateTime(time);
    // The file's byte 16 is symbol 0 in the tables; WritePointRecord adds the 16 back.
    w.Symbol = symbol - 16;
    return true;
}

void WritePointRecord(ByteWriter& out, const UsrWaypoint& w, double now)
{
    WritePosition(out, w.Lat, w.Lon);
    // Altitudes are stored in whole metres: 1000 ft is 304.8 m, written as 305, and reads back as
    // about 1000.66 ft.
    out.Int32(w.Altitude == core::NoAltitude ? std::int32_t(UsrNoAltitudeMetres)
                                             : static_cast<std::int32_t>(std::lround(w.Altitude * 0.3048)));
    out.String(w.Name);
    out.String(w.Comment);
    out.Int32(geodesy::DateTimeToLowranceTime(w.Date, now));
    // UInt8 keeps only the low eight bits, so symbols from -16 to 239 survive the shift by 16.
    out.UInt8(w.Symbol + 16);
    out.UInt8(39);
    // These four bytes are the ones that ReadPointRecord skips.
    out.Int32(0);
}

bool Fail(std::string& error, const char* what)
{
    // Returning false lets a caller set the message and leave in one statement. Both the sentence
    // and the name of the section pass through ResourceString.
    error = core::ResourceString("The file ends inside its %1", {core::ResourceString(what)});
    return false;
}

// Names as the receiver takes them: cut, and every character outside the receiver's set
// (widened by the lower-case letters, which the USR format carries) made a blank.
std::string ReceiverName(const std::string& name, std::size_t length)
{
    // A copy, so that adding the lower-case letters does not change the setting itself.
    std::bitset<256> allowed = core::TheSettings().WaypointNameChars;
    for (char c = 'a'; c <= 'z'; ++c) allowed.set(static_cast<unsigned char>(c));
    // The cut comes first; each refused character is then replaced by one blank, so the length
    // stays the same.
    std::string out = core::Truncated(name, length);
    for (char& c : out)
        if (!allowed.test(static_cast<unsigned char>(c))) c = ' ';
    return out;
}

UsrWaypoint FromTable(const std::string& name, double lat, double lon, float altitude, double date, int symbol)
{
    UsrWaypoint w;
    // A negative length setting counts as 0; cast directly to size_t it would become a huge limit.
    w.Name = ReceiverName(name, std::size_t(std::max(core::TheSettings().WaypointNameLength, 0)));
    w.Lat = lat, w.Lon = lon;
    // Shifts the position in place from the loaded map's datum to WGS 84, the datum of the file.
    // Comment is not filled in, so exported points carry an empty one.
    geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, geodesy::Wgs84DatumIndex, w.Lat, w.Lon);
    w.Altitude = altitude;
    w.Date = date;
    w.Symbol = symbol;
    return w;
}

std::string InitialFolder(const char* key)
{
    // The folder last used for this command comes first, then the data path setting, then the
    // program's own data path.
    return core::ReadIniString("System", key,
                              core::ReadSetting(core::keys::DataFilePath, core::TheProgramFiles().DataFilePath));
}

}  // namespace

bool ParseUsrFile(std::string_view bytes, UsrFile& file, std::string& error)
{
    // Clears records left from an earlier call. After a failure the file may hold the sections
    // read so far, so the caller must look at the result first.
    file = {};
    ByteReader in(bytes);
    int format, second, count;
    if (!in.Int16(format) || !in.Int16(second)) return Fail(error, "header");
    if (!in.Int16(count)) return Fail(error, "waypoint count");
    // The same count variable serves each section in turn. Zero or a negative value gives no pass
    // of the loop.
    for (int i = 0; i < count; ++i) {
        UsrWaypoint w;
        int number;
        // The stored number is read only to get past it; the place in the vector gives the order.
        if (!in.Int16(number) || !ReadPointRecord(in, w)) return Fail(error, "waypoints");
        file.Waypoints.push_back(std::move(w));
    }
    if (!in.Int16(count)) return Fail(error, "route count");
    for (int i = 0; i < count; ++i) {
        UsrRoute r;
        int points, reserved;
        if (!in.String(r.Name) || !in.Int16(points) || !in.UInt8(reserved)) return Fail(error, "routes");
        for (int j = 0; j < points; ++j) {
            UsrWaypoint p;
            if (!ReadPointRecord(in, p)) return Fail(error, "routes");
            r.Points.push_back(std::move(p));
        }
        file.Routes.push_back(std::move(r));
    }
    if (!in.Int16(count)) return Fail(error, "event count");
    for (int i = 0; i < count; ++i) {
        UsrEvent e;
        int symbol;
        if (!ReadPosition(in, e.Lat, e.Lon) || !in.UInt8(symbol) || !in.Skip(3)) return Fail(error, "events");
        e.Symbol = symbol - 16;
        file.Events.push_back(e);
    }
    if (!in.Int16(count)) return Fail(error, "trail count");
    const double now = platform::GetClock().UtcNow();  // trail points carry no time
    for (int i = 0; i < count; ++i) {
        UsrTrack t;
        int flag, total, again;
        if (!in.String(t.Name) || !in.UInt8(flag) || !in.Int16(total) || !in.Int16(again)) return Fail(error, "trails");
        // A trail is a series of blocks, each with its own count, read until the total is reached:
        // a total of 5 may come as blocks of 3 and 2. A block of zero points would never bring the
        // loop nearer its end, so it is refused. A block is taken whole even when it passes the
        // total.
        while (int(t.Points.size()) < total) {
            int block;
            if (!in.Int16(block) || block <= 0) return Fail(error, "trails");
            for (int j = 0; j < block; ++j) {
                ParsedTrackPoint p;
                int continuous;
                if (!ReadPosition(in, p.Lat, p.Lon) || !in.UInt8(continuous)) return Fail(error, "trails");
                // The file flags a point joined to the one before it, while NewSegment marks a
                // break, so the meaning is inverted here and again in FormatUsrFile.
                p.NewSegment = continuous == 0 ? 1 : 0;
                p.Date = now;
                t.Points.push_back(p);
            }
        }
        file.Tracks.push_back(std::move(t));
    }
    return true;
}

std::string FormatUsrFile(const UsrFile& file)
{
    // Taken once, so that the date conversion of each record in one export works from the same
    // moment.
    const double now = core::LocalTimeNow();
    ByteWriter out;
    out.Int16(2);
    out.Int16(0);
    out.Int16(int(file.Waypoints.size()));
    int number = 0;
    for (const UsrWaypoint& w : file.Waypoints) {
        // Waypoint numbers in the file run from 0, in the order of the vector.
        out.Int16(number++);
        WritePointRecord(out, w, now);
    }
    out.Int16(int(file.Routes.size()));
    for (const UsrRoute& r : file.Routes) {
        out.String(r.Name);
        out.Int16(int(r.Points.size()));
        out.UInt8(0);
        for (const UsrWaypoint& p : r.Points) WritePointRecord(out, p, now);
    }
    out.Int16(int(file.Events.size()));
    for (const UsrEvent& e : file.Events) {
        WritePosition(out, e.Lat, e.Lon);
        out.UInt8(e.Symbol + 16);
        out.UInt8(39);
        out.UInt8(0);
        out.UInt8(0);
    }
    out.Int16(int(file.Tracks.size()));
    for (const UsrTrack& t : file.Tracks) {
        const int total = std::min<int>(int(t.Points.size()), MaxTrailPoints);
        out.String(t.Name);
        out.UInt8(1);
        // The total is written twice because the reader expects two 16-bit values here.
        out.Int16(total);
        out.Int16(total);
        for (int start = 0; start < total;) {
            // A block takes at least one point, which guarantees progress, and runs up to the next
            // point that opens a segment. NewSegment values 1, 0, 0, 1, 0 give blocks of 3 and 2.
            int end = start + 1;
            while (end < total && t.Points[std::size_t(end)].NewSegment != 1) ++end;
            out.Int16(end - start);
            for (int k = start; k < end; ++k) {
                const ParsedTrackPoint& p = t.Points[std::size_t(k)];
                WritePosition(out, p.Lat, p.Lon);
                out.UInt8(p.NewSegment == 1 ? 0 : 1);
            }
            start = end;
        }
    }
    return out.Take();
}

UsrFile UsrFileFromStores(int& cutTracks)
{
    UsrFile file;
    cutTracks = 0;
    for (int i = 1; i <= WaypointSlots && int(file.Waypoints.size()) < core::TheSettings().WaypointCapacity; ++i) {
        const WayPoints& w = WaypointTable[std::size_t(i)];
        if (IsUsedSlot(w)) file.Waypoints.push_back(FromTable(w.Name, w.Lat, w.Lon, w.Altitude, w.Date, w.Symbol));
    }
    // The setting is clamped to the slots of a route, as it is used below as an index into Wprr.
    const int pointCapacity = std::clamp(core::TheSettings().NumRouteWaypoints, 0, RoutePointSlots);
    // Every route gets its count of points, also those beyond what the receiver takes.
    for (int r = 0; r <= MaxRouteNumber; ++r) {
        // Taken by reference, not const: exporting also brings RoutePointCount in the route table
        // up to date.
        RouteRecord& route = RouteTable[std::size_t(r)];
        int n = 0;
        for (int j = 1; j <= pointCapacity; ++j) {
            const RouteWpRecord& p = route.Wprr[std::size_t(j)];
            if (p.WaypointNumber != 0 || !core::IsBlank(p.Name)) ++n;
        }
        route.RoutePointCount = n;
        // Skips rather than ends the loop, so that later routes still get their count.
        if (n == 0 || int(file.Routes.size()) >= core::TheSettings().NumRoutes) continue;
        UsrRoute out;
        out.Name = ReceiverName(route.Name, RouteNameLength);
        for (int j = 1; j <= n; ++j) {
            const RouteWpRecord& p = route.Wprr[std::size_t(j)];
            out.Points.push_back(FromTable(p.Name, p.Lat, p.Lon, p.Altitude, p.Date, p.Symbol));
        }
        file.Routes.push_back(std::move(out));
    }
    for (int i = 1; i <= EventSlots && int(file.Events.size()) < core::TheSettings().EventCapacity; ++i) {
        const TEventRec& e = EventTable[std::size_t(i)];
        if (!IsUsedSlot(e)) continue;
        // The datum shift works on this copy; the event table keeps its own position.
        UsrEvent out{e.Lat, e.Lon, e.Symbol};
        geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, geodesy::Wgs84DatumIndex, out.Lat, out.Lon);
        file.Events.push_back(out);
    }
    for (int t = 1; t <= TrackCount && int(file.Tracks.size()) < core::TheSettings().GpsTrackCount; ++t) {
        const TTrackSlot& s = TrackTable[std::size_t(t)];
        if (!s.Head) continue;
        UsrTrack out;
        out.Name = ReceiverName(core::TrimBlanks(s.TrackName), RouteNameLength);
        for (const TTrackPointRec* p = s.Head; p; p = p->Next) {
            ParsedTrackPoint q;
            q.Lat = p->Lat, q.Lon = p->Lon;
            geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, geodesy::Wgs84DatumIndex, q.Lat, q.Lon);
            // The first point is made to open a segment whatever the table says, so the trail's
            // first block starts with a break.
            q.NewSegment = out.Points.empty() ? 1 : p->NewSegment;
            out.Points.push_back(q);
        }
        // Only counted here. The points stay in the record and FormatUsrFile does the cutting,
        // with the same limit.
        if (out.Points.size() > std::size_t(MaxTrailPoints)) ++cutTracks;
        file.Tracks.push_back(std::move(out));
    }
    return file;
}

bool ReadLowranceUsrFile()
{
    platform::FileDialog& dialog = core::FileDialogs().LoadUsrFile;
    dialog.SetInitialDir(InitialFolder("Last Load USR File Path"));
    dialog.FileName.clear();
    if (!dialog.Execute()) {
        MakeProgramFolderCurrent();
        return false;
    }
    const std::string path = dialog.FileName;
    // Remembered before the file is read, so the folder is kept even when the file turns out
    // unreadable.
    core::RememberSetting("System", "Last Load USR File Path", core::ExtractFileDir(path));
    StatusWhileWorking status(core::ResourceString("Loading USR File"));
    std::string bytes, error;
    UsrFile file;
    if (!ReadDataFileOrReport(path, bytes)) {
        MakeProgramFolderCurrent();
        return false;
    }
    if (!ParseUsrFile(bytes, file, error)) {
        ShowFileError(error + ": " + platform::PathInMessage(path));
        MakeProgramFolderCurrent();
        return false;
    }
    BusyFileCommand busy;
    int skipped = 0;

    // Only the kinds of object that the file holds replace those loaded and are marked
    // saved: a file of tracks alone leaves unsaved waypoints and events as they are.
    const bool hasWaypoints = !file.Waypoints.empty(), hasEvents = !file.Events.empty();
    if (hasWaypoints) {
        if (!ContinueWithUnsaved(core::TheMapSession().WaypointsSaved, "Waypoints", "Continue to Load New Waypoint File"))
            return false;
        data::UpdateWaypointFileButton(true);
        data::ClearWaypoints(true);
    }
    const int waypointCount = std::min<int>(int(file.Waypoints.size()), WaypointSlots);
    // The surplus of each kind is added to skipped and reported once at the end. A route beyond
    // the table counts as one record, whatever number of points it has.
    skipped += int(file.Waypoints.size()) - waypointCount;
    for (int i = 1; i <= waypointCount; ++i) {
        const UsrWaypoint& u = file.Waypoints[std::size_t(i - 1)];
        data::InitWaypointDisplay(i);
        WayPoints& w = WaypointTable[std::size_t(i)];
        w.Name = u.Name;
        w.Description = u.Comment;
        w.Lat = u.Lat, w.Lon = u.Lon;
        // The opposite direction of FromTable: from the file's WGS 84 to the map's datum.
        geodesy::ConvertDatum(geodesy::Wgs84DatumIndex, core::TheMapSession().SourceDatumIndex, w.Lat, w.Lon);
        w.Altitude = u.Altitude;
        w.Date = u.Date;
        w.Symbol = static_cast<std::int16_t>(u.Symbol);
        if (IsUsedSlot(w)) data::StoreMapView().CreateWaypointControl(i);
    }

    if (!ContinueWithUnsaved(core::TheMapSession().RoutesSaved, "Routes", "Continue to Load New Route File"))
        return false;
    data::UpdateRouteFileButton(true);
    data::ClearRoutes();
    const int routeCount = std::min<int>(int(file.Routes.size()), MaxRouteNumber);
    skipped += int(file.Routes.size()) - routeCount;
    for (int r = 1; r <= routeCount; ++r) {
        const UsrRoute& u = file.Routes[std::size_t(r - 1)];
        RouteRecord& route = RouteTable[std::size_t(r)];
        route.Name = u.Name;
        const int n = std::min<int>(int(u.Points.size()), RoutePointSlots);
        skipped += int(u.Points.size()) - n;
        route.RoutePointCount = n;
        for (int j = 1; j <= n; ++j) {
            const UsrWaypoint& p = u.Points[std::size_t(j - 1)];
            RouteWpRecord& q = route.Wprr[std::size_t(j)];
            q.Name = p.Name;
            q.Description = p.Comment;
            q.Lat = p.Lat, q.Lon = p.Lon;
            geodesy::ConvertDatum(geodesy::Wgs84DatumIndex, core::TheMapSession().SourceDatumIndex, q.Lat, q.Lon);
            q.Altitude = p.Altitude;
            q.Date = p.Date;
            q.Symbol = static_cast<std::int16_t>(p.Symbol);
            q.WaypointNumber = 0;
            for (int k = 1; k <= waypointCount; ++k) {
                const WayPoints& w = WaypointTable[std::size_t(k)];
                // Exact comparison of doubles works because both positions come from stored
                // integers through the same conversions. The first waypoint that matches is
                // linked; when none does, the number stays 0.
                if (w.Name == q.Name && w.Lat == q.Lat && w.Lon == q.Lon) {
                    q.WaypointNumber = k;
                    break;
                }
            }
        }
    }

    if (hasEvents) {
        if (!ContinueWithUnsaved(core::TheMapSession().EventsSaved, "Events", "Continue to Load New Event File"))
            return false;
        data::UpdateEventFileButton(true);
        data::ClearEvents();
    }
    const int eventCount = std::min<int>(int(file.Events.size()), EventSlots);
    skipped += int(file.Events.size()) - eventCount;
    for (int i = 1; i <= eventCount; ++i) {
        TEventRec& e = EventTable[std::size_t(i)];
        e.Lat = file.Events[std::size_t(i - 1)].Lat, e.Lon = file.Events[std::size_t(i - 1)].Lon;
        geodesy::ConvertDatum(geodesy::Wgs84DatumIndex, core::TheMapSession().SourceDatumIndex, e.Lat, e.Lon);
        e.Symbol = static_cast<std::int16_t>(file.Events[std::size_t(i - 1)].Symbol);
        if (IsUsedSlot(e)) data::StoreMapView().CreateEventControl(i);
    }

    const int trackCount = std::min<int>(int(file.Tracks.size()), TrackCount);
    skipped += int(file.Tracks.size()) - trackCount;
    for (int t = 1; t <= trackCount; ++t) {
        const UsrTrack& u = file.Tracks[std::size_t(t - 1)];
        // Trail points are passed on still in WGS 84, together with that datum's index, unlike the
        // other objects, which are converted in this function.
        InstallParsedTrack(t, u.Points, geodesy::Wgs84DatumIndex, u.Name, LoadedTrackState::Saved);
    }

    data::ShowEventCount();
    if (hasEvents) data::UpdateEventFileButton(true);
    data::ShowWaypointCount();
    if (hasWaypoints) data::UpdateWaypointFileButton(true);
    data::UpdateRouteFileButton(true);
    data::StoreLists().RefreshRouteList(true, 0);
    data::StoreLists().ShowRoutesOnMap();
    status.Finish(core::ResourceString("USR File Loaded"));
    data::RefreshMapFeatureControls();
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
    data::StoreSimulator().SimGpsRefresh();
    data::StoreMapView().RedrawMapObjects();
    if (skipped > 0)
        ShowFileError(core::ResourceString("%1 records beyond the tables were skipped in %2",
                                           {std::to_string(skipped), platform::PathInMessage(path)}));
    return true;
}

bool WriteLowranceUsrFile()
{
    platform::FileDialog& dialog = core::FileDialogs().SaveUsrFile;
    dialog.SetInitialDir(InitialFolder("Last Save USR File Path"));
    dialog.FileName.clear();
    if (!dialog.Execute()) {
        MakeProgramFolderCurrent();
        return false;
    }
    const std::string path = dialog.FileName;
    core::RememberSetting("System", "Last Save USR File Path", core::ExtractFileDir(path));
    int cutTracks = 0;
    bool written = false;
    {
        // The inner block ends the busy cursor and the status text before the message about cut
        // trails appears.
        const BusyCursor busy;
        StatusWhileWorking status(core::ResourceString("Saving USR File"));
        try {
            // UsrFileFromStores sets cutTracks while the argument is built, so the count is known
            // once the write has succeeded.
            WriteFileAtomically(path, FormatUsrFile(UsrFileFromStores(cutTracks)));
            written = true;
            status.Finish(core::ResourceString("USR File Saved"));
        } catch (const FileWriteError& e) {
            ShowFileError(e.what());
        }
    }
    if (written && cutTracks > 0)
        platform::MessageDlg(core::ResourceString("%1 plot trails were cut to their first 32767 points in %2",
                                                  {std::to_string(cutTracks), platform::PathInMessage(path)}),
                             platform::MsgDlgType::Warning, platform::mbOK);
    MakeProgramFolderCurrent();
    return written;
}

}  // namespace data
