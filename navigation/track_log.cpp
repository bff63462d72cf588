// Track log distance units and the log file.
#include "navigation/track_log.h"

#include "data/track_dates.h"
#include "data/track_file.h"

#include <cstdio>
#include <filesystem>

namespace navigation {

std::string TrackLogHeader(double localNow)
{
    std::string header = data::TrackFileHeader20;
    header += "\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n0,2,255,Track Log File - ";
    header += data::FormatTrackDate(localNow) + " " + data::FormatTrackTime(localNow);
    header += ",1\r\n0\r\n";
    return header;
}

TrackLogWrite AppendTrackLogLine(const std::string& fileName, const std::string& line, double localNow)
{
    std::error_code ec;
    const bool exists = std::filesystem::exists(fileName, ec);
    if (ec) return TrackLogWrite::Failed;
    // "a" never truncates; "wx" creates only a file that is still absent.
    std::FILE* file = std::fopen(fileName.c_str(), exists ? "ab" : "wxb");
    if (!file) return TrackLogWrite::Failed;
    std::string text = exists ? std::string() : TrackLogHeader(localNow);
    text += line;
    text += "\r\n";
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) return TrackLogWrite::Failed;
    return exists ? TrackLogWrite::Appended : TrackLogWrite::Created;
}

}  // namespace navigation
