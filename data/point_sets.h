// Point sets: 75 user sets (set 1 the working set, whose points get on-map controls) and 50
// sets attached to the loaded map, each a doubly linked list of labelled points, with the
// list operations, copying, swapping, sorting and datum conversion.
#pragma once

#include "platform/hook.h"
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace data {

class MapObjectControl;

struct PointRecord {
    double Lat = 0.0;  // degrees, working datum
    double Lon = 0.0;
    std::string Name;  // label and sort key
    std::string Aux1, Aux2, Aux3;
    float Value = 0.0f;
    int Rotation = 0;
    MapObjectControl* Control = nullptr;  // owned by the point
    PointRecord* Next = nullptr;
    PointRecord* Prev = nullptr;
    int Number = 0;  // running number within a user set
};

inline constexpr int PointSetCount = 75;
inline constexpr int MapPointSetCount = 50;

struct TPointSet {
    PointRecord* Head = nullptr;
    PointRecord* Tail = nullptr;
    int PointCount = 0;
    std::string SetName;
    std::string SetFile;  // the whole path, as TTrackSlot::TrackFile
    bool SetShown = false;
    int FontColor = 255;
    int FillColor = 0xFFFFFF;
    int LabelMode = 0;    // 0 above, 1 rotated label only, 2 marker only, 3 label left
    int MarkerShape = 0;  // 0 circle, 1 ellipse, 2 square, 3 rectangle, 4 triangle
    int SymbolSize = 3;
    int FontSize = 8;
    int RunningNumber = 0;
};

struct TMapPointSet {
    PointRecord* Head = nullptr;
    PointRecord* Tail = nullptr;
    int PointCount = 0;
    int FontColor = 255;
    int FillColor = 0xFFFFFF;
    int LabelMode = 0;
    int MarkerShape = 0;
    int SymbolSize = 3;
    int FontSize = 7;
};

// Entries 1..75 and 1..50; entry 0 is not used.
extern std::array<TPointSet, PointSetCount + 1> PointSetTable;
extern std::array<TMapPointSet, MapPointSetCount + 1> MapPointSetTable;

// What the sets ask of the point windows; the program installs every hook, and an empty
// one does nothing (the engine on its own). Status texts, repaints
// and the saved state of set 1 go through the shared object-store routines.
struct PointSetHooks {
    platform::Hook<void(int set)> UpdateSetRow{"PointSetHooks.UpdateSetRow"};   // Point Control row of one set
    platform::Hook<void()> RefreshSetList{"PointSetHooks.RefreshSetList"};        // the whole Point Control list
    platform::Hook<void()> ShowPointsOnMap{"PointSetHooks.ShowPointsOnMap"};       // menu item checked, show-point buttons down
    // Points of the user set were freed, or its points changed slots or order (its generation moved).
    platform::Hook<void(int set)> PointsReplaced{"PointSetHooks.PointsReplaced"};
};
PointSetHooks& PointHooks();

// A number of the user set's points as they are: it changes whenever one of them is freed or
// the set's points change slots or order (cleared, swapped, sorted), and never comes back. A
// point held from the set is the one it was only while the number stays the same.
std::uint64_t PointSetGeneration(int set);
// A number of the user set as a whole: it changes only when the set is emptied (cleared, read
// anew) or swapped with another, so a set number held across a dialog names the same set
// while it stays (data::HeldSlot).
std::uint64_t PointSetEmptiedGeneration(int set);

// Appends a point; nullptr when memory cannot be had. PointCount is the caller's to raise.
PointRecord* AddPoint(int set, const std::string& name, const std::string& aux1, int rotation,
                      double value, const std::string& aux3, const std::string& aux2, double lon,
                      double lat);
PointRecord* AddMapPoint(int mapSet, const std::string& name, int rotation, double value,
                         double lon, double lat);
void DeletePointSetPoint(int set, PointRecord* node);
void ClearPointSet(int set, bool refresh);
void ClearAllPointSets(bool refresh);
void ClearMapPointSet(int mapSet);
void ClearAllMapPointSets();
void InitPointSetLists();
void InitMapPointSetLists();
void ConvertPointSetsDatum(int fromDatum, int toDatum, double fromLatShift, double fromLonShift,
                           double toLatShift, double toLonShift);
void CopyPointSet(int source, int target);
void AppendPointSet(int source, int target);
void SwapPointSets(int a, int b);
// Set 1 in ascending order of the first 35 characters of the name (byte order).
void SortPointSet();
// Deletes every point of set 1 that has an on-map control.
void DeleteSelectedPoints();

// Points gathered apart from the sets (a file being read) and handed over once complete.
class PointChain {
public:
    PointChain() = default;
    ~PointChain();
    PointChain(const PointChain&) = delete;
    PointChain& operator=(const PointChain&) = delete;
    PointRecord* Append(const std::string& name, const std::string& aux1, int rotation, double value,
                        const std::string& aux3, const std::string& aux2, double lon, double lat);
    int Count() const { return count_; }
    // Links the points after the set's tail, numbers them and adds them to its count.
    void MoveToSet(int set);

private:
    PointRecord* head_ = nullptr;
    PointRecord* tail_ = nullptr;
    int count_ = 0;
};

}  // namespace data
