// The track store: 75 user tracks (track 1 the active one) and 50 tracks attached to the
// loaded map, each a doubly linked list of points, with the list operations, the derived
// tracks (copy, reverse, filter, split), datum conversion and the nearest-point searches.
#pragma once

#include "platform/hook.h"
#include "core/unknown_values.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace data {

class MapObjectControl;

// One point of a track, 64 bytes. The running number and the two flags share one word:
// NewSegment holds -8..7 (a point is created with any other value mapped into that range
// with the same meaning, see NewPoint), Number up to 67,108,863.
struct TTrackPointRec {
    double Lat = 0.0;  // degrees, working datum
    double Lon = 0.0;
    double Date = 0.0;  // day number, UTC
    MapObjectControl* Control = nullptr;  // on-map marker of the point; owned by the point
    TTrackPointRec* Next = nullptr;
    TTrackPointRec* Prev = nullptr;
    int PixelX = core::NoPixel;  // cached map pixel, not computed yet
    int PixelY = core::NoPixel;
    float Altitude = core::NoAltitude;  // feet
    std::int32_t Number : 27 = 0;  // running number within a user track
    // 1 = starts a new segment; polygons also start at any odd value and at 4.
    std::int32_t NewSegment : 4 = 0;
    std::uint32_t Marked : 1 = 0;
};

inline constexpr int TrackCount = 75;
inline constexpr int MapTrackCount = 50;
inline constexpr int TrackNameLength = 35;
inline constexpr int DefaultTrackFillColor = 0x808000;
inline constexpr int DefaultTrackFillStyle = 2;

struct TTrackSlot {
    TTrackPointRec* Head = nullptr;
    TTrackPointRec* Tail = nullptr;
    int PointCount = 0;
    std::string TrackName;  // at most 35 characters
    std::string TrackFile;  // the whole path: a cut one would name another file
    int TrackWidth = 2;
    int TrackColor = 0xFF0000;
    bool TrackShown = false;
    double TrackLengthCache = 0.0;
    int PointInterval = 0;  // every N-th point drawn; 0 and 1 = all
    int TrackStyle = 0;     // 0 line, 1 dots, 10 or 20 filled polygons
    int FillColor = DefaultTrackFillColor;
    int FillStyle = DefaultTrackFillStyle;
    int RunningNumber = 0;
    bool TrackSaved = true;
};

struct TMapTrackSlot {
    TTrackPointRec* Head = nullptr;
    TTrackPointRec* Tail = nullptr;
    int PointCount = 0;
    int TrackWidth = 2;
    int TrackColor = 0xFFFFFF;
    int TrackStyle = 0;
    int FillColor = DefaultTrackFillColor;
    int FillStyle = DefaultTrackFillStyle;
};

// Entries 1..75 and 1..50; entry 0 is not used.
extern std::array<TTrackSlot, TrackCount + 1> TrackTable;
extern std::array<TMapTrackSlot, MapTrackCount + 1> MapTrackTable;

// What the store asks of the track windows; the program installs every hook, and an empty
// one does nothing (the engine on its own).
// Status texts, repaints, the busy cursor and the map-creation state go through the shared
// object-store hooks (app::StoreHooks).
struct TrackStoreHooks {
    platform::Hook<void(int track)> UpdateTrackRow{"TrackStoreHooks.UpdateTrackRow"};    // Track Control row of one track
    platform::Hook<void()> RefreshTrackList{"TrackStoreHooks.RefreshTrackList"};           // the whole Track Control list
    platform::Hook<void()> ShowTracksOnMap{"TrackStoreHooks.ShowTracksOnMap"};  // menu item checked, show-track buttons down
    platform::Hook<void()> TurnOffActiveTrackPoints{"TrackStoreHooks.TurnOffActiveTrackPoints"};
    platform::Hook<void()> MapCreateTrackChanged{"TrackStoreHooks.MapCreateTrackChanged"};  // track 1 of map creation changed
    // Re-places the on-map controls of track 1's points after their positions changed.
    platform::Hook<void()> RepositionTrackPointControls{"TrackStoreHooks.RepositionTrackPointControls"};
    // Points of the user track were freed, or its points changed slots (its generation moved).
    platform::Hook<void(int track)> TrackPointsReplaced{"TrackStoreHooks.TrackPointsReplaced"};
};
TrackStoreHooks& TrackHooks();

// A number of the user track's points as they are: it changes whenever one of them is freed
// or the track's points change slots (cleared, swapped, sorted), and never comes back. A
// point held from the track is the one it was only while the number stays the same: after a
// point was freed its memory is the next one taken, by any track.
std::uint64_t TrackPointsGeneration(int track);
// A number of the user track as a whole: it changes only when the track is emptied (cleared,
// read anew) or swapped with another, so a track number held across a dialog names the same
// track while it stays (data::HeldSlot).
std::uint64_t TrackEmptiedGeneration(int track);

// The nine colours of new tracks, by track number modulo 9.
int NewTrackColor(int track);

// ---- list operations (user tracks 1..75; other numbers do nothing / give nullptr)
// Appends a point; nullptr when memory cannot be had. PointCount is the caller's to raise.
TTrackPointRec* AddTrackPoint(int track, int newSegment, double date, double altitude,
                              double lon, double lat);
TTrackPointRec* AddMapTrackPoint(int mapTrack, int newSegment, double date, double altitude,
                                 double lon, double lat);
// A new unmarked point of track 1 directly after the given one; it takes the number that
// follows the track's running number without raising PointCount.
TTrackPointRec* InsertTrackPointAfter(TTrackPointRec* node, int newSegment, double date,
                                      double altitude, double lon, double lat);
TTrackPointRec* GetLastTrackPoint(int track);
// Unlinks and frees the point; with markNextSegment the following point starts a segment.
void DeleteTrackPoint(int track, TTrackPointRec* node, bool markNextSegment);
// Deletes every point of track 1 that has an on-map control (selected for editing) / whose
// Marked is 1, in one walk, without splitting or joining sections; then the track's length,
// its row, the map, the overview, the simulated receiver and the saved state.
// Answers the number deleted.
int DeleteSelectedTrackPoints();
int DeleteMarkedTrackPoints();
void ClearTrack(int track, bool refresh);
void ClearAllTracks(bool refresh);
void ClearMapTrack(int mapTrack);
void ClearAllMapTracks();
void InitTrackLists();
void InitMapTrackLists();
void InitTrackFlags();
inline int ActiveTrackForInsert() { return 1; }
// Sets track 1's saved flag and shows it on the track file button.
void UpdateTrackFileButton(bool saved);
// Marks track 1 changed, or the map-creation data while that window edits it.
void MarkActiveTrackChanged();
// Marks a user track's points changed from outside its file, so the exit question and the
// question before it is replaced offer to save it: track 1 through its file button.
void MarkTrackChanged(int track);

// Sum of the legs in the settings' distance unit, skipping the step into each segment start.
double TrackLength(int track);
// Every user track's TrackLengthCache summed again (after a change of the distance unit or
// of the tracks' slots).
void RecomputeTrackLengths();
// Forgets the cached map pixels of every point of the user and the map tracks (the zoom or
// the calibration changed).
void ResetTrackPixelCache();
void ConvertTracksDatum(int fromDatum, int toDatum, double fromLatShift, double fromLonShift,
                        double toLatShift, double toLonShift);

// ---- derived tracks (the target is cleared first, with its save prompt)
void CopyTrack(int source, int target);
void ReverseTrack(int source, int target);
// Keeps the first point and each later point at least minDistance from the last kept one
// where a distance, turn or deviation limit is exceeded (distances in metres, angle in
// degrees). A segment start among dropped points passes to the next kept point.
void FilterTrack(int source, int target, double maxDistance, double minDistance,
                 double maxDeviation, double maxAngle);
void SplitTrackAtBreaks();
void SwapTracks(int a, int b);

// Shifts the points of a track by (dx, dy) pixels of the map at the current zoom; mode 0
// every point, mode 1 only points that have an on-map control. The track is marked changed.
void MoveTrackPoints(int track, int dx, int dy, int mode);
// A new waypoint in the first free slot at the point's position, altitude and date, named
// "TP" and its number (made unique); false after "There are no more free Waypoints to
// Allocate" when the table is full.
bool CreateWaypointFromTrackPoint(const TTrackPointRec* node);

// ---- nearest point and line of track 1
// Replaces the position by the nearest point other than skip when it lies within 999 units
// of the settings' distance unit; true when it did.
bool FindClosestTrackPoint(double& lat, double& lon, const TTrackPointRec* skip);
// Replaces the position by its foot on the nearest leg (see the .cpp); true when it did.
bool FindClosestTrackLine(double& lat, double& lon, const TTrackPointRec* skip);

// Points gathered apart from the store (a file being read) and handed over once complete,
// so that a failed read leaves the track as it was. Frees what it still holds.
class TrackPointChain {
public:
    explicit TrackPointChain(int firstNumber = 1) : nextNumber_(firstNumber) {}
    ~TrackPointChain();
    TrackPointChain(const TrackPointChain&) = delete;
    TrackPointChain& operator=(const TrackPointChain&) = delete;
    // nullptr when memory cannot be had.
    TTrackPointRec* Append(int newSegment, double date, double altitude, double lon, double lat);
    int Count() const { return count_; }
    TTrackPointRec* Head() const { return head_; }
    // Links the points after the track's tail and adds them to its count; the chain is
    // empty afterwards.
    void MoveToTrack(int track);

private:
    TTrackPointRec* head_ = nullptr;
    TTrackPointRec* tail_ = nullptr;
    int count_ = 0;
    int nextNumber_;
};

// Frees every point of a list and its controls.
void FreeTrackPoints(TTrackPointRec*& head, TTrackPointRec*& tail);

}  // namespace data
