// The autopilot sentences, their port and their log.
#include "navigation/autopilot.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/unknown_values.h"
#include "data/map_calibration.h"
#include "data/track_dates.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "geodesy/distance_bearing.h"
#include "geodesy/magnetic_variation.h"
#include "gps/gps_window_links.h"
#include "gps/nmea_input.h"
#include "gps/serial_link.h"
#include "navigation/moving_map.h"
#include "platform/clock.h"
#include "platform/state_reset.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace navigation {

namespace {

// Factor from km to nautical miles, and so from km/h to knots. 1852 m is one nautical mile, so 10
// km becomes 5.40.
constexpr double NauticalPerKm = 0.5399568034557235;

// A nautical number field: km or km/h to nautical, capped, fixed form with a point;
// empty when unknown.
std::string NauticalField(double value, double max, int precision, int digits)
{
    // The marker is tested before the conversion. Scaled by the factor it would no longer equal
    // core::Unknown and would be sent as a number.
    if (value == core::Unknown) return {};
    // The cap applies after conversion, so max is in nautical units: a cross-track distance of 20
    // km is 10.80 nautical miles and goes out as 9.99. Only the upper end is limited.
    return core::TrimBlanks(
        core::CommaToPoint(core::FormatFixed(std::min(value * NauticalPerKm, max), precision, digits)));
}

std::string AngleField(double value)
{
    if (core::IsMarkerEitherSign(value)) return {};
    return core::TrimBlanks(core::CommaToPoint(core::FormatFixed(value, 5, 1)));
}

const char* Status(bool on) { return on ? "A" : "V"; }

// The checksum covers the body alone, without the "$" before it and the "*" after it.
std::string Sentence(const std::string& body) { return "$" + body + "*" + NmeaChecksum(body); }

// degrees and thousandths of minutes, rounded together so that 59.9996' carries.
std::string NmeaCoordinate(double value, int degreeDigits, char positive, char negative)
{
    // Everything is split from one rounded integer, so degrees and minutes cannot disagree.
    // 12.99999999 gives 780000 thousandths, which prints as 13 degrees 00.000 and not as 12
    // degrees 60.000.
    const long long thousandths = std::llround(std::fabs(value) * 60000.0);
    char text[40];
    // The sign survives only as the hemisphere letter: -33.5 with two degree digits gives
    // "3330.000,S". Zero takes the positive letter.
    std::snprintf(text, sizeof text, "%0*lld%02lld.%03lld,%c", degreeDigits, thousandths / 60000,
                  thousandths % 60000 / 1000, thousandths % 1000, value >= 0 ? positive : negative);
    return text;
}

}  // namespace

TAutopilotState& AutopilotStateOf()
{
    static TAutopilotState state;
    return state;
}

// Puts the fields back to their defaults and closes no port; that is done by ReleaseAutopilotPort.
void ResetAutopilotState() { AutopilotStateOf() = {}; }
const platform::StateReset autopilotReset{"navigation/autopilot", ResetAutopilotState};

std::string NmeaChecksum(const std::string& text)
{
    // Starting from 0, an empty text gives "00"; "AB" gives 41 XOR 42 = "03". The buffer holds two
    // digits and the terminator.
    unsigned char sum = 0;
    for (const char c : text) sum ^= static_cast<unsigned char>(c);
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", sum);
    return hex;
}

std::string FormatNmeaPosition(double lat, double lon)
{
    // Both must be exactly zero, so a point on the equator or the prime meridian is still written.
    // The three commas keep the four fields, so later fields stay in place.
    if (lat == 0 && lon == 0) return ",,,";
    return NmeaCoordinate(lat, 2, 'N', 'S') + "," + NmeaCoordinate(lon, 3, 'E', 'W');
}

std::array<std::string, 4> BuildAutopilotSentences(const AutopilotInput& in, double utcDays, double legBearingMag,
                                                   double bearingToTargetMag)
{
    const std::string speed = NauticalField(in.SpeedKmh, 99999, 7, 2);
    const std::string range = NauticalField(in.DistanceKm, 999.9, 8, 2);
    const std::string xte = NauticalField(in.XteKm, 9.99, 8, 2);
    const std::string vmg = NauticalField(in.VmgKmh, 99999, 7, 2);
    const std::string course = AngleField(in.Course);
    const std::string btwTrue = AngleField(in.BearingToTarget);
    const std::string btwMag = AngleField(bearingToTargetMag);
    const std::string legMag = AngleField(legBearingMag);
    // An unknown variation still takes two fields, value and side, hence the lone comma. A known
    // -3.5 becomes "3.5,W".
    std::string variation = ",";
    if (in.MagVar != geodesy::kNoMagneticVariation)
        variation = AngleField(std::fabs(in.MagVar)) + (in.MagVar >= 0 ? ",E" : ",W");
    const data::CalendarTime t = data::DecodeDayNumber(utcDays);
    char date[16], time[16];
    std::snprintf(date, sizeof date, "%02d%02d%02d", t.day, t.month, t.year % 100);
    std::snprintf(time, sizeof time, "%02d%02d%02d", t.hour, t.minute, t.second);
    // The position is right of the leg: steer left.
    const std::string steer = in.SteerSide == core::ResourceString("Right")  ? "L"
                              : in.SteerSide == core::ResourceString("Left") ? "R"
                                                                            : "";
    // APB and RMB report valid data only with both a fix and a target; RMC below depends on the
    // fix alone.
    const bool navigating = in.ValidFix && in.HasTarget;
    const std::string position = FormatNmeaPosition(in.Lat, in.Lon);
    const std::string target = in.HasTarget ? FormatNmeaPosition(in.TargetLat, in.TargetLon) : ",,,";
    const std::string c = ",";
    // The order APB, RMB, RMC, BWC is also the index into ApSendSentence in
    // SendAutopilotSentences, so reordering here would shift the user's switches to other
    // sentences.
    return {
        Sentence("GPAPB," + std::string(Status(navigating)) + c + Status(navigating) + c + xte + c + steer + ",N," +
                 Status(in.Arrived) + c + Status(in.Passed) + c + legMag + ",M," + in.DestId + c + btwMag + ",M," +
                 btwMag + ",M"),
        Sentence("GPRMB," + std::string(Status(navigating)) + c + xte + c + steer + c + in.OriginId + c + in.DestId +
                 c + target + c + range + c + btwTrue + c + vmg + c + Status(in.Arrived || in.Passed)),
        Sentence("GPRMC," + std::string(time) + c + Status(in.ValidFix) + c + position + c + speed + c + course + c +
                 date + c + variation),
        Sentence("GPBWC," + std::string(time) + c + target + c + btwTrue + ",T," + btwMag + ",M," + range + ",N," +
                 in.DestId),
    };
}

bool OpenAutopilotOutput(bool simulator)
{
    TAutopilotState& s = AutopilotStateOf();
    s.SimulatorOutput = simulator;
    s.LastOutputTick = 0;
    // Settled before the early returns, because WriteAutopilotSentence and ReleaseAutopilotPort
    // choose their port by this flag and SimulatorOutput.
    s.SharesGpsPort = gps::AutopilotPortIsGpsPort();
    // Outside the simulator a shared device is written through the GPS link, so no second port is
    // opened.
    if (!simulator && s.SharesGpsPort) return true;
    // A port still open is kept as it is; the port settings are stored again only after a release.
    if (s.AutopilotPortOpen) return true;
    bool ok = false;
    try {
        gps::StoreAutopilotPortSettings(core::TheSettings().ApComPort, core::TheSettings().ApBaudRate,
                                        core::TheSettings().ApParity, 0);
        ok = gps::OpenAutopilotPort();
    } catch (const std::exception&) {
        // An exception while storing the settings or opening counts as a failed open, so the
        // caller just gets false.
        ok = false;
    }
    platform::GetClock().Sleep(200);
    s.AutopilotPortOpen = ok;
    return ok;
}

void ReleaseAutopilotPort()
{
    TAutopilotState& s = AutopilotStateOf();
    // The shared device belongs to the GPS link, and closing it here would cut off the receiver.
    // The test mirrors the one in WriteAutopilotSentence.
    if (s.SharesGpsPort && !s.SimulatorOutput) return;
    s.AutopilotPortOpen = false;
    gps::CloseAutopilotPort();
}

void WriteAutopilotSentence(const std::string& text)
{
    const TAutopilotState& s = AutopilotStateOf();
    if (!s.SimulatorOutput && s.SharesGpsPort)
        gps::WriteGpsPort(text);
    else
        gps::WriteAutopilotPort(text);
}

void SendAutopilotSentences(const AutopilotInput& given)
{
    TAutopilotState& s = AutopilotStateOf();
    platform::Clock& clock = platform::GetClock();
    const std::int64_t now = clock.TickCount();
    // The interval is in seconds and ticks are in milliseconds: with 2, a call 1500 ticks after
    // the last cycle returns. The absolute difference lets output resume if the counter jumps far
    // back.
    if (std::llabs(now - s.LastOutputTick) < static_cast<std::int64_t>(core::TheSettings().ApOutputInterval) * 1000)
        return;
    // Set before writing, so intervals run from start to start and a cycle that fails still uses
    // up its interval.
    s.LastOutputTick = now;

    // A working copy, since the datum conversions below overwrite the positions.
    AutopilotInput in = given;
    const double mapVariation = data::ManualMagneticVariation();
    const auto magnetic = [&](double bearing) {
        // Unknown passes through unchanged, so AngleField later leaves the field empty.
        if (bearing == core::Unknown) return core::Unknown;
        return geodesy::TrueToMagneticBearing(in.MagVar, bearing, in.TargetLat, in.TargetLon, mapVariation);
    };
    // Both magnetic bearings are taken before the conversions below, while the target is still in
    // the map datum.
    const double btwMag = magnetic(in.BearingToTarget);
    const double legMag = magnetic(in.LegBearing);
    // (0, 0) means no position and must stay exactly zero; a datum shift would move it off zero
    // and FormatNmeaPosition would print it as a real place.
    if (in.Lat != 0 || in.Lon != 0)
        geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, geodesy::Wgs84DatumIndex, in.Lat, in.Lon);
    if (in.HasTarget)
        geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, geodesy::Wgs84DatumIndex, in.TargetLat,
                              in.TargetLon);

    const std::array<std::string, 4> sentences = BuildAutopilotSentences(in, clock.UtcNow(), legMag, btwMag);
    // A local copy, so a log failure stops logging for the rest of this cycle only and the next
    // cycle tries again.
    bool logging = core::TheSettings().LogAutopilotOutput;
    std::vector<std::string> sent;
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        if (!core::TheSettings().ApSendSentence[i]) continue;
        // The line end goes to the port only; the log and the traffic window get the bare
        // sentence.
        WriteAutopilotSentence(sentences[i] + "\r\n");
        sent.push_back(sentences[i]);
        if (!logging) continue;
        try {
            core::AppendLineToProgramFile("apLog.txt", sentences[i], gps::IsChecksummedSentence);
        } catch (const std::exception&) {
            logging = false;  // the cycle is sent, only not recorded
        }
    }
    gps::ListSentNmeaSentences(sent);
}

}  // namespace navigation
