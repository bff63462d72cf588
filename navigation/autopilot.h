// NMEA 0183 output to an autopilot or chart plotter on a second serial port (or on the
// GPS port when both are the same): APB, RMB, RMC and BWC every "Output Interval"
// seconds from the navigation values of each fix, echoed to the NMEA traffic window and
// optionally appended to "apLog.txt".
#pragma once

#include "core/unknown_values.h"
#include "geodesy/magnetic_variation.h"
#include "gps/fix.h"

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

// One cycle's values: distances in km, speeds in km/h, bearings true in degrees;
// core::Unknown (geodesy::kNoMagneticVariation for the variation, gps::NoCourse for the
// courses) where unknown. Positions in the map datum, (0, 0) = none.
struct AutopilotInput {
    bool ValidFix = false;
    bool HasTarget = false;
    std::string SteerSide;  // "Left", "Right" or empty (position side of the leg)
    bool Arrived = false, Passed = false;
    double VmgKmh = core::Unknown, LegBearing = core::Unknown, BearingToTarget = core::Unknown,
           DistanceKm = core::Unknown;
    double TargetLat = 0, TargetLon = 0;
    std::string DestId, OriginId;
    double XteKm = core::Unknown;
    double MagVar = geodesy::kNoMagneticVariation, MagCourse = gps::NoCourse, Course = gps::NoCourse, SpeedKmh = 0;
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
