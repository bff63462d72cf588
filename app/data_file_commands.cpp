// The data-file commands of the Load and Save menus.
#include "app/data_file_commands.h"

#include "data/blank_map_refit.h"
#include "data/route_table.h"
#include "data/save_prompts.h"
#include "core/globals.h"
#include "data/object_stores.h"
#include "data/event_file.h"
#include "data/mapinfo_import.h"
#include "data/object_tables.h"
#include "data/point_file.h"
#include "data/point_sets.h"
#include "data/route_file.h"
#include "data/shapefile_export.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "data/waypoint_file.h"

#include <bit>
#include <cstdint>
#include <functional>

namespace app {

namespace {

// A digest of everything a load can change: the file names, the positions and names of
// the used waypoint, event and route slots, and the lists of the tracks and point sets.
// A load that was cancelled, refused or could not read its file leaves it as it was.
class StoreDigest {
public:
    // Creating an object takes the snapshot, so one made before a load and one made after it show
    // whether the data changed. The order of the values counts, so both must walk the tables
    // alike.
    StoreDigest()
    {
        Add(core::TheMapSession().WaypointFileName), Add(core::TheMapSession().EventFileName),
            Add(core::TheMapSession().RouteFileName);
        for (const data::WayPoints& w : data::WaypointTable)
            if (data::IsUsedSlot(w)) Add(w.Name), Add(w.Lat), Add(w.Lon);
        for (const data::TEventRec& e : data::EventTable)
            if (data::IsUsedSlot(e)) Add(e.Lat), Add(e.Lon);
        // A WaypointNumber of 0 marks an unused place in a route; skipping it keeps leftovers
        // there from making two digests differ.
        for (const data::RouteRecord& r : data::RouteTable)
            for (const data::RouteWpRecord& p : r.Wprr)
                if (p.WaypointNumber != 0) Add(p.Name), Add(p.Lat), Add(p.Lon);
        // A track counts by the address of its first point, its point count and its file name,
        // without walking the points. Points appended behind the same head still show through the
        // count.
        for (const data::TTrackSlot& t : data::TrackTable)
            Add(reinterpret_cast<std::uintptr_t>(t.Head)), Add(t.PointCount), Add(t.TrackFile);
        for (const data::TPointSet& s : data::PointSetTable)
            Add(reinterpret_cast<std::uintptr_t>(s.Head)), Add(s.PointCount), Add(s.SetFile);
    }
    bool operator==(const StoreDigest&) const = default;

private:
    // Both terms use the old value_, and unsigned arithmetic wraps at 64 bits. Each result feeds
    // the next call, which makes the digest depend on order.
    void Mix(std::uint64_t v) { value_ = (value_ ^ v) * 0x100000001B3ull + (value_ >> 29); }
    // std::hash promises equal results for equal strings only within one run of the program, so a
    // digest must not be stored for a later one.
    void Add(const std::string& s) { Mix(std::hash<std::string>{}(s)), Mix(s.size()); }
    void Add(double d) { Mix(std::bit_cast<std::uint64_t>(d)); }
    void Add(std::uint64_t v) { Mix(v); }
    // Without this overload an int would be ambiguous between the double and the 64-bit one.
    // Passing through int64_t sign-extends it: -1 becomes 64 one bits.
    void Add(int v) { Mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }

    std::uint64_t value_ = 0xCBF29CE484222325ull;
};

// Captureless lambdas convert to the plain function pointers of DataFileCommand. A new entry that
// loads data needs the LoadAndRefit wrapper, or the blank-map refit is skipped; entries that write
// files call their routine directly.
constexpr DataFileCommand kCommands[] = {
    // Load menu.
    {"LoadWayPoints1Click", [] { LoadAndRefit([] { data::ReadWaypointFile(""); }); }},
    {"LoadEvents1Click", [] { LoadAndRefit([] { data::ReadEventFile(""); }); }},
    {"LoadPlotFile1Click", [] { LoadAndRefit(data::LoadTrackFiles); }},
    {"LoadRoutesfromFile1Click", [] { LoadAndRefit([] { data::ReadRouteFile(""); }); }},
    {"LoadPointsfromFileMulti2Click", [] { LoadAndRefit(data::LoadPointFiles); }},
    {"LoadFromWaypointFile1Click", [] { LoadAndRefit([] { data::ReadWaypointFileAsPoints(1, "", true); }); }},
    {"LoadPointsfromTrackFile1Click", [] { LoadAndRefit([] { data::ReadTrackFileAsPoints(1); }); }},
    {"AppendWaypointsfromFile1Click", [] { LoadAndRefit([] { data::AppendWaypointsFromFile(false); }); }},
    {"AppendVisibleWaypointsfromFile1Click", [] { LoadAndRefit([] { data::AppendWaypointsFromFile(true); }); }},
    {"AppendEventsfromFile1Click", [] { LoadAndRefit(data::AppendEventsFromFile); }},
    {"AppendTrackfromFile1Click", [] { LoadAndRefit([] { data::AppendTrackFromFile(); }); }},
    {"FromMapInfo1Click", [] { LoadAndRefit(data::ImportMapInfoFile); }},
    {"FromMapGenVectorFiles1Click", [] { LoadAndRefit(data::ImportMapGenFile); }},
    // Save menu.
    {"SaveWayPoints1Click", [] { data::WriteWaypointFile(false, false); }},
    {"SaveEvents1Click", [] { data::WriteEventFile(false, false); }},
    {"SavePlotFile1Click", [] { data::WriteTrackFile(1, ""); }},
    {"SaveRoutestoFile1Click", [] { data::WriteRouteFile(false); }},
    {"SavePointstoFile1Click", [] { data::WritePointFile(1, ""); }},
    {"SavePointstoWaypointFile1Click", [] { data::WritePointSetAsWaypointFile(1, ""); }},
    {"SaveWaypointstoPointsFile1Click", [] { data::WriteWaypointsAsPointFile(); }},
    {"WaypointstoPoints1Click", [] { data::ExportWaypointsToShapefile(); }},
    {"PointSet1toPoints1Click", [] { data::ExportPointSetToShapefile(); }},
    {"TrackstoPolylines1Click", [] { data::ExportTracksToShapefile(); }},
};

}  // namespace

std::span<const DataFileCommand> DataFileCommands() { return kCommands; }

void LoadAndRefit(const std::function<void()>& load)
{
    // Must be made before load() runs: the load returns no result, so comparing digests is how a
    // change is noticed.
    const StoreDigest before;
    load();
    if (StoreDigest() == before) return;
    // The refit comes first so that the repaint draws the refitted map.
    data::RefitBlankMapToData();
    data::StoreMapView().RepaintMap();
}

// The range test short-circuits, so the table is indexed only with 1 to TrackCount; slot 0 answers
// true.
bool TrackSaved(int track)
{
    return track < 1 || track > data::TrackCount || data::TrackTable[std::size_t(track)].TrackSaved;
}

std::string TrackFileName(int track)
{
    return track < 1 || track > data::TrackCount ? std::string() : data::TrackTable[std::size_t(track)].TrackFile;
}

}  // namespace app
