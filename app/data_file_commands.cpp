// The data-file commands of the Load and Save menus and the hooks they fill.
#include "app/data_file_commands.h"

#include "data/blank_map_refit.h"
#include "data/route_table.h"
#include "data/save_prompts.h"
#include "core/globals.h"
#include "core/startup_services.h"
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
#include <utility>

namespace app {

namespace {

// A digest of everything a load can change: the file names, the positions and names of
// the used waypoint, event and route slots, and the lists of the tracks and point sets.
// A load that was cancelled, refused or could not read its file leaves it as it was.
class StoreDigest {
public:
    StoreDigest()
    {
        Add(TheMapSession().WaypointFileName), Add(TheMapSession().EventFileName), Add(TheMapSession().RouteFileName);
        for (const data::WayPoints& w : data::WaypointTable)
            if (data::IsUsedSlot(w)) Add(w.Name), Add(w.Lat), Add(w.Lon);
        for (const data::TEventRec& e : data::EventTable)
            if (data::IsUsedSlot(e)) Add(e.Lat), Add(e.Lon);
        for (const data::RouteRecord& r : data::RouteTable)
            for (const data::RouteWpRecord& p : r.Wprr)
                if (p.WaypointNumber != 0) Add(p.Name), Add(p.Lat), Add(p.Lon);
        for (const data::TTrackSlot& t : data::TrackTable)
            Add(reinterpret_cast<std::uintptr_t>(t.Head)), Add(t.PointCount), Add(t.TrackFile);
        for (const data::TPointSet& s : data::PointSetTable)
            Add(reinterpret_cast<std::uintptr_t>(s.Head)), Add(s.PointCount), Add(s.SetFile);
    }
    bool operator==(const StoreDigest&) const = default;

private:
    void Mix(std::uint64_t v) { value_ = (value_ ^ v) * 0x100000001B3ull + (value_ >> 29); }
    void Add(const std::string& s) { Mix(std::hash<std::string>{}(s)), Mix(s.size()); }
    void Add(double d) { Mix(std::bit_cast<std::uint64_t>(d)); }
    void Add(std::uint64_t v) { Mix(v); }
    void Add(int v) { Mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }

    std::uint64_t value_ = 0xCBF29CE484222325ull;
};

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

// Which hooks InstallDataFileHooks filled, so that uninstalling leaves others' alone.
struct Filled {
    bool readWaypoints = false, readEvents = false, readRoutes = false, readTrack = false, readPoints = false;
    bool writeWaypoints = false, writeEvents = false, writeRoutes = false, writeTrack = false;
    bool trackSaved = false, trackFileName = false;
    bool stores[12] = {};  // the store initialisers of start-up, in their order
} filled;

template <class Hook, class Fn>
void Fill(Hook& hook, bool& mark, Fn fn)
{
    if (hook) return;
    hook = std::move(fn);
    mark = true;
}

template <class Hook>
void Empty(Hook& hook, bool& mark)
{
    if (std::exchange(mark, false)) hook = nullptr;
}

}  // namespace

std::span<const DataFileCommand> DataFileCommands() { return kCommands; }

void LoadAndRefit(const std::function<void()>& load)
{
    const StoreDigest before;
    load();
    if (!(StoreDigest() == before)) RefitBlankMapToData();
}

void InstallDataFileHooks()
{
    StartupServices& s = Services();
    Fill(s.ReadWaypointFile, filled.readWaypoints,
         [](const std::string& path) { LoadAndRefit([&] { data::ReadWaypointFile(path); }); });
    Fill(s.ReadEventFile, filled.readEvents,
         [](const std::string& path) { LoadAndRefit([&] { data::ReadEventFile(path); }); });
    Fill(s.ReadRouteFile, filled.readRoutes,
         [](const std::string& path) { LoadAndRefit([&] { data::ReadRouteFile(path); }); });
    Fill(s.ReadTrackFile, filled.readTrack, [](int track, const std::string& path, bool redraw) {
        LoadAndRefit([&] { data::ReadTrackFile(track, path, redraw); });
    });
    Fill(s.ReadPointFile, filled.readPoints, [](int set, const std::string& path, bool redraw) {
        LoadAndRefit([&] { data::ReadPointFile(set, path, redraw); });
    });
    Fill(s.WriteWaypointFile, filled.writeWaypoints, data::WriteWaypointFile);
    Fill(s.WriteEventFile, filled.writeEvents, data::WriteEventFile);
    Fill(s.WriteRouteFile, filled.writeRoutes, data::WriteRouteFile);
    Fill(s.WriteTrackFile, filled.writeTrack,
         [](int track, const std::string& file) { data::WriteTrackFile(track, file); });
    Fill(s.TrackSaved, filled.trackSaved, [](int track) {
        return track < 1 || track > data::TrackCount || data::TrackTable[std::size_t(track)].TrackSaved;
    });
    Fill(s.TrackFileName, filled.trackFileName, [](int track) {
        return track < 1 || track > data::TrackCount ? std::string() : data::TrackTable[std::size_t(track)].TrackFile;
    });
    bool* m = filled.stores;
    Fill(s.ClearWaypoints, m[0], [](bool forgetFile) { ClearWaypoints(forgetFile); });
    Fill(s.ClearEvents, m[1], [] { ClearEvents(); });
    Fill(s.ClearRoutes, m[2], [] { ClearRoutes(); });
    Fill(s.InitTrackLists, m[3], [] { data::InitTrackLists(); });
    Fill(s.InitTrackFlags, m[4], [] { data::InitTrackFlags(); });
    Fill(s.ClearAllTracks, m[5], [](bool refresh) { data::ClearAllTracks(refresh); });
    Fill(s.InitMapTrackLists, m[6], [] { data::InitMapTrackLists(); });
    Fill(s.ClearAllMapTracks, m[7], [] { data::ClearAllMapTracks(); });
    Fill(s.InitPointSetLists, m[8], [] { data::InitPointSetLists(); });
    Fill(s.ClearAllPointSets, m[9], [](bool refresh) { data::ClearAllPointSets(refresh); });
    Fill(s.InitMapPointSetLists, m[10], [] { data::InitMapPointSetLists(); });
    Fill(s.ClearAllMapPointSets, m[11], [] { data::ClearAllMapPointSets(); });
}

void UninstallDataFileHooks()
{
    StartupServices& s = Services();
    Empty(s.ReadWaypointFile, filled.readWaypoints);
    Empty(s.ReadEventFile, filled.readEvents);
    Empty(s.ReadRouteFile, filled.readRoutes);
    Empty(s.ReadTrackFile, filled.readTrack);
    Empty(s.ReadPointFile, filled.readPoints);
    Empty(s.WriteWaypointFile, filled.writeWaypoints);
    Empty(s.WriteEventFile, filled.writeEvents);
    Empty(s.WriteRouteFile, filled.writeRoutes);
    Empty(s.WriteTrackFile, filled.writeTrack);
    Empty(s.TrackSaved, filled.trackSaved);
    Empty(s.TrackFileName, filled.trackFileName);
    bool* m = filled.stores;
    Empty(s.ClearWaypoints, m[0]);
    Empty(s.ClearEvents, m[1]);
    Empty(s.ClearRoutes, m[2]);
    Empty(s.InitTrackLists, m[3]);
    Empty(s.InitTrackFlags, m[4]);
    Empty(s.ClearAllTracks, m[5]);
    Empty(s.InitMapTrackLists, m[6]);
    Empty(s.ClearAllMapTracks, m[7]);
    Empty(s.InitPointSetLists, m[8]);
    Empty(s.ClearAllPointSets, m[9]);
    Empty(s.InitMapPointSetLists, m[10]);
    Empty(s.ClearAllMapPointSets, m[11]);
}

}  // namespace app
