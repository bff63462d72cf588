// IGC flight logs (".igc"): the date headers and "B" fixes read into a track slot, and a
// track slot written as an A record, a date header and one fix per point. Positions are
// WGS 84, fix times UTC.
#pragma once

#include "data/position_check.h"
#include "data/track_load.h"

#include <string>
#include <string_view>
#include <vector>

namespace data {

struct TTrackPointRec;

struct IgcParse {
    std::vector<ParsedTrackPoint> Points;  // WGS 84; only the first starts a segment
    int BadFixes = 0;                      // "B" lines whose time or position is unreadable
    OffEarthLines OffEarth;                // "B" lines whose position is off the earth
};

// Reads every date header ("HxDTEddmmyy" or "HxDTEDATE:ddmmyy,nn") and fix. A fix takes
// the last header's date, moved a day on for each midnight the flight passed: its day is
// the one within 12 hours of the last fix with a readable time (a time out of range reads
// as midnight of the current day and moves no day). The altitude is the pressure altitude, or the GNSS altitude (columns 31-35)
// when that is 00000; a fix without either has none.
IgcParse ParseIgcFile(std::string_view bytes);

// One "B" record of 35 characters: 47.123456 -> "4707407N", -0.25 -> "00015000W"; an
// altitude of -777 feet gives "00000" and a negative one "-" and four digits.
std::string FormatIgcFix(double date, double lat, double lon, double altitudeFeet);

// The whole file of a point list whose positions are in datum `fromDatum`: "AXXX" and the
// program's name, "HPDTE" with the first point's date (none without points), the fixes.
std::string FormatIgcFile(const TTrackPointRec* head, int fromDatum);

// The menu commands (slot 1..75): dialogs, [IGC Track] "Path", messages naming the file.
// A cancelled dialog or unreadable file leaves the slot as it was.
bool ReadIgcTrackFile(int slot);
bool WriteIgcTrackFile(int slot);

}  // namespace data
