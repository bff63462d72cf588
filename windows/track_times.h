// Dates and times given to a track's points and typed in the date dialogs.
#pragma once

namespace windows {

// Every point n (from 1) of the track gets start + n x step, start being a shown (local)
// time turned into the stored one; false for an empty track (nothing changes).
bool GiveTrackTimes(int track, double shownStart, double stepSeconds);

// The date-time as the pickers give it back: whole seconds, the fraction dropped.
double WholeSeconds(double dateTime);

}  // namespace windows
