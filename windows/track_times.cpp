// Dates and times given to a track's points.
#include "windows/track_times.h"

#include "core/globals.h"
#include "core/units.h"
#include "data/object_stores.h"
#include "data/track_store.h"

#include <cmath>
#include <string>

namespace windows {

bool GiveTrackTimes(int track, double shownStart, double stepSeconds)
{
    if (track < 1 || track > data::TrackCount || !data::TrackTable[track].Head) return false;
    const double step = stepSeconds / 86400.0;
    double date = core::LocalTimeToUtc(shownStart);
    int n = 0;
    for (data::TTrackPointRec* p = data::TrackTable[track].Head; p; p = p->Next) {
        date += step;
        p->Date = date;
        if (++n % 100 == 0)
            data::StoreStatus().SetStatusText(0, core::ResourceString("Track Point %1 Processed", {std::to_string(n)}));
    }
    data::TrackTable[track].TrackLengthCache = data::TrackLength(track);
    data::TrackHooks().UpdateTrackRow(track);
    return true;
}

double WholeSeconds(double dateTime)
{
    const double day = std::floor(dateTime);
    // Half a millisecond up first, so that a time stored a hair below a whole second keeps it.
    return day + std::floor((dateTime - day) * 86400.0 + 5e-4) / 86400.0;
}

}  // namespace windows
