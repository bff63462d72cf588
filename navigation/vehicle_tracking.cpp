// Vehicle tracking: the vehicle slots, "MultiTrack.ini", reports, logs and following.
#include "navigation/vehicle_tracking.h"
#include "platform/hook.h"

#include "core/exception_handler.h"
#include "core/failing_logs.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "core/unknown_values.h"
#include "data/map_file.h"
#include "data/map_opening.h"
#include "data/object_stores.h"
#include "data/polygons.h"
#include "data/track_dates.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "geodesy/position_text.h"
#include "gps/fix.h"
#include "navigation/map_pane_host.h"
#include "navigation/moving_map.h"
#include "navigation/moving_map_seams.h"
#include "navigation/track_log.h"
#include "navigation/vehicle_targets.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/profile_file.h"
#include "platform/state_reset.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <sys/stat.h>

namespace navigation {

namespace {

// Keeps one record per vehicle slot and carries reports into it, the map symbol, the track of the
// same number, the day's log and the map position. UpdateVehicle finds or fills a slot, converts
// the position to the working datum, then calls LogVehiclePosition and, for the active vehicle,
// FollowActiveVehicle. StartMultiTrack must run first, since all three do nothing while
// MultiTrackRunning is false. StopMultiTrack writes the records to the ini file before it empties
// the slots. Slot numbers index the shared state directly, with 0 standing for none.
TMultiTrackState state;
// No window side: vehicles are tracked and logged without a window or map symbols.
class NoVehicleWindow final : public VehicleTrackingView {
public:
    void OpenWindow() override {}
    void CloseWindow() override {}
    void ClearLists() override {}
    void AddVehicleRow(const std::string&, bool) override {}
    // The false answer leaves ActiveVehicle at the 1 that ResetVehicles gave it, so without a
    // window the map follows slot 1.
    bool AddActiveVehicle(const std::string&) override { return false; }
    void SymbolChanged(int) override {}
    void SymbolRemoved(int) override {}
    void PositionSymbols() override {}
    void NarrowStatusPanels() override {}
    void RestoreStatusPanels() override {}
    void ShowTracksOnMap() override {}
};

// No reset: an idle stand-in, which keeps no values
NoVehicleWindow noView;
VehicleTrackingView* installedView = nullptr;

// Chosen at each call, so a view installed or removed while tracking runs counts from the next
// call on.
VehicleTrackingView& View() { return installedView ? *installedView : noView; }

bool IsSlot(int slot) { return slot >= 1 && slot <= VehicleSlots; }
// Does no range check, so the slot must already be known to lie in 1 to 75.
TMultiTrackVehicleRec& Vehicle(int slot) { return state.Vehicles[std::size_t(slot)]; }

// No reset: only ever raised, so that a count taken before a reset never comes back.
std::uint64_t lastEmptied = 0;
std::array<std::uint64_t, VehicleSlots + 1> emptied{};

// Empties a record and gives the slot a new generation number. With lastEmptied at 7, emptying
// slot 3 stores 8 for it, and a holder of the earlier number can tell that its vehicle is gone.
// The view is not told, so FreeSymbol has to come first.
void EmptyVehicleSlot(int slot)
{
    Vehicle(slot) = {};
    emptied[std::size_t(slot)] = ++lastEmptied;
}

std::int64_t VehicleTrackingTicks() { return platform::GetClock().TickCount(); }
// The distance counts in either direction, so a tick count that jumps back by the interval or more
// also ends the wait. With 0 ms the answer is true at once.
bool Elapsed(std::int64_t since, std::int64_t ms) { return std::llabs(VehicleTrackingTicks() - since) >= ms; }
// Seconds until the next map search: failures lead from 0 to 15, 30 and 60, and then it stays at
// 60.
int NextBackoff(int backoff) { return backoff == 0 ? 15 : backoff == 15 ? 30 : 60; }

bool Closing() { return MapPaneHostOf().Closing(); }

std::string NoBlanks(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

std::string DateTimeText(double dayNumber)
{
    const data::CalendarTime t = data::DecodeDayNumber(dayNumber);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", t.day, t.month, t.year, t.hour, t.minute,
                  t.second);
    return buffer;
}

std::string IsoDate(double dayNumber)
{
    const data::CalendarTime t = data::DecodeDayNumber(dayNumber);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", t.year, t.month, t.day);
    return buffer;
}

// A directory of that name does not count as a file.
bool FileExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Must run while the record is still filled, as HasSymbol decides whether the view is told. A
// second call does nothing.
void FreeSymbol(int slot)
{
    TMultiTrackVehicleRec& v = Vehicle(slot);
    if (!v.HasSymbol) return;
    v.HasSymbol = false;
    View().SymbolRemoved(slot);
}

// The view builds the symbol from the record, so callers set the file name and caption colour
// before this call.
void UpdateMultiTrackSymbol(int slot)
{
    Vehicle(slot).HasSymbol = true;
    View().SymbolChanged(slot);
}

// Fills the slot's record from one ini section. A blank "ID" returns false before the record is
// touched, so the slot stays free. The value of "ID" only marks the section as a vehicle; the ID
// itself comes from the section name.
bool ReadVehicleFrom(const platform::ProfileDocument& doc, const std::string& section, int slot)
{
    if (core::IsBlank(doc.ReadString(section, "ID", ""))) return false;
    TMultiTrackVehicleRec& v = Vehicle(slot);
    v.Id = SafeVehicleId(section);
    v.Name = SingleLineText(doc.ReadString(section, "Name", "")).substr(0, VehicleNameLength);
    v.TrackIt = doc.ReadBool(section, "TrackIt", true);
    v.Lat = core::TextToFloat(doc.ReadString(section, "Lat", "0"));
    v.Lon = core::TextToFloat(doc.ReadString(section, "Lon", "0"));
    v.Speed = core::TextToFloat(doc.ReadString(section, "Speed", "0"));
    v.Heading = core::TextToFloat(doc.ReadString(section, "Heading", "0"));
    v.DateTime = core::TextToFloat(doc.ReadString(section, "DateTime", "0"));
    v.Comment = SingleLineText(doc.ReadString(section, "Comment", "")).substr(0, VehicleCommentLength);
    if (v.TrackIt) {
        v.SymbolFileName = doc.ReadString(section, "Symbol", DefaultVehicleSymbol);
        v.HasSymbol = true;
    }
    return true;
}

// Changes the document in memory only; nothing reaches the disk until the caller saves it.
void WriteVehicleTo(platform::ProfileDocument& doc, int slot)
{
    const TMultiTrackVehicleRec& v = Vehicle(slot);
    doc.WriteString(v.Id, "ID", v.Id);
    doc.WriteString(v.Id, "Name", v.Name);
    doc.WriteString(v.Id, "Lat", NoBlanks(core::FormatFixed(v.Lat, 16, 9)));
    doc.WriteString(v.Id, "Lon", NoBlanks(core::FormatFixed(v.Lon, 16, 9)));
    doc.WriteString(v.Id, "Speed", core::FormatFixed(v.Speed, 10, 1));
    doc.WriteString(v.Id, "Heading", core::FormatFixed(v.Heading, 10, 1));
    doc.WriteString(v.Id, "DateTime", core::FormatFixed(v.DateTime, 25, 9));
    doc.WriteString(v.Id, "Comment", v.Comment);
    doc.WriteString(v.Id, "TrackIt", v.TrackIt ? "1" : "0");
    // An untracked vehicle's "Symbol" stays as the file has it, and VehicleSymbolFile reads it
    // from there.
    if (v.TrackIt && v.HasSymbol) doc.WriteString(v.Id, "Symbol", v.SymbolFileName);
}

// Slots follow the order of the sections, and a section without an ID uses up its number: when the
// second of three lacks one, slots 1 and 3 are filled and slot 2 stays free for a later new
// vehicle.
void LoadVehicles()
{
    const platform::ProfileDocument doc = platform::ProfileDocument::Load(MultiTrackIniPath());
    int slot = 0;
    for (const std::string& section : doc.ReadSections()) {
        // Sections after the 75th are not loaded, yet they survive WriteAllVehicles, which starts
        // from the file's present content.
        if (++slot > VehicleSlots) break;
        // A section without an ID is listed but holds no vehicle.
        const bool read = ReadVehicleFrom(doc, section, slot);
        TMultiTrackVehicleRec& v = Vehicle(slot);
        View().AddVehicleRow(read ? v.Id : SafeVehicleId(section), read && v.TrackIt);
        if (!read) continue;
        v.Seen = false;
        if (v.TrackIt) {
            v.CaptionRed = true;
            UpdateMultiTrackSymbol(slot);
        }
    }
}

// The lowest free slot wins: with 1 to 3 taken and 2 deleted, the next new vehicle gets 2, and
// with it track 2.
int FreeSlot()
{
    for (int slot = 1; slot <= VehicleSlots; ++slot)
        if (Vehicle(slot).Id.empty()) return slot;
    return 0;
}

// The vehicle fields the vehicle property dialogs read and change.
class TrackingTargets final : public VehicleTargets {
public:
    // A free slot answers false and leaves the target as it was.
    bool Get(int slot, VehicleTarget& target) const override
    {
        if (!IsSlot(slot) || Vehicle(slot).Id.empty()) return false;
        const TMultiTrackVehicleRec& v = Vehicle(slot);
        target.Id = v.Id;
        target.Name = v.Name;
        target.TrackIt = v.TrackIt;
        target.HasSymbol = v.HasSymbol;
        target.SymbolFile = v.SymbolFileName;
        target.Lat = v.Lat;
        target.Lon = v.Lon;
        return true;
    }
    void StartTracking(int slot) override
    {
        if (!IsSlot(slot)) return;
        TMultiTrackVehicleRec& v = Vehicle(slot);
        v.TrackIt = true;
        // Unseen again, so the next report offers the ID to the active-vehicle list.
        v.Seen = false;
        if (v.SymbolFileName.empty()) v.SymbolFileName = DefaultVehicleSymbol;
        UpdateMultiTrackSymbol(slot);
    }
    // The symbol's file name stays in the record, so that StartTracking can bring the same symbol
    // back.
    void StopTracking(int slot) override
    {
        if (!IsSlot(slot)) return;
        Vehicle(slot).TrackIt = false;
        FreeSymbol(slot);
    }
    void PlaceSymbol(int slot, const std::string& file) override
    {
        if (!IsSlot(slot)) return;
        TMultiTrackVehicleRec& v = Vehicle(slot);
        v.SymbolFileName = file;
        // Red lasts until the next report, where UpdateVehicle clears it.
        v.CaptionRed = true;
        UpdateMultiTrackSymbol(slot);
    }
    // Sets the flag alone and neither makes nor frees a symbol; SaveVehicleTarget therefore calls
    // StartTracking or StopTracking first.
    void SetNameAndTracking(int slot, const std::string& name, bool trackIt) override
    {
        if (!IsSlot(slot)) return;
        Vehicle(slot).Name = SingleLineText(name).substr(0, VehicleNameLength);
        Vehicle(slot).TrackIt = trackIt;
    }
};
// No reset: the vehicle fields' adapter, which keeps no values
TrackingTargets trackingTargets;

}  // namespace

TMultiTrackState& MultiTrackStateOf() { return state; }
// Puts the settings back to their defaults too, unlike ResetVehicles, and does not tell the view
// about symbols. Every slot gets a new generation, since all of them are emptied.
void ResetMultiTrackState()
{
    state = {};
    for (int slot = 1; slot <= VehicleSlots; ++slot) emptied[std::size_t(slot)] = ++lastEmptied;
}

std::uint64_t VehicleEmptiedGeneration(int slot) { return IsSlot(slot) ? emptied[std::size_t(slot)] : 0; }
const platform::StateReset vehicleTrackingReset{"navigation/vehicle_tracking", ResetMultiTrackState};

namespace {
const platform::HostWatch watchedVehicleTrackingView{"InstallVehicleTrackingView", installedView};
}  // namespace
void InstallVehicleTrackingView(VehicleTrackingView* view) { installedView = view; }
VehicleTrackingView& VehicleTrackingViewOf() { return View(); }

void InstallVehicleTargetsOfTracking() { InstallVehicleTargets(&trackingTargets); }

std::string SafeVehicleId(const std::string& id)
{
    std::string safe = id.substr(0, VehicleIdLength);
    for (std::size_t i = 0; i < safe.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(safe[i]);
        // The dot before is looked up in the uncut id because safe already holds "_" there. So
        // "a..b" becomes "a__b", while the single dot of "a.b" stays.
        const bool dots = c == '.' && ((i + 1 < safe.size() && safe[i + 1] == '.') || (i > 0 && id[i - 1] == '.'));
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '[' || c == ']' || c == '=' || dots)
            safe[i] = '_';
    }
    return safe;
}

std::string SingleLineText(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

std::string MultiTrackIniPath() { return core::TheProgramFiles().ProgramFolder + "/MultiTrack.ini"; }
std::string VehicleSymbolFolder() { return core::TheProgramFiles().ProgramFolder + "/multitrack"; }

// Frees each symbol before its record is emptied, because the empty record no longer says that
// there was one.
void ResetVehicles()
{
    for (int slot = 1; slot <= VehicleSlots; ++slot) {
        FreeSymbol(slot);
        EmptyVehicleSlot(slot);
    }
    state.ActiveVehicle = 1;
}

// Compares with the stored form of the ID: a vehicle reported as "a/b" is found as "a_b" only.
int FindVehicleById(const std::string& id)
{
    for (int slot = 1; slot <= VehicleSlots; ++slot)
        if (!Vehicle(slot).Id.empty() && Vehicle(slot).Id == id) return slot;
    return 0;
}

bool ReadVehicle(const std::string& section, int slot)
{
    if (!IsSlot(slot)) return false;
    return ReadVehicleFrom(platform::ProfileDocument::Load(MultiTrackIniPath()), section, slot);
}

// Loads the file first and changes one section in it, so the other vehicles' entries are kept.
void WriteVehicle(int slot)
{
    if (!IsSlot(slot) || Vehicle(slot).Id.empty()) return;
    platform::ProfileDocument doc = platform::ProfileDocument::Load(MultiTrackIniPath());
    WriteVehicleTo(doc, slot);
    doc.Save(MultiTrackIniPath());
}

void WriteAllVehicles()
{
    platform::ProfileDocument doc = platform::ProfileDocument::Load(MultiTrackIniPath());
    for (int slot = 1; slot <= VehicleSlots; ++slot)
        if (!Vehicle(slot).Id.empty()) WriteVehicleTo(doc, slot);
    doc.Save(MultiTrackIniPath());
}

// A second start while tracking runs does nothing. The window opens before the list is loaded,
// because opening it empties the list that LoadVehicles fills.
void StartMultiTrack()
{
    if (state.MultiTrackRunning) return;
    ResetVehicles();
    View().OpenWindow();
    // Vehicles log into the user tracks of their slot numbers, so tracks already there must go
    // first.
    data::ClearAllTracks(true);
    View().ShowTracksOnMap();
    if (state.LoadVehicleList) LoadVehicles();
    MovingMapStateOf().TrackLogAccumulator = LogNextFix;
    state.LastFollowTick = state.LastVehicleMapSearchTick = 0;
    state.VehicleMapSearchBackoff = 0;
    View().NarrowStatusPanels();
    // Set last, so a report that arrives during the start is ignored by UpdateVehicle.
    state.MultiTrackRunning = true;
}

bool StopMultiTrack()
{
    if (!state.MultiTrackRunning) return true;
    // Cleared before the write, so that reports arriving meanwhile change nothing.
    state.MultiTrackRunning = false;
    // Tracking stops whatever the write does: the program's close runs through here.
    const bool written = core::RunShowingFailure(WriteAllVehicles);
    // Only after the write, which takes its values from these records.
    ResetVehicles();
    View().ClearLists();
    View().RestoreStatusPanels();
    // Frees the guard in case tracking was stopped from within a follow that was still processing
    // messages.
    state.FollowNotBusy = true;
    return written;
}

// StopMultiTrack alone leaves the window and the tracks in place; this removes them as well.
bool EndMultiTrack()
{
    if (!state.MultiTrackRunning) return true;
    const bool written = StopMultiTrack();
    View().CloseWindow();
    data::ClearAllTracks(true);
    data::StoreMapView().RepaintMap();
    return written;
}

// Applies one report. A known vehicle keeps its stored name, as the reported one is used only for
// a vehicle that is new and has no ini entry. A report for an untracked vehicle updates the record
// but gives no symbol, log line or map movement.
bool UpdateVehicle(const std::string& report)
{
    if (!state.MultiTrackRunning) return true;
    const std::string field = core::GetTabField(report, 1, "-");
    // An empty ID would mark the slot as free, so it becomes "-", and all reports without an ID
    // share that one vehicle.
    const std::string id = SafeVehicleId(field.empty() ? "-" : field);
    const std::string name = SingleLineText(core::GetTabField(report, 2, "----")).substr(0, VehicleNameLength);
    const std::string symbol = SingleLineText(core::GetTabField(report, 3, DefaultVehicleSymbol));
    double lat = core::GetTabFloat(report, 4, 0), lon = core::GetTabFloat(report, 5, 0);
    const double speed = core::GetTabFloat(report, 6, core::Unknown),
                 heading = core::GetTabFloat(report, 7, core::Unknown);
    const std::string comment = SingleLineText(core::GetTabField(report, 8, "")).substr(0, VehicleCommentLength);

    bool written = true;
    int slot = FindVehicleById(id);
    if (slot == 0) {
        slot = FreeSlot();
        // All 75 slots are taken: the report is dropped, and true is returned because no write
        // failed.
        if (slot == 0) return true;
        TMultiTrackVehicleRec& v = Vehicle(slot);
        // A vehicle with an ini entry takes its name, symbol and tracking choice from there, not
        // from the report.
        if (!ReadVehicle(id, slot)) {
            v.Id = id;
            v.Name = name;
            v.SymbolFileName = symbol;
            v.HasSymbol = true;
            v.TrackIt = true;
        }
        if (v.TrackIt) {
            UpdateMultiTrackSymbol(slot);
            if (state.LogVehiclesToTrack) ReloadVehicleTrack(slot);
            // The day's earlier points may just have been reloaded, and the first new point must
            // not be joined to them by a line.
            v.SegmentStart = 1;
        }
        View().AddVehicleRow(v.Id, v.TrackIt);
        // The report is applied even when the list cannot keep the new vehicle.
        written = core::RunShowingFailure([slot] { WriteVehicle(slot); });
    }
    // Reports come in the NMEA output datum, while the records hold the working datum of the map.
    geodesy::ConvertDatum(core::TheMapSession().NmeaOutputDatumIndex, core::TheMapSession().SourceDatumIndex, lat, lon);
    TMultiTrackVehicleRec& v = Vehicle(slot);
    if (!v.Seen) {
        // The first vehicle to join a list at " -None-" becomes the active one; later ones join
        // without taking over.
        if (v.TrackIt && View().AddActiveVehicle(v.Id)) state.ActiveVehicle = slot;
        v.Seen = true;
    }
    v.Lat = lat;
    v.Lon = lon;
    v.Speed = speed;
    v.Heading = heading;
    v.DateTime = core::LocalTimeNow();
    v.Comment = comment;
    if (!v.TrackIt) return written;
    // "default.bmp" also stands for a report without a symbol, so it does not replace a symbol
    // chosen earlier.
    if (symbol != DefaultVehicleSymbol) v.SymbolFileName = symbol;
    v.CaptionRed = false;
    UpdateMultiTrackSymbol(slot);
    // The map follows the vehicle also when its log cannot be written.
    bool logged = false;
    // When logging throws, the assignment never happens and logged stays false, which the return
    // value then reports.
    core::RunShowingFailure([slot, &logged] { logged = LogVehiclePosition(slot); });
    if (slot == state.ActiveVehicle) FollowActiveVehicle(slot);
    data::StoreOverview().UpdateGuideBox();
    return written && logged;
}

std::string VehicleCaption(int slot)
{
    const TMultiTrackVehicleRec& v = Vehicle(slot);
    return v.Id + " (" + data::FormatTrackTime(v.DateTime) + ")";
}

std::string VehicleHintText(int slot)
{
    const TMultiTrackVehicleRec& v = Vehicle(slot);
    std::string text = v.Id + " - " + v.Name + "\r\n";
    text += core::ResourceString("Position : %1",
                                 {core::TrimLeadingBlanks(geodesy::FormatPosition(false, true, v.Lat, v.Lon))}) +
            "\r\n";
    text += core::ResourceString("Speed : %1    Heading : %2",
                                 {core::FormatFixed(v.Speed, 10, 1),
                                  core::IsMarkerEitherSign(v.Heading) ? "    " : core::FormatFixed(v.Heading, 10, 0)});
    text += "\r\n" + core::ResourceString("Time of Last Fix : %1", {DateTimeText(v.DateTime)});
    if (!core::IsBlank(v.Comment)) text += "\r\n" + v.Comment;
    return text;
}

// The date is the local one, so a new file starts at local midnight although the logged times are
// UTC.
std::string VehicleLogName(int slot)
{
    return "Mt - " + Vehicle(slot).Id + " - " + IsoDate(core::LocalTimeNow()) + ".plt";
}

std::string VehicleLogPath(const std::string& logName)
{
    return core::TheProgramFiles().ProgramFolder + "/" + platform::TextAsPath(logName);
}

std::string VehicleLogFileName(int slot) { return VehicleLogPath(VehicleLogName(slot)); }

// Adds the position to the slot's track and to the day's file, each if its setting is on. A
// position of exactly 0, 0 counts as not yet known and is skipped with true.
bool LogVehiclePosition(int slot)
{
    TMultiTrackVehicleRec& v = Vehicle(slot);
    if (!state.MultiTrackRunning || Closing() || (v.Lat == 0 && v.Lon == 0)) return true;
    MapPaneHostOf().ProcessMessages();
    const double utc = platform::GetClock().UtcNow();
    if (state.LogVehiclesToTrack && data::AddTrackPoint(slot, v.SegmentStart, utc, core::NoAltitude, v.Lon, v.Lat)) {
        data::TTrackSlot& track = data::TrackTable[std::size_t(slot)];
        ++track.PointCount;
        track.TrackShown = true;
        track.TrackLengthCache = data::TrackLength(slot);
        data::TrackHooks().UpdateTrackRow(slot);
    }
    if (!state.LogVehiclesToFile) return true;
    double lat = v.Lat, lon = v.Lon;
    // The file holds WGS 84 positions, whereas the track above took the working datum; copies are
    // converted so that the record stays unchanged.
    geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, geodesy::Wgs84DatumIndex, lat, lon);
    // The track in the log is named as its file, in the engine's text.
    const std::string name = VehicleLogName(slot);
    const std::string path = VehicleLogPath(name);
    const std::string line =
        data::FormatTrackPointLine(lat, lon, v.SegmentStart, core::NoAltitude, utc, data::TrackAltitudeForm::Tenths);
    // The next line that gets through starts a segment where this one is missing. A log that
    // keeps failing is said once, not at every report.
    if (!AppendTrackLogLine(path, name, line)) {
        // The throw reaches the user through RunShowingFailure in UpdateVehicle; later failures of
        // the same log only return false.
        if (core::FirstFailureOfLog(path)) throw std::runtime_error(core::UnableToWriteText(path));
        return false;
    }
    core::LogWritten(path);
    // Cleared only after a line got through, so the next line continues the segment.
    v.SegmentStart = 0;
    return true;
}

// Brings back what today's file already holds, so that a vehicle returning after a restart shows
// its whole day.
void ReloadVehicleTrack(int slot)
{
    if (!state.LogVehiclesToFile) return;
    const std::string path = VehicleLogFileName(slot);
    if (FileExists(path)) data::ReadTrackFile(slot, path, true);
}

// Centres the map on the vehicle at most once per FollowInterval: with 2 seconds, a report 1500 ms
// after the last follow moves nothing. Outside the loaded map it first looks for a better one, at
// growing intervals.
void FollowActiveVehicle(int slot)
{
    if (!IsSlot(slot) || !state.MultiTrackRunning || Closing() || !state.FollowNotBusy) return;
    const TMultiTrackVehicleRec& v = Vehicle(slot);
    if ((v.Lat == 0 && v.Lon == 0) || !Elapsed(state.LastFollowTick, state.FollowInterval * 1000LL)) return;
    // ProcessMessages below can let another report in, which would start a second follow inside
    // this one. Each way out from here has to set the flag back to true.
    state.FollowNotBusy = false;
    state.LastFollowTick = VehicleTrackingTicks();
    MapPaneHost& pane = MapPaneHostOf();
    pane.ProcessMessages();
    if (state.AutoMapForVehicle && !data::MapOpening) {
        if (!data::PointInPolygon(4, data::MapFile().MapOutlineLat, data::MapFile().MapOutlineLon, v.Lon, v.Lat)) {
            // With the wait at 0 the search runs at once; after a failure, reports inside the 15,
            // 30 or 60 seconds skip it and go on to the scrolling below.
            if (Elapsed(state.LastVehicleMapSearchTick, state.VehicleMapSearchBackoff * 1000LL)) {
                state.LastVehicleMapSearchTick = VehicleTrackingTicks();
                const MapChangeHooks& change = MapChange();
                if (change.FindBetterMap(core::TheMapSession().CurrentMapFile, core::TheMapSession().SourceDatumIndex,
                                         v.Lat, v.Lon, core::Unknown)) {
                    // A map was found, so this call ends without scrolling, and a later follow
                    // centres the vehicle.
                    state.VehicleMapSearchBackoff = 0;
                    state.FollowNotBusy = true;
                    return;
                }
                state.VehicleMapSearchBackoff = NextBackoff(state.VehicleMapSearchBackoff);
            }
        } else {
            // Back inside the map, so the next time the vehicle leaves it the search starts
            // without a wait.
            state.VehicleMapSearchBackoff = 0;
        }
    }
    // Asked again because the messages processed above may have begun the close.
    if (!Closing()) pane.SetStatusText(3, geodesy::FormatPosition(false, true, v.Lat, v.Lon));
    int x = 0, y = 0;
    if (LoadedMapPixel(v.Lat, v.Lon, x, y)) {
        const MapViewGeometry g = pane.Geometry();
        // Half the client area is taken off to put the vehicle in the middle: pixel x 1000 in a
        // pane 800 wide scrolls to 600.
        pane.ScrollTo(x - g.clientWidth / 2, y - g.clientHeight / 2);
        if (pane.RefillsScreenBitmap()) pane.PaintMapImageRect(g.clientWidth, g.clientHeight);
        pane.UpdateGuideBox();
        pane.InvalidateMap();
    }
    state.FollowNotBusy = true;
}

// The file is saved before anything in memory changes, so a failed save throws with the slot and
// its symbol still in place.
bool DeleteVehicle(const std::string& id)
{
    const int slot = FindVehicleById(id);
    if (slot == 0) return false;
    platform::ProfileDocument doc = platform::ProfileDocument::Load(MultiTrackIniPath());
    doc.EraseSection(id);
    doc.Save(MultiTrackIniPath());  // a vehicle still in the file is not deleted
    FreeSymbol(slot);
    // The freed slot goes to the next new vehicle, which starts as new: unseen, so that it
    // joins the active-vehicle list, and not followed in place of the deleted vehicle, whose
    // ID that list still shows.
    EmptyVehicleSlot(slot);
    // No slot has the number -1, so no report moves the map until another vehicle is made active.
    if (state.ActiveVehicle == slot) state.ActiveVehicle = -1;
    return true;
}

}  // namespace navigation
