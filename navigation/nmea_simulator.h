// The NMEA simulator: a simulated position moved once a second along a course at a speed,
// sent as a "$GPRMC" sentence through the NMEA input, exactly as a receiver would send it.
#pragma once

#include <functional>
#include <string>

namespace navigation {

struct TSimulatorState {
    bool WindowOpen = false;  // the simulator window exists: the moving map opens no port
    double SimLat = 0.0, SimLon = 0.0;  // degrees, "GPS NMEA Output Datum"
    double SimSpeed = 0.0;   // in the user's speed unit
    double SimCourse = 0.0;  // degrees true
    bool SimStartPick = false;  // the next left click on the map sets the position
};

TSimulatorState& SimulatorStateOf();
void ResetSimulatorState();

// Exclusive or of the characters, two capital hexadecimal digits.
std::string SimSentenceChecksum(const std::string& text);
// Knots per unit of "Map Speed": "KPH" 0.5399568035, "MPH" 0.8689762419, else 1.
double SimKnotsFactor(const std::string& speedUnit);

// Course buttons (-10, -1, +1, +10): below 0 wraps up by 360, above 360 down by 360.
void StepSimCourse(TSimulatorState& sim, double delta);
// Speed buttons (-20, -1, +1, +20): never below 0.
void StepSimSpeed(TSimulatorState& sim, double delta);

// Moves the position one second along the great circle of the course and gives the
// sentence for it. variationAt: the variation at the new position, degrees east positive,
// geodesy::kNoMagneticVariation when unknown; utcNow: days since 30 Dec 1899, written as
// the sentence's time and date.
std::string SimulatorStep(TSimulatorState& sim, double knotsFactor,
                          const std::function<double(double lat, double lon)>& variationAt, double utcNow);

// One tick of the simulator window: the step with the user's settings, status panel 1
// "<Simulator>", and the sentence to the NMEA input. Nothing while the moving map is off.
void SimulatorTick();

}  // namespace navigation
