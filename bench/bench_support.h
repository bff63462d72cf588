// What the benchmarks share: an entry point under which a call of a seam that nothing
// filled stops the run with the seam's name (as it stops the test of the real start-up),
// and the joins of the seams on the paths the benchmarks measure. Each join is the
// program's own installer where one runs without windows; otherwise a stand-in does what
// the program does there, and says why it stands in.
#pragma once

#include "platform/hook.h"

#include <utility>

namespace navigation {
class MapPaneHost;
class MovingMapHost;
}  // namespace navigation

namespace bench {

// Whether the seam of this name stays empty in this run: TROVIM_BENCH_EMPTY_SEAM names it,
// to show that a benchmark reaching it stops (bench/run checks that once).
bool LeftEmpty(const char* seamName);

// Fills a seam with the benchmark's stand-in, unless the run leaves it empty.
template <class Signature, class Fill>
void Join(platform::Hook<Signature>& seam, Fill&& fill)
{
    if (LeftEmpty(seam.Name()))
        seam = nullptr;
    else
        seam = std::forward<Fill>(fill);
}

// Empties a seam that the program's own join filled, when the run leaves it empty.
template <class Signature>
void EmptyIfLeftEmpty(platform::Hook<Signature>& seam)
{
    if (LeftEmpty(seam.Name())) seam = nullptr;
}

// The track store's seams to Track Control, the map creation window and the on-map track
// point controls, as the program's start-up fills them, with no window built.
void JoinTrackStore();

// The moving map and navigation on the benchmark's hosts, joined as the program's receiver
// link joins them, and taken apart again.
void JoinMovingMap(navigation::MovingMapHost& host, navigation::MapPaneHost& pane);
void LeaveMovingMap();

}  // namespace bench
