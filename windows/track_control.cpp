// The Track Control window's work on the track store.
#include "windows/track_control.h"

#include "core/string_helpers.h"
#include "data/track_store.h"
#include "platform/state_reset.h"

#include <vector>

namespace windows {

namespace {
TrackControlState trackControlState;
}  // namespace

TrackControlState& TrackControl() { return trackControlState; }
void ResetTrackControlState() { trackControlState = {}; }
const platform::StateReset trackControlReset{"windows/track_control", ResetTrackControlState};

TrackRowCells TrackRow(int track)
{
    TrackRowCells cells;
    cells.Number = " " + std::to_string(track);
    if (track < 1 || track > data::TrackCount) return cells;
    const data::TTrackSlot& s = data::TrackTable[track];
    if (s.PointCount <= 0) {
        cells.Description = "- - - -";
        return cells;
    }
    cells.Description = s.TrackName;
    cells.Points = std::to_string(s.PointCount);
    cells.Distance = core::TrimBlanks(core::FormatFixed(s.TrackLengthCache, 11, 2));
    return cells;
}

bool TrackNameBefore(const std::string& a, const std::string& b)
{
    const bool blankA = core::IsBlank(a), blankB = core::IsBlank(b);
    if (blankA != blankB) return blankB;
    return a < b;  // char_traits compares as unsigned bytes: character codes
}

void SortTracksByName()
{
    // A selection sort over the slot order: at most 74 exchanges of whole slots, each of
    // which moves only list heads, so the order costs nothing next to recomputing lengths.
    for (int i = 1; i < data::TrackCount; ++i) {
        int best = i;
        for (int j = i + 1; j <= data::TrackCount; ++j)
            if (TrackNameBefore(data::TrackTable[j].TrackName, data::TrackTable[best].TrackName)) best = j;
        if (best != i) data::SwapTracks(i, best);
    }
    data::RecomputeTrackLengths();
}

}  // namespace windows
