// The calibration points as the calibration panel shows them: a window-free model of the
// panel's fields, its reset, fill from the loaded map and copy back into the map's
// calibration, the minutes display by position format, and the exact three-point affine
// solve used by the calibration engine.
#pragma once

#include "core/keyword_translation.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace data {

inline constexpr int CalPanelPointCount = 9;  // points 1..9 are on the panel

// A minutes edit with the caption its label shows.
struct CalPanelMinutes {
    std::string Text;
    std::string Label;
};

// One row of the panel: the edits "x"+n, "y"+n, "include"+n ... as texts.
struct CalPanelPoint {
    std::string x, y;
    bool include = true;
    std::string latdeg;
    CalPanelMinutes latmin;
    std::string latns;
    std::string longdeg;
    CalPanelMinutes longmin;
    std::string longew;
    std::string zone, easting, northing, utmns;
};

// An angle of a projection set-up window: degrees, minutes and hemisphere edits.
struct CalPanelAngle {
    std::string Degrees, Minutes, Hemisphere;
};

// The projection set-up windows' fields, one set shared by every projection; each
// projection reads only its own (see ApplyCalPanel).
struct CalPanelProjection {
    CalPanelAngle OriginLat, CentralMeridian, StdParallel1, StdParallel2;
    std::string ScaleFactor, FalseEasting, FalseNorthing, Height;
    std::string Satellite, Path;
};

// The calibration panel (xMapName, xMapDatumCombo, xcbMapProjection, xMagVar..., bShift).
struct CalPanelModel {
    std::string MapName;
    std::string Datum;
    std::string Projection;
    std::string MagVarDeg, MagVarMin, MagVarEW;
    bool ShiftEnabled = false;  // bShift: only for the automatic shift datum
    std::array<CalPanelPoint, CalPanelPointCount + 1> Points;  // 1..9; 0 unused
    CalPanelProjection Params;
};

// Which parameters a projection's set-up window holds, by projection key ("Trans",
// "Lambe" ...); none for a projection without one.
struct CalPanelParamSet {
    bool originLat = false, centralMeridian = false, scaleFactor = false, falseEasting = false,
         falseNorthing = false, stdParallels = false, height = false, satellitePath = false;
};
std::optional<CalPanelParamSet> CalPanelParamsOfKey(const std::string& key);

// The panel's controls by name, compared without regard to case: "x"+n, "y"+n, "latdeg"+n,
// "latmin"+n, "latns"+n, "longdeg"+n, "longmin"+n, "longew"+n, "zone"+n, "easting"+n,
// "northing"+n, "utmns"+n and the check box "include"+n for n = 1..9; xMapName,
// xMapDatumCombo, xcbMapProjection, xMagVarDeg, xMagVarMin, xMagVarEW. A name that is no
// control of the panel reads as empty (unchecked) and sets nothing.
std::string GetCalPanelText(const CalPanelModel& panel, const std::string& name);
void SetCalPanelText(CalPanelModel& panel, const std::string& name, const std::string& text);
bool IsCalPanelBoxChecked(const CalPanelModel& panel, const std::string& name);
void SetCalPanelCheckBox(CalPanelModel& panel, const std::string& name, bool checked);
// Shows minutes text t in the minutes edit of that name ("latmin"+n or "longmin"+n) in the
// selected position format, with that format's label.
void SetCalPanelMinutes(CalPanelModel& panel, const std::string& name, const std::string& t);

// Minutes text t as the panel shows it in the format "d", "dm" or "dms" (LatLonFormat),
// with the label caption of that format. A blank t is shown as it is.
CalPanelMinutes FormatCalPanelMinutes(const std::string& t, const std::string& latLonFormat);

// Empty panel: datum "WGS 84", projection "Latitude/Longitude", points included with the
// region's hemisphere letters.
void ResetCalPanel(CalPanelModel& panel);
// The panel from the loaded map's calibration (points 1..9).
void LoadCalPanelFromMap(CalPanelModel& panel);
// The set-up windows' fields of the loaded map's projection parameters, blank where unset.
CalPanelProjection CalPanelProjectionOfMap();
// A set-up window's angle in degrees, a latitude or a longitude by axis, and its number;
// core::ParamUnset when blank. A text that is no number throws its conversion error.
double CalPanelAngleValue(core::Axis axis, const CalPanelAngle& angle);
double CalPanelNumberValue(const std::string& text);
// Copies the panel into the loaded map's calibration. Every value is converted first;
// when one cannot be (a satellite or path number or an angle that is no number) nothing
// is changed, the conversion error's text is put into error and the result is false.
bool ApplyCalPanel(const CalPanelModel& panel, std::string& error);

// What the projection's set-up fields lack for a save, in the order the save reports it
// ("Latitude 1 must be entered", "Kfactor cannot be zero" ...); empty when complete or
// when the projection has no set-up window. A value that is no number gives its
// conversion error.
std::vector<std::string> CalPanelSetupErrors(const CalPanelModel& panel);

// Determinant of the 3 x 3 matrix with rows (a0 a1 a2), (b0 b1 b2), (c0 c1 c2).
long double Det3(const std::array<std::array<long double, 3>, 3>& m);

// Exact affine transforms through three points, both ways, by Cramer's rule in extended
// precision: inverse (pixel -> projected) E = b0 x + b1 y + b2, N = b3 x + b4 y + b5, and
// forward x = a0 E + a1 N + a2, y = a3 E + a4 N + a5. Reproduces the three points to
// rounding. False, outputs untouched, when the pixels or the projected positions lie on
// one line (no unique transform).
bool SolveThreePointAffine(const std::array<int, 3>& x, const std::array<int, 3>& y,
                           const std::array<double, 3>& u, const std::array<double, 3>& v,
                           std::array<double, 6>& forward, std::array<double, 6>& inverse);

}  // namespace data
