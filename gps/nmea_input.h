// NMEA input: received lines, the position exchange file and sentences from other
// programs decoded into the current fix (position, speed, course, variation, time,
// altitude or depth, fix quality), handed to the moving map and navigation displays
// as gps::Fix values on gps::ReceiverPositions(). Runs on the user-interface thread.
#pragma once

#include <string>
#include <string_view>

#include "core/globals.h"
#include "core/unknown_values.h"
#include "geodesy/magnetic_variation.h"
#include "gps/fix.h"

namespace gps {

// The decoders' state: the fix values and what the fix window, the status bar and the
// moving map read of them. One instance for the program; ResetState gives the start values.
struct FixState {
    // ---- the fix (receiver datum; south and west negative)
    double FixLatitude = 0.0, FixLongitude = 0.0;
    double FixSpeedKnots = 0.0;
    double FixCourse = NoCourse;
    double FixTime = 0.0;  // UTC, days since 30 Dec 1899
    bool RmcSeen = false, GgaSeen = false;
    double DecoderLastCourse = 0.0;  // held for Magellan receivers at standstill

    // ---- fix-window values
    std::string FixQualityText = "----";
    int FixSatellites = 0;
    double FixHdop = 0.0;
    int DgpsAge = 0;
    std::string DgpsStation = "----";  // 20 characters at most

    // ---- the moving map's fix fields that the decoders write
    double Lat = 0.0, Lon = 0.0;  // the position in the working datum
    double LastCourse = 0.0;
    double MagVar = geodesy::kNoMagneticVariation;  // east positive
    float AltitudeFt = core::NoAltitude;            // feet, or the depth in feet once depth data is in use
    std::string FixTimeText;                        // hhmmss of the sentence being decoded
    bool DepthSeen = false;

    // ---- status bar lamps (panel 1 while the moving map runs)
    core::TColor DataLampColour = core::clBlack, FixLampColour = core::clBlack;

    // The busy mark shared by the position decoders (NMEA and Garmin PVT).
    bool PositionDecodeBusy = false;
};

FixState& FixStateOf();
// Every field back to its start value.
void ResetState();

// A new moving-map run: RMC and GGA not seen yet.
void ResetNmeaInput();

void ProcessNmeaLine(const std::string& line);
// Polled by the exchange-file timer: "mmfile.dat" while "mmfile.flg" exists.
void ReadPositionExchangeFile();
void ProcessExternalNmeaSentence(const std::string& sentence);
// kind: "rmc", "gga", "gga1", "gll", "vtg", "dbt", "dpt".
void DecodeNmeaSentence(const std::string& kind, const std::string& line);
// With "Check NMEA Check Sum" on: a checksum that is present must match (hex digits of
// either case); RMC and GGA must carry one, the others may leave it out. Always true with
// the setting off.
bool NmeaChecksumOk(std::string_view line);
// A sentence (from the line's last "$" or "!") that ends in its checksum, and the checksum
// holds: it cannot have been cut short. The logs of sentences tell a whole last line by it.
bool IsChecksummedSentence(std::string_view line);
// The depth read-out: one decimal and the unit ("12.3ft", "3.7m" with the altitude unit
// in metres), "???" when unknown. Both the depth sentences and the navigation displays
// write it into the same box.
std::string DepthReadoutText(double depthFt);
// UTC date of the computer clock plus the sentence's hhmmss (blank: UTC now).
double NmeaTimeToDateTime(const std::string& hhmmss);
void ConvertFixToMapDatum(double lat, double lon);
// A Garmin PVT fix (speed km/h, true course, altitude feet).
void ProcessPvtFix(double lat, double lon, double speedKmh, double course, double altitudeFt);
}  // namespace gps
