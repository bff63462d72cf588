// Where assembled received lines go: the main window installs a sink (the Qt side posts
// each line by value to the user-interface thread). Lines may hold 0 bytes (Garmin
// frames); their length is the string's size.
#pragma once

#include <string>

namespace gps {

class ReceivedLineSink {
public:
    virtual ~ReceivedLineSink() = default;
    // Called on the receive thread (driver 1) or the user-interface thread (driver 2).
    virtual void LineReceived(std::string line) = 0;
};

// Not owned; nullptr removes the sink (lines are then dropped).
void InstallReceivedLineSink(ReceivedLineSink* sink);

// Logs the line to "nmea.log" when logging is on, drops an empty line, and hands the
// line to the installed sink. Answers whether a sink took it. Any thread.
bool PostReceivedLine(std::string line);

}  // namespace gps
