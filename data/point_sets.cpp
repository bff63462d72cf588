// Point sets: the user and map point lists and their operations.
#include "data/point_sets.h"

#include "core/globals.h"
#include "data/save_prompts.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "data/map_object_control.h"
#include "geodesy/datum_conversion.h"
#include "platform/state_reset.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace data {

// One entry more than there are sets: sets are numbered from 1, and entry 0 is refused by
// IsUserSet.
std::array<TPointSet, PointSetCount + 1> PointSetTable;
std::array<TMapPointSet, MapPointSetCount + 1> MapPointSetTable;

namespace {

bool IsUserSet(int set) { return set >= 1 && set <= PointSetCount; }
bool IsMapSet(int set) { return set >= 1 && set <= MapPointSetCount; }

void PointSetsStatus(const std::string& text) { data::StoreStatus().SetStatusText(0, text); }

// No reset: only ever raised, so that a generation taken before a reset never comes back
std::uint64_t lastGeneration = 0;
// No reset: as above
std::array<std::uint64_t, PointSetCount + 1> generations{};
// No reset: as above
std::array<std::uint64_t, PointSetCount + 1> emptiedGenerations{};

// Both kinds of generation draw on one counter, so no two raises share a value. With the counter
// at 7, clearing a set gives it generation 8 and emptied generation 9.
void Emptied(int set) { emptiedGenerations[std::size_t(set)] = ++lastGeneration; }

// The new generation is in place before the hook runs, so a hook that asks for it gets the new
// one. Callers change the list first and call this last.
void Replaced(int set)
{
    generations[std::size_t(set)] = ++lastGeneration;
    // The stores are first initialised at start-up before the lists' host joins, and the host
    // leaves with the main window: no list holds points then.
    if (PointHooks().PointsReplaced) PointHooks().PointsReplaced(set);  // none before start-up or after the end
}

// Null means there was no memory. Aux3 stands before Aux2 and lon before lat; each pair has one
// type, so swapped arguments compile without a word. The value is narrowed to float.
PointRecord* NewPoint(const std::string& name, const std::string& aux1, int rotation, double value,
                      const std::string& aux3, const std::string& aux2, double lon, double lat)
{
    try {
        auto* p = new PointRecord;
        p->Lat = lat;
        p->Lon = lon;
        p->Name = name;
        p->Aux1 = aux1;
        p->Aux2 = aux2;
        p->Aux3 = aux3;
        p->Value = static_cast<float>(value);
        p->Rotation = rotation;
        return p;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Next is not touched, so p must come in with a null Next, or walks would run on past the new
// tail.
void Link(PointRecord*& head, PointRecord*& tail, PointRecord* p)
{
    p->Prev = tail;
    if (tail) tail->Next = p;
    else head = p;
    tail = p;
}

// Next is read before the node goes, and the control is freed while the node still holds its
// pointer. Both ends are null afterwards, so a second call does nothing.
void FreePoints(PointRecord*& head, PointRecord*& tail)
{
    for (PointRecord* p = head; p;) {
        PointRecord* next = p->Next;
        FreeControl(p->Control);
        delete p;
        p = next;
    }
    head = tail = nullptr;
}

// Moves a whole chain by its ends, whatever its length. An empty chain must return early, or the
// target's tail would become null while its head still held points. Clearing the chain's ends
// hands over ownership: its destructor then has nothing to free.
void Splice(PointRecord*& head, PointRecord*& tail, PointRecord*& chainHead, PointRecord*& chainTail)
{
    if (!chainHead) return;
    chainHead->Prev = tail;
    if (tail) tail->Next = chainHead;
    else head = chainHead;
    tail = chainTail;
    chainHead = chainTail = nullptr;
}

// Appends every point of one set to another, counting them.
void AppendPoints(int source, int target)
{
    // Source and target must differ, or the walk would keep meeting the points it has just added;
    // both callers check this. The copies get numbers of the target and do not take over the
    // Control.
    for (const PointRecord* p = PointSetTable[source].Head; p; p = p->Next) {
        if (!AddPoint(target, p->Name, p->Aux1, p->Rotation, p->Value, p->Aux3, p->Aux2, p->Lon, p->Lat)) break;
        ++PointSetTable[target].PointCount;
    }
}

}  // namespace

PointSetHooks& PointHooks()
{
    static PointSetHooks hooks;
    return hooks;
}

// Lets a holder of point pointers notice that they may be stale: it rises when a point is deleted
// and when the set is cleared, swapped or sorted, but not when points are added. For a number
// outside the sets it gives 0, which no raise ever produces.
std::uint64_t PointSetGeneration(int set) { return IsUserSet(set) ? generations[std::size_t(set)] : 0; }

// Rises only on clearing and swapping, which tells a wholly different content from a single
// deletion or a sort.
std::uint64_t PointSetEmptiedGeneration(int set) { return IsUserSet(set) ? emptiedGenerations[std::size_t(set)] : 0; }

// PointCount is left to the caller. The running number is taken only once the node exists, so a
// failure uses none up, and numbers of deleted points are not given out again until the set is
// cleared.
PointRecord* AddPoint(int set, const std::string& name, const std::string& aux1, int rotation,
                      double value, const std::string& aux3, const std::string& aux2, double lon,
                      double lat)
{
    if (!IsUserSet(set)) return nullptr;
    PointRecord* p = NewPoint(name, aux1, rotation, value, aux3, aux2, lon, lat);
    if (!p) return nullptr;
    TPointSet& s = PointSetTable[set];
    p->Number = ++s.RunningNumber;
    Link(s.Head, s.Tail, p);
    return p;
}

PointRecord* AddMapPoint(int mapSet, const std::string& name, int rotation, double value, double lon, double lat)
{
    if (!IsMapSet(mapSet)) return nullptr;
    PointRecord* p = NewPoint(name, "", rotation, value, "", "", lon, lat);
    if (!p) return nullptr;
    Link(MapPointSetTable[mapSet].Head, MapPointSetTable[mapSet].Tail, p);
    return p;
}

// The node must belong to this set: at either end of its list it would otherwise change the wrong
// Head or Tail, and the wrong count would drop. It is freed here, so a caller walking the list
// needs its Next beforehand.
void DeletePointSetPoint(int set, PointRecord* node)
{
    if (!IsUserSet(set) || !node) return;
    TPointSet& s = PointSetTable[set];
    if (node->Prev) node->Prev->Next = node->Next;
    else s.Head = node->Next;
    if (node->Next) node->Next->Prev = node->Prev;
    else s.Tail = node->Prev;
    FreeControl(node->Control);
    delete node;
    --s.PointCount;
    Replaced(set);
}

void ClearPointSet(int set, bool refresh)
{
    if (!IsUserSet(set)) return;
    // Asked while the points are still there to be saved; the clearing then goes ahead.
    if (set == 1) data::ConfirmSavePointFile();
    TPointSet& s = PointSetTable[set];
    FreePoints(s.Head, s.Tail);
    // Resets name, file, colours, shown flag and running number as well. The points must be freed
    // first, since this overwrites the only pointers to them.
    s = TPointSet{};
    Replaced(set);
    Emptied(set);
    if (refresh) PointHooks().UpdateSetRow(set);
}

void ClearAllPointSets(bool refresh)
{
    for (int s = 1; s <= PointSetCount; ++s) ClearPointSet(s, false);
    if (refresh) PointHooks().RefreshSetList();
}

void ClearMapPointSet(int mapSet)
{
    if (!IsMapSet(mapSet)) return;
    TMapPointSet& s = MapPointSetTable[mapSet];
    FreePoints(s.Head, s.Tail);
    s = TMapPointSet{};
}

void ClearAllMapPointSets()
{
    for (int s = 1; s <= MapPointSetCount; ++s) ClearMapPointSet(s);
}

namespace {
void EmptyPointSetStore()
{
    ClearAllPointSets(false);
    ClearAllMapPointSets();
}
const platform::StateReset pointSetsReset{"data/point_sets", EmptyPointSetStore, platform::ResetStage::Stores};
}  // namespace

// Drops the list ends without freeing anything, so it may run only while no list holds points;
// filled sets need ClearPointSet.
void InitPointSetLists()
{
    for (auto& s : PointSetTable) s.Head = s.Tail = nullptr;
    for (int set = 1; set <= PointSetCount; ++set) Replaced(set);
}

void InitMapPointSetLists()
{
    for (auto& s : MapPointSetTable) s.Head = s.Tail = nullptr;
}

void ConvertPointSetsDatum(int fromDatum, int toDatum, double fromLatShift, double fromLonShift,
                           double toLatShift, double toLonShift)
{
    // Positions change in place and only in the user sets. The nodes stay where they are, so no
    // generation rises.
    for (int s = 1; s <= PointSetCount; ++s)
        for (PointRecord* p = PointSetTable[s].Head; p; p = p->Next)
            geodesy::ConvertDatumWithShift(fromDatum, toDatum, p->Lat, fromLatShift, fromLonShift,
                                           toLatShift, toLonShift, p->Lon);
}

void CopyPointSet(int source, int target)
{
    if (!IsUserSet(source) || !IsUserSet(target) || source == target) return;
    // With source equal to target this would destroy the points to be copied, hence the check
    // above. Only points are copied; the target's name and attributes are the defaults, and
    // SetShown is raised after the clearing that resets it.
    ClearPointSet(target, true);
    PointSetTable[target].SetShown = true;
    AppendPoints(source, target);
}

void AppendPointSet(int source, int target)
{
    if (!IsUserSet(source) || !IsUserSet(target) || source == target) return;
    PointSetTable[target].SetShown = true;
    AppendPoints(source, target);
}

void SwapPointSets(int a, int b)
{
    if (!IsUserSet(a) || !IsUserSet(b) || a == b) return;
    // Swaps attributes, names and list ends while the nodes stay in place. Each set number now
    // stands for the other list, so both get new generations.
    std::swap(PointSetTable[a], PointSetTable[b]);
    Replaced(a);
    Replaced(b);
    Emptied(a);
    Emptied(b);
}

void SortPointSet()
{
    TPointSet& s = PointSetTable[1];
    if (s.PointCount <= 1 || !s.Head) return;
    data::StoreStatus().SetBusyCursor(true);
    std::vector<PointRecord*> nodes;
    for (PointRecord* p = s.Head; p; p = p->Next) nodes.push_back(p);
    // Only the first 35 characters count, and names equal that far keep their order because the
    // sort is stable. The comparison goes by character code, so "Zoo" comes before "abc".
    auto key = [](const PointRecord* p) { return std::string_view(p->Name).substr(0, 35); };
    std::size_t steps = 0;
    std::stable_sort(nodes.begin(), nodes.end(), [&](const PointRecord* a, const PointRecord* b) {
        // Counts comparisons, not points. The counter is captured by reference, so copies of the
        // comparator made by the sort share it.
        if (++steps % 100 == 0) PointSetsStatus(core::ResourceString("Sorting Points") + " " + std::to_string(steps));
        return key(a) < key(b);
    });
    // Only the links are rewritten, so pointers to the points stay valid. The first Prev and the
    // last Next become null, which ends walks in both directions.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        nodes[i]->Prev = i ? nodes[i - 1] : nullptr;
        nodes[i]->Next = i + 1 < nodes.size() ? nodes[i + 1] : nullptr;
    }
    s.Head = nodes.front();
    s.Tail = nodes.back();
    Replaced(1);
    data::StoreStatus().SetBusyCursor(false);
}

void DeleteSelectedPoints()
{
    int n = 0;
    // One walk: deleting a point touches only its neighbours' links, so the next one is
    // taken before it goes (a walk from the head after every deletion would be quadratic).
    for (PointRecord* p = PointSetTable[1].Head; p;) {
        PointRecord* next = p->Next;
        // A point with a Control is a selected one. Views are refreshed once after the loop, while
        // the generation rises with every deletion.
        if (p->Control) {
            DeletePointSetPoint(1, p);
            PointSetsStatus(core::ResourceString("Point") + " " + std::to_string(++n) + " " +
                            core::ResourceString("Processed"));
        }
        p = next;
    }
    PointHooks().UpdateSetRow(1);
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
    data::StoreSimulator().SimGpsRefresh();
    data::SetPointFileSaved(false);
}

PointChain::~PointChain() { FreePoints(head_, tail_); }

// Counts the point itself, unlike AddPoint, and leaves its Number to MoveToSet, because the target
// set is not known yet.
PointRecord* PointChain::Append(const std::string& name, const std::string& aux1, int rotation, double value,
                                const std::string& aux3, const std::string& aux2, double lon, double lat)
{
    PointRecord* p = NewPoint(name, aux1, rotation, value, aux3, aux2, lon, lat);
    if (!p) return nullptr;
    Link(head_, tail_, p);
    ++count_;
    return p;
}

void PointChain::MoveToSet(int set)
{
    if (!IsUserSet(set)) return;
    TPointSet& s = PointSetTable[set];
    // Must run before Splice, which empties head_. With a running number of 4, three points become
    // 5, 6 and 7. For an invalid set the chain keeps its points and frees them at its end.
    for (PointRecord* p = head_; p; p = p->Next) p->Number = ++s.RunningNumber;
    s.PointCount += count_;
    Splice(s.Head, s.Tail, head_, tail_);
    count_ = 0;
}

}  // namespace data
