// The engine side of the GPS windows: the NMEA traffic list with its input/output flags,
// the GPS fix read-outs, and the abort requests of the stop-transfer button. The windows
// install their views while they exist; the receiver code calls through these.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace gps {

// ---- NMEA traffic window
class NmeaTrafficView {
public:
    virtual ~NmeaTrafficView() = default;
    virtual int LineCount() = 0;
    virtual void ClearLines() = 0;
    virtual void AddLine(const std::string& text) = 0;
};
void InstallNmeaTrafficView(NmeaTrafficView* view);  // nullptr: no window
extern bool NmeaWindowShowsInput;
extern bool NmeaWindowShowsOutput;
extern bool RmcInputOnly;  // "$GPRMC Input Only"
// A received line as the decoder lists it (input on, the "$GPRMC Input Only" rule; the
// list cleared first when it holds more than 100 lines).
void ListReceivedNmeaLine(const std::string& line);
// The sentences of one autopilot output cycle as the window lists them (output on): each
// after "Out - ", then "----------"; the list cleared first when it holds more than 200 lines.
void ListSentNmeaSentences(const std::vector<std::string>& sentences);

// ---- GPS fix window
class FixStatusView {
public:
    virtual ~FixStatusView() = default;
    virtual void ShowFixStatus(const std::string& quality, int satellites, const std::string& station, int dgpsAge,
                               double hdop) = 0;
    // The fix after each position or course sentence (receiver datum; course NoCourse
    // when unknown).
    virtual void ShowFixPosition(double lat, double lon, double speedKnots, double course) = 0;
};
void InstallFixStatusView(FixStatusView* view);  // nullptr: the window is closed
FixStatusView* CurrentFixStatusView();

// ---- stop-transfer button: the abort request of the make's row of the driver table.
// Requests the abort of the make's transfer; a make without one ("nmea") does nothing.
void RequestTransferAbortOfMake(const std::string& make);

}  // namespace gps
