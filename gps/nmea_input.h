// NMEA input: received lines, the position exchange file and sentences from other
// programs decoded into the current fix (position, speed, course, variation, time,
// altitude or depth, fix quality), handed to the moving map and navigation displays
// through the NMEA input host. Runs on the user-interface thread.
#pragma once

#include <string>

#include "core/globals.h"

namespace gps {

// ---- the fix (receiver datum; south and west negative; 777 = unknown)
extern double FixLatitude, FixLongitude;
extern double FixSpeedKnots;
extern double FixCourse;
extern double FixTime;  // UTC, days since 30 Dec 1899
extern bool RmcSeen, GgaSeen;
extern double DecoderLastCourse;  // held for Magellan receivers at standstill

// ---- fix-window values
extern std::string FixQualityText;
extern int FixSatellites;
extern double FixHdop;
extern int DgpsAge;
extern std::string DgpsStation;  // 20 characters at most

// ---- the moving map's fix fields that the decoders write
extern double Lat, Lon;       // the position in the working datum
extern double LastCourse;
extern double MagVar;         // east positive; 777 = unknown
extern float AltitudeFt;      // feet, or the depth in feet once depth data is in use; -777 = none
extern std::string FixTimeText;  // hhmmss of the sentence being decoded
extern bool DepthSeen;

// ---- status bar lamps (panel 1 while the moving map runs)
extern app::TColor DataLampColour, FixLampColour;

// The busy mark shared by the position decoders (NMEA and Garmin PVT).
extern bool PositionDecodeBusy;

// A new moving-map run: RMC and GGA not seen yet.
void ResetNmeaInput();

void ProcessNmeaLine(const std::string& line);
// Polled by the exchange-file timer: "mmfile.dat" while "mmfile.flg" exists.
void ReadPositionExchangeFile();
void ProcessExternalNmeaSentence(const std::string& sentence);
// kind: "rmc", "gga", "gga1", "gll", "vtg", "dbt", "dpt".
void DecodeNmeaSentence(const std::string& kind, const std::string& line);
// With "Check NMEA Check Sum" on: a checksum that is present must match (hex digits of
// either case); RMC and GGA must carry one. Always true with the setting off.
bool NmeaChecksumOk(const std::string& line);
// UTC date of the computer clock plus the sentence's hhmmss (blank: UTC now).
double NmeaTimeToDateTime(const std::string& hhmmss);
// ddmm.mmmm / dddmm.mmmm and the hemisphere letter to degrees.
double NmeaPositionToDegrees(const std::string& text, const std::string& hemisphere);
void ConvertFixToMapDatum(double lat, double lon);
// A Garmin PVT fix (speed km/h, true course, altitude feet).
void ProcessPvtFix(double lat, double lon, double speedKmh, double course, double altitudeFt);
// UTC now from the clock, the offset taken at the moment of the call.
double UtcNow();

}  // namespace gps
