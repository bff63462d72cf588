// Waypoints as NMEA "$GPWPL" sentences for receivers that speak plain NMEA only:
// sending one sentence per waypoint, and a download that stores every waypoint
// sentence the receiver transmits while the download window is open.
#pragma once

#include <functional>
#include <string>

namespace gps {

// "ddmm.mmm,H,dddmm.mmm,H"; ",,," for 0,0 (the sentence then carries no position).
std::string FormatWplPosition(double lat, double lon);
// XOR of the characters as two upper-case hexadecimal digits.
std::string NmeaXorChecksum(const std::string& text);
// The whole sentence with CR LF; the name as it stands, with a blank for any character
// that would split the sentence.
std::string WplSentence(double lat, double lon, const std::string& name);

// The download window: shown modally while lines arrive; the engine reports each
// stored sentence to it. The Qt side installs it.
class WplDownloadView {
public:
    virtual ~WplDownloadView() = default;
    virtual void RunModal() = 0;
    virtual void ShowSentence(const std::string& text) = 0;
};
void InstallWplDownloadView(WplDownloadView* view);  // not owned; nullptr: none

void SendWplWaypoints(const std::string& source);
void GetWplWaypoints();
// A received line while the make is "nmea" and the moving map is off.
void StoreWplLine(const std::string& line);
void DecodeWplSentence(const std::string& kind, const std::string& line);
// The download's record of every line: "nmea_only.$$$" in the program folder.
std::string WplRecordPath();

}  // namespace gps
