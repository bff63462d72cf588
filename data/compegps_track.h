// CompeGPS track files (".trk"): a datum line, a "P" name line and "T" lines of UTM zone,
// easting, northing, date, time, segment mark and altitude. Read only.
#pragma once

#include "data/position_check.h"
#include "data/track_load.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace data {

struct CompeGpsParse {
    std::string Name;                      // "P" line, cut to the track name length
    std::vector<ParsedTrackPoint> Points;  // file datum
    int BadLines = 0;                      // "T" lines whose second word is no UTM zone
    OffEarthLines OffEarth;                // "T" lines whose grid position is off the earth
};

// The datum as line 1 names it (from its second character, trimmed).
std::string CompeGpsDatumText(std::string_view bytes);
// The table datum that line 1 suggests: "WGS 84" unless it holds "1979" or "50", "84"
// winning over both.
std::string CompeGpsPreselectedDatum(const std::string& datumText);

// The track with positions converted from UTM on `fileDatum`.
CompeGpsParse ParseCompeGpsTrack(std::string_view bytes, int fileDatum, double now);

// The question for the file's datum, installed by the window side: the caption, what line 1
// says and the preselected table datum, which the answer replaces; false when cancelled.
using CompeGpsDatumQuestion =
    std::function<bool(const std::string& caption, const std::string& fileDatumText, std::string& datum)>;
void SetCompeGpsDatumQuestion(CompeGpsDatumQuestion question);

// The menu command: file dialog, datum choice, then the slot (1..75) is replaced. A
// cancelled dialog or an unreadable file leaves the slot as it was.
bool ReadCompeGpsTrackFile(int slot);

}  // namespace data
