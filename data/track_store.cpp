// Track store: the user and map track lists and their operations.
#include "data/track_store.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "geodesy/distance_bearing.h"
#include "geodesy/lowrance_mercator.h"
#include "data/map_pixel.h"
#include "data/object_stores.h"
#include "data/symbols.h"
#include "data/map_object_control.h"
#include "data/object_tables.h"
#include "data/save_prompts.h"
#include "data/track_revision.h"
#include "data/track_dates.h"
#include "data/comma_fields.h"
#include "geodesy/datum_conversion.h"
#include "platform/dialogs.h"
#include "platform/state_reset.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <memory>
#include <new>
#include <numbers>
#include <utility>
#include <vector>

namespace data {

// Track numbers index these tables directly from 1, hence the extra element; IsUserTrack and
// IsMapTrack refuse 0.
std::array<TTrackSlot, TrackCount + 1> TrackTable;
std::array<TMapTrackSlot, MapTrackCount + 1> MapTrackTable;

static_assert(sizeof(TTrackPointRec) <= 64, "a track point must stay within 64 bytes");

namespace {

bool IsUserTrack(int track) { return track >= 1 && track <= TrackCount; }
bool IsMapTrack(int track) { return track >= 1 && track <= MapTrackCount; }

void TrackStoreStatus(int panel, const std::string& text) { data::StoreStatus().SetStatusText(panel, text); }
void UpdateRow(int track)
{
    TrackHooks().UpdateTrackRow(track);
}
void RepaintMap() { data::StoreMapView().RepaintMap(); }

// One counter for both kinds of list: map tracks share Append and FreeTrackPoints with the user
// tracks, so a change to a map track raises it too.
std::uint64_t revision = 0;
void Changed() { ++revision; }

// No reset: only ever raised, so that a generation taken before a reset never comes back
std::uint64_t lastGeneration = 0;
// No reset: as above
std::array<std::uint64_t, TrackCount + 1> generations{};
// No reset: as above
std::array<std::uint64_t, TrackCount + 1> emptiedGenerations{};

// Draws from the same counter as Replaced, so no two events share a number. A ResetSlot that finds
// the counter at 4 records 5 for the replacement and 6 for the emptying.
void Emptied(int track) { emptiedGenerations[std::size_t(track)] = ++lastGeneration; }

void Replaced(int track)
{
    generations[std::size_t(track)] = ++lastGeneration;
    // The stores are first initialised at start-up before the lists' host joins, and the host
    // leaves with the main window: no list holds points then.
    if (TrackHooks().TrackPointsReplaced) TrackHooks().TrackPointsReplaced(track);  // none before start-up or after end
}

// Track points come from chunks of one shared pool instead of a heap block each: a point
// then costs its 64 bytes and no allocator header, and loading a long track makes a few
// hundred allocations instead of one per point. A freed point goes on the free list; when
// no point is left the chunks go back to the heap. One pool serves every list, as points
// are freed one at a time from any list and lists are spliced and swapped whole. Under the
// address sanitizer a free point stays poisoned, so that a use after its deletion is caught.
class PointPool {
public:
    // nullptr when memory cannot be had.
    TTrackPointRec* Allocate() noexcept
    {
        // Freed slots are used again before new ones are cut from the current chunk.
        Slot* slot = free_;
        if (slot) {
            // The link lies in the slot's own poisoned bytes, so the poison must be lifted before
            // next is read.
            ASAN_UNPOISON_MEMORY_REGION(slot, sizeof(Slot));
            free_ = slot->next;
        } else {
            // Both pointers are null at first and after the last point is freed, so they compare
            // equal and the next call fetches a chunk.
            if (next_ == end_ && !AddChunk()) return nullptr;
            slot = next_++;
            ASAN_UNPOISON_MEMORY_REGION(slot, sizeof(Slot));
        }
        ++live_;
        return new (slot->bytes) TTrackPointRec;
    }

    // p must come from Allocate and be out of its list already: its bytes are overwritten by the
    // free list link at once, so its Next and Prev cannot be read afterwards.
    void Free(TTrackPointRec* p) noexcept
    {
        p->~TTrackPointRec();
        Slot* slot = reinterpret_cast<Slot*>(p);
        slot->next = free_;
        free_ = slot;
        ASAN_POISON_MEMORY_REGION(slot, sizeof(Slot));
        // The chunks can go back only when no point at all is live, as a single point in use pins
        // its chunk. The free list and the cut position point into those chunks and have to be
        // cleared with them.
        if (--live_ == 0) {
            // Lifts the pool's own poison before the memory returns to the heap, which manages it
            // from there on.
            for (const auto& chunk : chunks_) ASAN_UNPOISON_MEMORY_REGION(chunk.get(), ChunkSlots * sizeof(Slot));
            chunks_.clear();
            free_ = next_ = end_ = nullptr;
        }
    }

private:
    // A slot holds either a point or, while free, the link to the next free slot, so the free list
    // needs no memory of its own. Both members start at the same address, which lets Free turn a
    // point pointer back into its slot.
    union Slot {
        Slot* next;
        alignas(TTrackPointRec) unsigned char bytes[sizeof(TTrackPointRec)];
    };
    // 64 KiB: large enough that the per-chunk cost vanishes, small enough to stay on the heap.
    static constexpr std::size_t ChunkSlots = 1024;

    // Call it only when the current chunk is used up: next_ and end_ are overwritten, and slots
    // not yet handed out would be lost until the whole pool empties.
    bool AddChunk() noexcept
    {
        try {
            // Room in the vector is made first, so that the later push_back has nothing to
            // allocate and cannot throw out of this noexcept function. On failure nothing has
            // changed yet.
            chunks_.reserve(chunks_.size() + 1);
        } catch (const std::bad_alloc&) {
            return false;
        }
        std::unique_ptr<Slot[]> chunk(new (std::nothrow) Slot[ChunkSlots]);
        if (!chunk) return false;
        next_ = chunk.get();
        end_ = next_ + ChunkSlots;
        ASAN_POISON_MEMORY_REGION(next_, ChunkSlots * sizeof(Slot));
        chunks_.push_back(std::move(chunk));
        return true;
    }

    std::vector<std::unique_ptr<Slot[]>> chunks_;
    Slot* free_ = nullptr;
    Slot* next_ = nullptr;
    Slot* end_ = nullptr;
    // Points handed out and not yet freed, over all chunks.
    std::size_t live_ = 0;
};

// Never destroyed: a list that is freed late in the program's exit still finds its pool.
PointPool& Pool()
{
    static PointPool* pool = new PointPool;
    return *pool;
}

// The flag as a point holds it: -8..7 as given; any other value becomes the value in that
// range that every reader treats alike (odd: 3, even: 2; neither is 0, 1 or 4).
int StoredSegmentFlag(int newSegment)
{
    if (newSegment >= -8 && newSegment <= 7) return newSegment;
    // The remainder of a negative odd number is -1, so the test is against 0 and not against 1: 9
    // and -9 both become 3, while 10 and -10 become 2.
    return newSegment % 2 != 0 ? 3 : 2;
}

// Makes a point that is in no list and has no number yet; the caller links it and, for user
// tracks, numbers it. On nullptr nothing was created.
TTrackPointRec* NewPoint(int newSegment, double date, double altitude, double lon, double lat)
{
    TTrackPointRec* p = Pool().Allocate();
    if (!p) return nullptr;
    p->Lat = lat;
    p->Lon = lon;
    p->Date = date;
    p->NewSegment = StoredSegmentFlag(newSegment);
    p->Altitude = SingleOrDefault(altitude, core::NoAltitude);  // read or typed: any size
    return p;
}

// The point must be unlinked first, or its whole list be on the way out, because the neighbours'
// links are not touched here. The control is released before the record that holds the pointer to
// it.
void FreePoint(TTrackPointRec* p)
{
    FreeControl(p->Control);
    Pool().Free(p);
}

// Sets Prev but not p->Next, so p must arrive with a null Next, as a point that is not yet in a
// list. With an empty list p becomes both head and tail.
void Append(TTrackPointRec*& head, TTrackPointRec*& tail, TTrackPointRec* p)
{
    Changed();
    p->Prev = tail;
    if (tail) tail->Next = p;
    else head = p;
    tail = p;
}

// AddTrackPoint leaves PointCount alone, so the copying functions go through here to keep the
// count in step with the list.
TTrackPointRec* AppendCopy(int track, const TTrackPointRec& from, int newSegment)
{
    TTrackPointRec* p = AddTrackPoint(track, newSegment, from.Date, from.Altitude, from.Lon, from.Lat);
    if (p) ++TrackTable[track].PointCount;
    return p;
}

// Leaves the slot empty with default attributes and asks no question; ClearTrack is the way that
// asks first. Track 1 takes its width and colour from the settings, a width of 0 or less becoming
// 1.
void ResetSlot(int track)
{
    TTrackSlot& s = TrackTable[track];
    // Has to precede the assignment below, which overwrites Head and Tail and would leave the
    // points unreachable.
    FreeTrackPoints(s.Head, s.Tail);
    s = TTrackSlot{};
    Replaced(track);
    Emptied(track);
    if (track == 1) {
        s.TrackWidth = std::max(1, core::TheSettings().TrackWidth);
        s.TrackColor = core::TheSettings().TrackColor;
        s.TrackShown = true;
    }
}

// |b - b'|, taken across north when one bearing is above 270 and the other below 90.
double BearingDifference(double b, double other)
{
    // Without this step 350 and 10 would differ by 340 degrees; with it the second becomes 370 and
    // the result is 20.
    if (b > 270.0 && other < 90.0) return std::fabs(b - (other + 360.0));
    if (other > 270.0 && b < 90.0) return std::fabs(b + 360.0 - other);
    return std::fabs(b - other);
}

void ToMercator(double lat, double lon, double& x, double& y)
{
    x = geodesy::LowranceMercatorEasting(lon);
    y = geodesy::LowranceMercatorNorthing(lat);
}

void FromMercator(double x, double y, double& lat, double& lon)
{
    lon = geodesy::LowranceMercatorToLon(x);
    lat = geodesy::LowranceMercatorToLat(y);
}

}  // namespace

TrackStoreHooks& TrackHooks()
{
    static TrackStoreHooks hooks;
    return hooks;
}

int NewTrackColor(int track)
{
    static constexpr int colors[9] = {0xFF0000, 0x0000FF, 0x008000, 0xFF00FF, 0x800080,
                                      0x000080, 0x800000, 0x808000, 0x808080};
    // The second remainder keeps the index in 0..8 for negative numbers too: -1 % 9 is -1, plus 9
    // gives 8. Track 11 gets the same colour as track 2.
    return colors[((track % 9) + 9) % 9];
}

std::uint64_t TrackPointsRevision() { return revision; }

// A result of 0 means a number outside the user tracks or a slot never replaced so far, as the
// counter is raised before use and real generations start at 1.
std::uint64_t TrackPointsGeneration(int track) { return IsUserTrack(track) ? generations[std::size_t(track)] : 0; }

std::uint64_t TrackEmptiedGeneration(int track)
{
    return IsUserTrack(track) ? emptiedGenerations[std::size_t(track)] : 0;
}

void ForgetTrackPointPixel(TTrackPointRec& point)
{
    point.PixelX = point.PixelY = core::NoPixel;
    Changed();
}

// Reads each successor before its point is freed, because the pool writes its own link into the
// freed bytes. Point counts and generations belong to the slot and are the caller's business.
void FreeTrackPoints(TTrackPointRec*& head, TTrackPointRec*& tail)
{
    Changed();
    for (TTrackPointRec* p = head; p;) {
        TTrackPointRec* next = p->Next;
        FreePoint(p);
        p = next;
    }
    head = tail = nullptr;
}

// Frees only what was never moved: MoveToTrack leaves both ends null, so points handed to a slot
// are not freed a second time.
TrackPointChain::~TrackPointChain() { FreeTrackPoints(head_, tail_); }

// The number is drawn only once the point exists, so a failed allocation leaves no gap and the
// chain as it was.
TTrackPointRec* TrackPointChain::Append(int newSegment, double date, double altitude, double lon, double lat)
{
    TTrackPointRec* p = NewPoint(newSegment, date, altitude, lon, lat);
    if (!p) return nullptr;
    p->Number = nextNumber_++;
    data::Append(head_, tail_, p);
    ++count_;
    return p;
}

namespace {
// Joins two lists by their ends without walking either, so the cost does not grow with the number
// of points. The chain's ends are cleared because the points now have another owner.
void Splice(TTrackPointRec*& head, TTrackPointRec*& tail, TTrackPointRec*& chainHead, TTrackPointRec*& chainTail)
{
    if (!chainHead) return;
    Changed();
    chainHead->Prev = tail;
    if (tail) tail->Next = chainHead;
    else head = chainHead;
    tail = chainTail;
    chainHead = chainTail = nullptr;
}
}  // namespace

// With a number outside the user tracks the points simply stay with the chain. Otherwise they keep
// the numbers they were given in the chain.
void TrackPointChain::MoveToTrack(int track)
{
    if (!IsUserTrack(track)) return;
    TTrackSlot& s = TrackTable[track];
    // Has to come before Splice, which clears tail_. Later points must be numbered above the moved
    // ones: a slot at 10 that receives points 1 to 25 goes on from 25, one at 40 stays at 40.
    if (tail_) s.RunningNumber = std::max(s.RunningNumber, tail_->Number);
    s.PointCount += count_;
    Splice(s.Head, s.Tail, head_, tail_);
    count_ = 0;
}

// PointCount is not raised here; a caller that wants the count right adds to it after a non-null
// result, as AppendCopy does.
TTrackPointRec* AddTrackPoint(int track, int newSegment, double date, double altitude, double lon,
                              double lat)
{
    if (!IsUserTrack(track)) return nullptr;
    TTrackPointRec* p = NewPoint(newSegment, date, altitude, lon, lat);
    if (!p) return nullptr;
    TTrackSlot& s = TrackTable[track];
    p->Number = ++s.RunningNumber;
    Append(s.Head, s.Tail, p);
    return p;
}

// Map track points get no number here, and the map track slot has no count raised.
TTrackPointRec* AddMapTrackPoint(int mapTrack, int newSegment, double date, double altitude,
                                 double lon, double lat)
{
    if (!IsMapTrack(mapTrack)) return nullptr;
    TTrackPointRec* p = NewPoint(newSegment, date, altitude, lon, lat);
    if (!p) return nullptr;
    Append(MapTrackTable[mapTrack].Head, MapTrackTable[mapTrack].Tail, p);
    return p;
}

// Works on track 1 alone, so node must be one of its points: inserting after the last point moves
// that slot's Tail.
TTrackPointRec* InsertTrackPointAfter(TTrackPointRec* node, int newSegment, double date,
                                      double altitude, double lon, double lat)
{
    if (!node) return nullptr;
    TTrackPointRec* p = NewPoint(newSegment, date, altitude, lon, lat);
    if (!p) return nullptr;
    TTrackSlot& s = TrackTable[1];
    p->Number = s.RunningNumber + 1;
    Changed();
    // The new point takes over node's successor before node->Next is redirected; the other way
    // round the rest of the list would be lost.
    p->Prev = node;
    p->Next = node->Next;
    if (node->Next) node->Next->Prev = p;
    else s.Tail = p;
    node->Next = p;
    return p;
}

TTrackPointRec* GetLastTrackPoint(int track)
{
    if (!IsUserTrack(track)) return nullptr;
    TTrackPointRec* p = TrackTable[track].Head;
    while (p && p->Next) p = p->Next;
    return p;
}

// The flag of slot 1 and the file state on display change together here, so code for slot 1 should
// call this and not set TrackSaved directly.
void UpdateTrackFileButton(bool saved)
{
    TrackTable[1].TrackSaved = saved;
    ShowFileState(DataFileKind::Track, saved, TrackTable[1].TrackFile, false,
                  core::ResourceString("Track") + " 1 - ");
}

// While a map is being created the change is passed to the hook instead, and TrackSaved of slot 1
// is not touched here.
void MarkActiveTrackChanged()
{
    if (data::StoreShell().MapCreationEditing()) {
        TrackHooks().MapCreateTrackChanged();
    } else {
        UpdateTrackFileButton(false);
    }
}

// Unlike MarkActiveTrackChanged, this lowers the flag of slot 1 whether or not a map is being
// created. A number outside the user tracks does nothing.
void MarkTrackChanged(int track)
{
    if (track == 1) UpdateTrackFileButton(false);
    else if (IsUserTrack(track)) TrackTable[track].TrackSaved = false;
}

// node must belong to the given track, as the slot's Head, Tail and count are adjusted for it. The
// cached track length is not recomputed here, and for slots other than 1 the saved flag stays as
// it is.
void DeleteTrackPoint(int track, TTrackPointRec* node, bool markNextSegment)
{
    if (!IsUserTrack(track) || !node) return;
    TTrackSlot& s = TrackTable[track];
    Changed();
    if (node->Prev) node->Prev->Next = node->Next;
    else s.Head = node->Next;
    if (node->Next) node->Next->Prev = node->Prev;
    else s.Tail = node->Prev;
    // Done while node can still be read. Without the mark, the leg across the gap would count as
    // part of the track.
    if (markNextSegment && node->Next) node->Next->NewSegment = 1;
    FreePoint(node);
    --s.PointCount;
    Replaced(track);
    if (track == 1) MarkActiveTrackChanged();
}

namespace {

// One walk that unlinks each chosen point as it passes; the walk from the head after every
// deletion would make deleting half of a long track quadratic.
template <class Chosen> int DeleteTrack1Points(Chosen chosen)
{
    TTrackSlot& s = TrackTable[1];
    int deleted = 0;
    for (TTrackPointRec* p = s.Head; p;) {
        // Taken before the point may be freed; p->Next is gone after FreePoint.
        TTrackPointRec* next = p->Next;
        if (chosen(*p)) {
            // The start mark travels through a run of deletions: with flags 1, 0, 0 and the first
            // two points chosen, the second receives the 1 and, being deleted next, hands it to
            // the third.
            Changed();
            // A section keeps its start: the point after a deleted first point begins it.
            if (p->NewSegment == 1 && next) next->NewSegment = 1;
            if (p->Prev) p->Prev->Next = next;
            else s.Head = next;
            if (next) next->Prev = p->Prev;
            else s.Tail = p->Prev;
            FreePoint(p);
            --s.PointCount;
            if (++deleted % 100 == 0)
                TrackStoreStatus(0, core::ResourceString("Track Point %1 Processed", {std::to_string(deleted)}));
        }
        p = next;
    }
    // Told once after the walk, not per point, so that the host of the lists rebuilds a single
    // time and sees the finished track.
    if (deleted > 0) Replaced(1);
    s.TrackLengthCache = TrackLength(1);
    UpdateRow(1);
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
    data::StoreSimulator().SimGpsRefresh();
    MarkActiveTrackChanged();
    return deleted;
}

}  // namespace

int DeleteSelectedTrackPoints()
{
    return DeleteTrack1Points([](const TTrackPointRec& p) { return p.Control != nullptr; });
}

int DeleteMarkedTrackPoints()
{
    return DeleteTrack1Points([](const TTrackPointRec& p) { return p.Marked == 1; });
}

// The question has to come before the reset, while the slot still holds the points it is about. An
// emptied slot 1 then counts as saved, there being nothing left to lose.
void ClearTrack(int track, bool refresh)
{
    if (!IsUserTrack(track)) return;
    data::ConfirmReplaceTrack(track);
    ResetSlot(track);
    if (track == 1) UpdateTrackFileButton(true);
    if (refresh) UpdateRow(track);
}

// Each slot is cleared without touching its row, and the list is refreshed once at the end. Every
// slot may still raise its own question.
void ClearAllTracks(bool refresh)
{
    for (int t = 1; t <= TrackCount; ++t) ClearTrack(t, false);
    if (refresh) TrackHooks().RefreshTrackList();
}

// Map tracks are dropped without a question and without a new generation, which exist for user
// tracks only.
void ClearMapTrack(int mapTrack)
{
    if (!IsMapTrack(mapTrack)) return;
    TMapTrackSlot& s = MapTrackTable[mapTrack];
    FreeTrackPoints(s.Head, s.Tail);
    s = TMapTrackSlot{};
}

void ClearAllMapTracks()
{
    for (int t = 1; t <= MapTrackCount; ++t) ClearMapTrack(t);
}

// Forgets the lists without freeing them, so it is meant for lists that own no points; use
// ClearTrack to empty a filled one.
void InitTrackLists()
{
    Changed();
    for (auto& s : TrackTable) s.Head = s.Tail = nullptr;
    for (int t = 1; t <= TrackCount; ++t) Replaced(t);
}

void InitMapTrackLists()
{
    for (auto& s : MapTrackTable) s.Head = s.Tail = nullptr;
}

void InitTrackFlags()
{
    for (auto& s : TrackTable) s.TrackSaved = true;
}

namespace {
// Every track empty, without questions: the flags say saved first.
void EmptyTrackStore()
{
    InitTrackFlags();
    ClearAllTracks(false);
    ClearAllMapTracks();
}
const platform::StateReset trackStoreReset{"data/track_store", EmptyTrackStore, platform::ResetStage::Stores};
}  // namespace

// The leg that leads into a segment start is a gap and is left out: with flags 1, 0, 1 only the
// first leg counts. Flags other than 1 do not break the track. Fewer than two points give 0.
double TrackLength(int track)
{
    if (!IsUserTrack(track)) return 0.0;
    double length = 0.0;
    for (const TTrackPointRec* p = TrackTable[track].Head; p && p->Next; p = p->Next) {
        const TTrackPointRec* q = p->Next;
        if (q->NewSegment == 1) continue;
        length += geodesy::DistanceInUnit("", p->Lat, p->Lon, q->Lat, q->Lon);
    }
    return length;
}

void RecomputeTrackLengths()
{
    for (int t = 1; t <= TrackCount; ++t) TrackTable[t].TrackLengthCache = TrackLength(t);
}

// Raises the revision once for the whole sweep instead of calling ForgetTrackPointPixel for each
// point.
void ResetTrackPixelCache()
{
    Changed();
    for (int t = 1; t <= TrackCount; ++t)
        for (TTrackPointRec* p = TrackTable[t].Head; p; p = p->Next) p->PixelX = p->PixelY = core::NoPixel;
    for (int t = 1; t <= MapTrackCount; ++t)
        for (TTrackPointRec* p = MapTrackTable[t].Head; p; p = p->Next) p->PixelX = p->PixelY = core::NoPixel;
}

// Converts user tracks in place; map tracks are left as they are. Cached lengths are not
// recomputed here. The progress count runs on across the tracks.
void ConvertTracksDatum(int fromDatum, int toDatum, double fromLatShift, double fromLonShift,
                        double toLatShift, double toLonShift)
{
    int n = 0;
    for (int t = 1; t <= TrackCount; ++t) {
        for (TTrackPointRec* p = TrackTable[t].Head; p; p = p->Next) {
            geodesy::ConvertDatumWithShift(fromDatum, toDatum, p->Lat, fromLatShift, fromLonShift,
                                           toLatShift, toLonShift, p->Lon);
            ForgetTrackPointPixel(*p);
            if (++n % 100 == 0)
                TrackStoreStatus(0, core::ResourceString("ReDatum Track Point %1 Processed", {std::to_string(n)}));
        }
    }
}

// Copies points and segment flags only: name, colour and width stay as the reset left them. When
// memory runs out, the points copied so far remain.
void CopyTrack(int source, int target)
{
    // Copying a track onto itself would clear the source first.
    if (!IsUserTrack(source) || !IsUserTrack(target) || source == target) return;
    ClearTrack(target, false);
    for (const TTrackPointRec* p = TrackTable[source].Head; p; p = p->Next)
        if (!AppendCopy(target, *p, p->NewSegment)) break;
    TrackTable[target].TrackShown = true;
    RepaintMap();
}

// Walks from the tail and appends copies, leaving the source unchanged; the cleared target then
// takes over the source's look.
void ReverseTrack(int source, int target)
{
    if (!IsUserTrack(source) || !IsUserTrack(target) || source == target) return;
    ClearTrack(target, false);
    const TTrackSlot& a = TrackTable[source];
    TTrackSlot& b = TrackTable[target];
    bool afterSegmentStart = true;  // the first written point starts a segment
    for (const TTrackPointRec* p = a.Tail; p; p = p->Prev) {
        if (!AppendCopy(target, *p, afterSegmentStart ? 1 : 0)) break;
        // Read backwards, a break falls after the point that started the segment. Points A, B, C,
        // D with flags 1, 0, 1, 0 come out as D, C, B, A with 1, 0, 1, 0, so C and D still belong
        // together.
        afterSegmentStart = p->NewSegment == 1;
    }
    // The new track is in no file yet: Quit asks about it.
    if (b.PointCount > 0) MarkTrackChanged(target);
    b.TrackName = (core::ResourceString("Reversed") + " - " + a.TrackName).substr(0, TrackNameLength);
    b.TrackWidth = a.TrackWidth;
    b.TrackColor = a.TrackColor;
    b.TrackShown = a.TrackShown;
    b.PointInterval = a.PointInterval;
    b.TrackStyle = a.TrackStyle;
    b.FillColor = a.FillColor;
    b.FillStyle = a.FillStyle;
}

// Thins a track in one pass, measuring each point against the last kept one and against its
// successor. Distances and the deviation are in metres, angles in degrees. An empty source leaves
// the target untouched.
void FilterTrack(int source, int target, double maxDistance, double minDistance,
                 double maxDeviation, double maxAngle)
{
    if (!IsUserTrack(source) || !IsUserTrack(target) || source == target) return;
    if (!TrackTable[source].Head) return;
    ClearTrack(target, false);
    // Outside [0, 360): the first point's bearings differ from it, as from no leg at all.
    constexpr double NoBearingYet = 777.0;
    const TTrackPointRec* kept = nullptr;
    double keptBearing = NoBearingYet;  // bearing into the last kept point
    double previousOut = NoBearingYet;  // previous point's bearing to its next point
    double out = 0.0;                   // at the last point it keeps the previous value
    int pendingSegment = 0;             // segment start of a dropped point, for the next kept one
    for (const TTrackPointRec* p = TrackTable[source].Head; p; p = p->Next) {
        double d1 = 0.0, b1 = 0.0;
        if (kept) {
            d1 = geodesy::DistanceInUnit("meters", kept->Lat, kept->Lon, p->Lat, p->Lon);
            b1 = geodesy::BearingDegrees(kept->Lat, kept->Lon, p->Lat, p->Lon);
        }
        // Stands for a distant next point, so the last point passes the d2 test for any ordinary
        // maxDistance and is kept if it is at least minDistance away.
        double d2 = 9999999.0;
        if (p->Next) {
            d2 = geodesy::DistanceInUnit("meters", p->Lat, p->Lon, p->Next->Lat, p->Next->Lon);
            out = geodesy::BearingDegrees(p->Lat, p->Lon, p->Next->Lat, p->Next->Lon);
        }
        const double a1 = BearingDifference(b1, keptBearing);
        const double a2 = BearingDifference(out, previousOut);
        // How far the point lies sideways from the line that continues the bearing into the last
        // kept point: 100 m away and 30 degrees off gives sin 30 * 100 = 50 m.
        const double deviation = std::fabs(std::sin(a1 * std::numbers::pi / 180.0) * d1);
        // The first point is kept unconditionally. After it minDistance is a hard floor: a nearer
        // point is dropped however sharply the track turns there. Beyond it, one of the other
        // limits is enough.
        const bool keep = !kept || (d1 >= minDistance && (d1 >= maxDistance || d2 > maxDistance ||
                                                          a2 > maxAngle || a1 > maxAngle ||
                                                          deviation > maxDeviation));
        if (keep) {
            // A break must survive the loss of its point: if a point with flag 1 is dropped and
            // the next kept one has 0, that one gets the 1. A nonzero flag of its own wins over
            // the pending one.
            const int segment = p->NewSegment != 0 ? p->NewSegment : pendingSegment;
            if (!AppendCopy(target, *p, segment)) break;
            kept = p;
            keptBearing = b1;
            pendingSegment = 0;
        } else if (p->NewSegment != 0) {
            pendingSegment = p->NewSegment;
        }
        previousOut = out;
    }
    TTrackSlot& b = TrackTable[target];
    b.TrackShown = true;
    b.TrackColor = NewTrackColor(target);
    b.TrackWidth = 2;
    b.TrackName = (TrackTable[source].TrackName + "- filtered").substr(0, TrackNameLength);
    b.TrackLengthCache = TrackLength(target);
    if (b.PointCount > 0) MarkTrackChanged(target);
    UpdateRow(target);
}

// Copies each segment of track 1 into a slot of its own from 2 upwards, replacing what those slots
// hold; track 1 itself is only read.
void SplitTrackAtBreaks()
{
    int target = 1;  // none yet
    // Finishes a slot by adding the local time of its last point to the name, which so far holds
    // the date and time of the first.
    auto close = [](int t) {
        TTrackSlot& s = TrackTable[t];
        if (s.Tail)
            s.TrackName =
                (s.TrackName + "-" + FormatTrackTime(core::UtcToLocalTime(s.Tail->Date))).substr(0, TrackNameLength);
        if (s.PointCount > 0) MarkTrackChanged(t);
        UpdateRow(t);
    };
    int n = 0;
    bool stopped = false;
    for (const TTrackPointRec* p = TrackTable[1].Head; p; p = p->Next) {
        if (p == TrackTable[1].Head || p->NewSegment == 1) {
            // The slot is closed only when it holds more than one point. After a single point the
            // target stays the same and is cleared again below, so a lone point between two breaks
            // is dropped.
            if (target == 1) {
                target = 2;
            } else if (TrackTable[target].PointCount > 1) {
                close(target);
                // No slot is left for the segment that starts here, so it and the rest are not
                // copied. The flag keeps the last slot from being closed twice, which would add a
                // second time to its name.
                if (target == TrackCount) {
                    stopped = true;
                    break;
                }
                ++target;
            }
            ClearTrack(target, false);
            TTrackSlot& s = TrackTable[target];
            s.TrackShown = true;
            s.TrackWidth = 2;
            s.TrackColor = NewTrackColor(target);
            const double local = core::UtcToLocalTime(p->Date);
            s.TrackName = (FormatTrackDate(local) + " " + FormatTrackTime(local)).substr(0, TrackNameLength);
        }
        if (!AppendCopy(target, *p, p->NewSegment)) break;
        if (++n % 100 == 0) TrackStoreStatus(0, core::ResourceString("Track Point %1 Processed", {std::to_string(n)}));
    }
    if (target > 1 && !stopped) close(target);
}

void SwapTracks(int a, int b)
{
    if (!IsUserTrack(a) || !IsUserTrack(b) || a == b) return;
    // Attributes and list ends change places while the points stay where they are, so pointers to
    // points remain valid but belong to the other track number.
    std::swap(TrackTable[a], TrackTable[b]);
    Changed();
    Replaced(a);
    Replaced(b);
    Emptied(a);
    Emptied(b);
    // Slot 1 now has another file name and saved flag; passing its own flag just brings the
    // display in line.
    UpdateTrackFileButton(TrackTable[1].TrackSaved);
}

// Moves points by a distance in map pixels at the current zoom; mode 1 limits this to points that
// have a control. The zoom check also guards the division below.
void MoveTrackPoints(int track, int dx, int dy, int mode)
{
    if (!IsUserTrack(track) || core::TheMapSession().ZoomPercent <= 0.0) return;
    // Map pixels at the zoom are image pixels scaled by zoom / 100.
    const double imageDx = dx * 100.0 / core::TheMapSession().ZoomPercent,
                 imageDy = dy * 100.0 / core::TheMapSession().ZoomPercent;
    bool moved = false;
    for (TTrackPointRec* p = TrackTable[track].Head; p; p = p->Next) {
        if (mode == 1 && !p->Control) continue;
        // Preset to the failure value, so a conversion that writes nothing is recognised as failed
        // and the point is skipped.
        int x = data::kPixelFailed, y = data::kPixelFailed;
        data::LatLonToImagePixel(x, y, p->Lat, p->Lon);
        if (x == data::kPixelFailed || y == data::kPixelFailed) continue;
        // The shift is rounded to whole image pixels, halves away from zero: 3 map pixels at 200
        // percent are 1.5 and become 2.
        const int tx = x + static_cast<int>(std::lround(imageDx)), ty = y + static_cast<int>(std::lround(imageDy));
        const double lat0 = data::MapPixelToLat(x, y), lon0 = data::MapPixelToLon(x, y);
        const double lat1 = data::MapPixelToLat(tx, ty), lon1 = data::MapPixelToLon(tx, ty);
        if (lat0 == core::NoPosition || lon0 == core::NoPosition || lat1 == core::NoPosition ||
            lon1 == core::NoPosition)
            continue;
        // The shift between the two pixels, so the point keeps its place within its pixel
        // and repeated moves do not creep.
        p->Lat += lat1 - lat0;
        p->Lon += lon1 - lon0;
        ForgetTrackPointPixel(*p);
        moved = true;
    }
    if (moved) {
        if (track == 1) {
            MarkActiveTrackChanged();
            // The points' controls on the map do not follow a changed position by themselves and
            // are placed anew.
            TrackHooks().RepositionTrackPointControls();
        } else {
            TrackTable[track].TrackSaved = false;
        }
    }
    RepaintMap();
    data::StoreOverview().UpdateGuideBox();
}

// Returns false for a null point or, after an error message, when no waypoint slot is free. On
// success the waypoint file counts as changed.
bool CreateWaypointFromTrackPoint(const TTrackPointRec* node)
{
    if (!node) return false;
    const int n = data::FindFreeWaypointSlot();
    if (n == -1) {
        platform::MessageDlg(core::ResourceString("There are no more free Waypoints to Allocate"),
                             platform::MsgDlgType::Error, platform::mbOK);
        return false;
    }
    data::InitWaypointDisplay(n);
    WayPoints& w = WaypointTable[n];
    w.Symbol = static_cast<std::int16_t>(core::TheSettings().DefaultWaypointSymbol);
    w.Lat = node->Lat;
    w.Lon = node->Lon;
    w.Altitude = node->Altitude;
    // A track point's time is UTC, a waypoint's local; a point without a time gives none.
    w.Date = node->Date == 0.0 ? 0.0 : core::UtcToLocalTime(node->Date);
    // The slot number makes the proposed name, such as TP12 for slot 12.
    w.Name = data::MakeUniqueWaypointName("TP" + std::to_string(n));
    // The description carries the time of creation; the point's own time is in Date.
    const double now = core::LocalTimeNow();
    w.Description = "TP - " + FormatTrackDate(now) + " " + FormatTrackTime(now);
    data::StoreMapView().CreateWaypointControl(n);
    data::UpdateWaypointFileButton(false);
    return true;
}

// lat and lon bring the position to search from and return the point found; they are unchanged on
// false. Of equally near points the earlier one wins. A null skip leaves no point out.
bool FindClosestTrackPoint(double& lat, double& lon, const TTrackPointRec* skip)
{
    const TTrackPointRec* best = nullptr;
    double bestDistance = 0.0;
    for (const TTrackPointRec* p = TrackTable[1].Head; p; p = p->Next) {
        if (p == skip) continue;
        const double d = geodesy::DistanceInUnit("", lat, lon, p->Lat, p->Lon);
        if (!best || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    if (!best || bestDistance >= 999.0) return false;
    lat = best->Lat;
    lon = best->Lon;
    return true;
}

// Looks for the nearest perpendicular foot on a leg of track 1, computed in the Mercator plane
// where legs are straight. Gaps between segments are no legs, and both legs that touch skip are
// left out. lat and lon change only on success.
bool FindClosestTrackLine(double& lat, double& lon, const TTrackPointRec* skip)
{
    double px, py;
    ToMercator(lat, lon, px, py);
    double best = 9999999.0, footX = 0.0, footY = 0.0;
    for (const TTrackPointRec* a = TrackTable[1].Head; a && a->Next; a = a->Next) {
        const TTrackPointRec* b = a->Next;
        if (b->NewSegment == 1 || a == skip || b == skip) continue;
        double ax, ay, bx, by;
        ToMercator(a->Lat, a->Lon, ax, ay);
        ToMercator(b->Lat, b->Lon, bx, by);
        const double dx = bx - ax, dy = by - ay;
        const double len2 = dx * dx + dy * dy;
        // Two points in the same place make no line, and the division below would be by zero.
        if (len2 == 0.0) continue;
        // Position of the foot along the leg, 0 at a and 1 at b. For a leg from (0,0) to (10,0)
        // and the point (3,4), t is 30 / 100 = 0.3, the foot (3,0) and the distance 4.
        const double t = ((px - ax) * dx + (py - ay) * dy) / len2;
        if (t < 0.0 || t > 1.0) continue;
        const double fx = ax + t * dx, fy = ay + t * dy;
        const double d = std::hypot(px - fx, py - fy);
        if (d < best) {
            best = d;
            footX = fx;
            footY = fy;
        }
    }
    // The limit is in Mercator units, not in a distance unit of the user. With no usable leg best
    // still has its starting value and fails here as well.
    if (best >= 9999.0) return false;
    FromMercator(footX, footY, lat, lon);
    return true;
}

}  // namespace data
