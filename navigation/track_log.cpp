// Track log headers and the appends to a log file.
#include "navigation/track_log.h"

#include "core/log_append.h"
#include "core/string_helpers.h"
#include "data/track_dates.h"
#include "data/track_file.h"

namespace navigation {

namespace {
// Must equal the number of lines TrackLogHeader builds: the version line, datum, altitude unit,
// reserved line, track line and final 0 make six.
constexpr int kHeaderLines = 6;
}  // namespace

std::string TrackLogHeader(const std::string& trackName)
{
    std::string header = data::TrackFileHeader20;
    // The name is reduced to one line, since a break inside it would add a seventh header line.
    header += "\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n0,2,255," + core::OneLineText(trackName) + ",1\r\n0\r\n";
    return header;
}

std::string TrackLogName(double localNow)
{
    return "Track Log File - " + data::FormatTrackDate(localNow) + " " + data::FormatTrackTime(localNow);
}

bool AppendTrackLogLine(const std::string& fileName, const std::string& trackName, const std::string& line)
{
    // The line end is added here, so line comes without one.
    return core::AppendToLog(fileName, line + "\r\n", data::IsWholeTrackPointLine, TrackLogHeader(trackName),
                             kHeaderLines);
}

}  // namespace navigation
