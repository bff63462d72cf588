// NMEA 0183 output to an autopilot or chart plotter on a second serial port (or on the
// GPS port when both are the same): APB, RMB, RMC and BWC every "Output Interval"
// seconds from the navigation values of each fix, echoed to the NMEA traffic window and
// optionally appended to "apLog.txt".
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace navigation {

struct TAutopilotState {
    bool AutopilotPortOpen = false;  // the program opened a separate port
    bool SimulatorOutput = false;    // opened while the simulator runs: always the autopilot port
    bool SharesGpsPort = false;      // the autopilot's port opens the GPS receiver's device
    std::int64_t LastOutputTick = 0;
};
TAutopilotState& AutopilotStateOf();
void ResetAutopilotState();

// One cycle's values: distances in km, speeds in km/h, bearings true in degrees; -777
// (777 for the variation and the courses) where unknown. Positions in the map datum,
// (0, 0) = none.
struct AutopilotInput {
    bool ValidFix = false;
    bool HasTarget = false;
    std::string SteerSide;  // "Left", "Right" or empty (position side of the leg)
    bool Arrived = false, Passed = false;
    double VmgKmh = -777, LegBearing = -777, BearingToTarget = -777, DistanceKm = -777;
    double TargetLat = 0, TargetLon = 0;
    std::string DestId, OriginId;
    double XteKm = -777;
    double MagVar = 777, MagCourse = 777, Course = 777, SpeedKmh = 0;
    double Lat = 0, Lon = 0;
};

// Two upper-case hexadecimal digits of the XOR of every character.
std::string NmeaChecksum(const std::string& text);
// The four position fields "ddmm.mmm,N,dddmm.mmm,E"; ",,," for (0, 0).
std::string FormatNmeaPosition(double lat, double lon);
// APB, RMB, RMC and BWC (without CR LF) for WGS 84 positions in `in`, with the UTC time
// and date of `utcDays` (days since 30 Dec 1899) and the magnetic bearings given.
std::array<std::string, 4> BuildAutopilotSentences(const AutopilotInput& in, double utcDays, double legBearingMag,
                                                   double bearingToTargetMag);

// Opens the output at the start of a run; true when it can be written.
bool OpenAutopilotOutput(bool simulator);
void ReleaseAutopilotPort();
void WriteAutopilotSentence(const std::string& text);
// One output cycle, unless the last one is less than "Output Interval" seconds ago.
void SendAutopilotSentences(const AutopilotInput& in);

}  // namespace navigation
