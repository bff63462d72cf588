// Simulated positions and their RMC sentences.
#include "navigation/nmea_simulator.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "geodesy/distance_bearing.h"
#include "geodesy/magnetic_variation.h"
#include "data/map_calibration.h"
#include "data/track_dates.h"
#include "gps/nmea_input.h"
#include "navigation/moving_map.h"
#include "platform/clock.h"
#include "platform/state_reset.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace navigation {

namespace {

// Keeps a simulated position, speed and course in one shared state and turns them into RMC
// sentences for the NMEA input. SimulatorTick drives the work: SimulatorStep first moves the
// stored position, then builds the sentence from it, so a sentence reports where its step ended.
// The step gets its speed factor, variation lookup and time as parameters, which the tick fills
// from the settings and the clock.
constexpr double kPi = std::numbers::pi;

std::string WithPoint(std::string text)
{
    for (char& c : text)
        if (c == ',') c = '.';
    return text;
}

// ddmm.mmm (degrees without leading zeros). Minutes that round to 60.000 carry into
// the degrees.
std::string SentenceAngle(double value)
{
    // Works on the size of the angle alone; the caller adds the hemisphere letter from the sign.
    // 7.0875 gives 7 degrees and 5.25 minutes and ends as "705.250".
    double degrees = std::trunc(std::fabs(value));
    double minutes = (std::fabs(value) - degrees) * 60.0;
    // 12.9999999 leaves 59.999994 minutes, which three decimals would print as 60.000; the carry
    // gives "1300.000" instead.
    if (std::round(minutes * 1000.0) >= 60000.0) {
        degrees += 1.0;
        minutes = 0.0;
    }
    std::string m = WithPoint(core::FormatFixed(minutes, 6, 3));
    m = core::TrimBlanks(m);
    // The substr calls below count on two minute digits, so "5.250" has to become "05.250" first.
    if (m.size() == 5) m = "0" + m;
    char whole[16];
    std::snprintf(whole, sizeof whole, "%.0f", degrees);
    return std::string(whole) + m.substr(0, 2) + "." + m.substr(3, 3);
}

std::string TwoDigits(int v)
{
    char text[4];
    // The remainder cuts a four-digit year to its last two digits, 2024 to 24, and keeps the text
    // within the buffer.
    std::snprintf(text, sizeof text, "%02d", v % 100);
    return text;
}

// hhmmss and ddmmyy of a UTC day number.
void SentenceTimeAndDate(double utc, std::string& time, std::string& date)
{
    const data::CalendarTime t = data::DecodeDayNumber(utc);
    time = TwoDigits(t.hour) + TwoDigits(t.minute) + TwoDigits(t.second);
    date = TwoDigits(t.day) + TwoDigits(t.month) + TwoDigits(t.year);
}

}  // namespace

TSimulatorState& SimulatorStateOf()
{
    static TSimulatorState state;
    return state;
}

void ResetSimulatorState() { SimulatorStateOf() = TSimulatorState{}; }
const platform::StateReset nmeaSimulatorReset{"navigation/nmea_simulator", ResetSimulatorState};

std::string SimSentenceChecksum(const std::string& text)
{
    unsigned x = 0;
    // The caller passes the text between "$" and "*" without either sign. "AB" gives 41 xor 42
    // hexadecimal, so "03".
    for (unsigned char c : text) x ^= c;
    char sum[3];
    std::snprintf(sum, sizeof sum, "%02X", x & 0xFF);
    return sum;
}

double SimKnotsFactor(const std::string& speedUnit)
{
    if (core::IsUnit(speedUnit, "KPH")) return 0.5399568035;
    if (core::IsUnit(speedUnit, "MPH")) return 0.8689762419;
    return 1.0;
}

void StepSimCourse(TSimulatorState& sim, double delta)
{
    sim.SimCourse += delta;
    // A full turn is added or taken off once, so delta must stay below 360. 355 + 10 gives 5 and 5
    // - 10 gives 355, while exactly 360 stays 360.
    if (sim.SimCourse < 0) sim.SimCourse += 360.0;
    if (sim.SimCourse > 360) sim.SimCourse -= 360.0;
}

void StepSimSpeed(TSimulatorState& sim, double delta)
{
    sim.SimSpeed += delta;
    if (sim.SimSpeed < 0) sim.SimSpeed = 0;
}

std::string SimulatorStep(TSimulatorState& sim, double knotsFactor,
                          const std::function<double(double lat, double lon)>& variationAt, double utcNow)
{
    const double vk = knotsFactor * sim.SimSpeed;
    // One nautical mile counts as one minute of arc, pi / 10800 radians, so 36 knots move the
    // position by 0.01 minute a step.
    const double d = vk / 3600.0 * kPi / 10800.0;
    const double lat1 = sim.SimLat * kPi / 180.0;
    // The formula counts west longitudes as positive, hence the sign change here and again when
    // SimLon is stored.
    const double lon1 = -sim.SimLon * kPi / 180.0;
    const double tc = sim.SimCourse * kPi / 180.0;
    const double lat2 = std::asin(std::sin(lat1) * std::cos(d) + std::cos(lat1) * std::sin(d) * std::cos(tc));
    const double dlon =
        std::atan2(std::sin(tc) * std::sin(d) * std::cos(lat1), std::cos(d) - std::sin(lat1) * std::sin(lat2));
    const double lon2 = geodesy::FloatMod(lon1 - dlon + kPi, 2 * kPi) - kPi;
    sim.SimLat = lat2 * 180.0 / kPi;
    sim.SimLon = -lon2 * 180.0 / kPi;
    const double variation = variationAt(sim.SimLat, sim.SimLon);

    // An unknown variation still leaves its two fields in place, both empty; a variation of -2.3
    // gives "2.3,W".
    std::string variationFields = ",";
    if (variation != geodesy::kNoMagneticVariation) {
        variationFields = core::TrimBlanks(WithPoint(core::FormatFixed(std::fabs(variation), 5, 1))) + "," +
                          (variation >= 0 ? "E" : "W");
    }
    std::string time, date;
    SentenceTimeAndDate(utcNow, time, date);
    const std::string body = "GPRMC," + time + ",A," + SentenceAngle(sim.SimLat) + "," + (sim.SimLat >= 0 ? "N" : "S") +
                             "," + SentenceAngle(sim.SimLon) + "," + (sim.SimLon >= 0 ? "E" : "W") + "," +
                             core::TrimBlanks(WithPoint(core::FormatFixed(vk, 9, 4))) + "," +
                             core::TrimBlanks(WithPoint(core::FormatFixed(sim.SimCourse, 3, 1))) + "," + date + "," +
                             variationFields;
    return "$" + body + "*" + SimSentenceChecksum(body);
}

void SimulatorTick()
{
    // Returning before the step keeps the position where it is, so a later start of the moving map
    // resumes from there.
    if (!MovingMapStateOf().MovingMapOn) return;
    TSimulatorState& sim = SimulatorStateOf();
    const auto variationAt = [](double lat, double lon) {
        return geodesy::MagneticVariationAt(lat, lon, data::ManualMagneticVariation());
    };
    const std::string sentence =
        SimulatorStep(sim, SimKnotsFactor(core::TheSettings().SpeedUnit), variationAt, platform::GetClock().UtcNow());
    MapPaneHostOf().SetStatusText(1, "<" + core::ResourceString("Simulator") + ">");
    gps::ProcessNmeaLine(sentence);
}

}  // namespace navigation
