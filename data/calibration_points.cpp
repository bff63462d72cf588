// Calibration panel model: reset, fill from and copy back into the loaded map's
// calibration, and the exact three-point affine solve.
#include "data/calibration_points.h"
#include "core/unknown_values.h"

#include <cmath>
#include <optional>
#include <type_traits>
#include <vector>

#include "core/globals.h"
#include "core/keyword_translation.h"
#include "core/string_helpers.h"
#include "geodesy/position_text.h"
#include "geodesy/datums.h"
#include "geodesy/grid_dispatch.h"
#include "data/map_calibration.h"

namespace data {
namespace {

// Moves the calibration data between the panel model and the loaded map. LoadCalPanelFromMap fills
// the model with display texts, and ApplyCalPanel turns them back into values, writing to the map
// only after every conversion has worked. CalPanelParamsOfKey decides which projection parameters
// count, both for applying and for the checks in CalPanelSetupErrors. Windows reach single fields
// by control name through FindControl. A parameter that is not entered is a blank text in the
// model and an unset marker in the map, so zero remains a real value. The affine solve at the end
// stands apart and serves the three-point fit of the calibration engine.
std::string Cut(const std::string& text, std::size_t n) { return core::Truncated(text, n); }

// A typed minutes text as a point keeps it: plain decimal minutes, refused when too long.
std::string PointMinutesText(const std::string& typed)
{
    const std::string text = geodesy::NormalizeMinutesText(typed);
    // Other point fields are cut to length, but a shortened number could still be read and mean
    // something else. The exception ends up as the error text of ApplyCalPanel.
    if (!FitsCalPointText(text)) throw core::ConversionError(text, core::ConversionError::Kind::FloatingPoint);
    return text;
}

std::int32_t IntegerOf(const std::string& text)
{
    // Blank becomes the unset marker that CalPanelProjectionOfMap shows as blank again, so an
    // untouched field survives the round trip.
    return core::IsBlank(text) ? geodesy::ProjIntParamUnset : core::StrToInt(core::TrimBlanks(text));
}

// A stored angle as the set-up windows show it: in the lat/lon format their minutes
// caption names.
CalPanelAngle AngleEdits(double value, bool latitude)
{
    // The marker is stored as it is and never computed, so an exact comparison of doubles works
    // here.
    if (value == core::ParamUnset) return {};
    geodesy::TLatLonEdits edits;
    geodesy::ShowLatLonInEdits(latitude ? "lat" : "lon", edits, value);
    return {edits.Degrees, edits.Minutes, edits.Hemisphere};
}

// A stored number as the set-up windows show it: fixed, with the field's decimals.
std::string NumberEdit(double value, int decimals)
{
    // ApplyCalPanel reads this text back, so decimals beyond those shown are lost: with 2
    // decimals, 500000.126 returns as 500000.13.
    return value == core::ParamUnset ? std::string() : core::TrimBlanks(core::FormatFixed(value, 16, decimals));
}

}  // namespace

// Lists the parameters a projection key reads; no value means that it has none to set up, as for
// "(UTM)". "Alber", for example, needs both standard parallels, the central meridian and the
// origin latitude. A key added here is picked up by ApplyCalPanel and CalPanelSetupErrors alike.
std::optional<CalPanelParamSet> CalPanelParamsOfKey(const std::string& key)
{
    CalPanelParamSet p;
    if (key == "Verti") p.originLat = p.centralMeridian = p.height = true;
    else if (key == "Space") p.satellitePath = true;
    else if (key == "(A)La" || key == "Bonne") p.originLat = p.centralMeridian = true;
    else if (key == "Van D" || key == "(WIV)" || key == "Sinus" || key == "Polyc" || key == "Robin")
        p.centralMeridian = true;
    else if (key == "Lambe" || key == "(EQC)") p.stdParallels = p.centralMeridian = true;
    else if (key == "Alber") p.stdParallels = p.centralMeridian = p.originLat = true;
    else if (key == "Trans")
        p.originLat = p.centralMeridian = p.scaleFactor = p.falseEasting = p.falseNorthing = true;
    else return std::nullopt;
    return p;
}

namespace {

// T, const when the panel model is.
template <class T, class Model>
using LikeModel = std::conditional_t<std::is_const_v<Model>, const T, T>;

// A named control of the panel: its text, or its minutes edit, or its check box, or nothing.
template <class Model>
struct PanelControl {
    // At most one of the three pointers is set, and none for an unknown name. They point into the
    // panel passed to FindControl and must not outlive it.
    LikeModel<std::string, Model>* text = nullptr;
    LikeModel<CalPanelMinutes, Model>* minutes = nullptr;
    LikeModel<bool, Model>* checked = nullptr;
};

// Maps a control name to its field without regard to case or surrounding blanks. One template
// serves readers and writers: a const panel yields const pointers. "LatMin3" becomes "latmin3",
// then row 3 and field "latmin".
template <class Model>
PanelControl<Model> FindControl(Model& panel, const std::string& name)
{
    std::string key;
    for (char c : core::TrimBlanks(name)) key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    PanelControl<Model> found;
    if (key == "xmapname") found.text = &panel.MapName;
    else if (key == "xmapdatumcombo") found.text = &panel.Datum;
    else if (key == "xcbmapprojection") found.text = &panel.Projection;
    else if (key == "xmagvardeg") found.text = &panel.MagVarDeg;
    else if (key == "xmagvarmin") found.text = &panel.MagVarMin;
    else if (key == "xmagvarew") found.text = &panel.MagVarEW;
    // The fields of the map as a whole are settled first, so their names never go through the row
    // number rule below.
    if (found.text) return found;

    // A point row: field name and the point number 1..9 as its last character.
    if (key.size() < 2 || key.back() < '1' || key.back() > '0' + CalPanelPointCount) return found;
    // Rows are indexed by point number and entry 0 is not reachable. The check above keeps the
    // digit within 1 and CalPanelPointCount, and the single character it reads limits the scheme
    // to nine points.
    auto& p = panel.Points[static_cast<std::size_t>(key.back() - '0')];
    key.pop_back();
    if (key == "x") found.text = &p.x;
    else if (key == "y") found.text = &p.y;
    else if (key == "include") found.checked = &p.include;
    else if (key == "latdeg") found.text = &p.latdeg;
    else if (key == "latmin") found.minutes = &p.latmin;
    else if (key == "latns") found.text = &p.latns;
    else if (key == "longdeg") found.text = &p.longdeg;
    else if (key == "longmin") found.minutes = &p.longmin;
    else if (key == "longew") found.text = &p.longew;
    else if (key == "zone") found.text = &p.zone;
    else if (key == "easting") found.text = &p.easting;
    else if (key == "northing") found.text = &p.northing;
    else if (key == "utmns") found.text = &p.utmns;
    // A valid row number with an unknown field name still gives an empty result, which the callers
    // treat as no such control.
    return found;
}

}  // namespace

std::string GetCalPanelText(const CalPanelModel& panel, const std::string& name)
{
    // Check boxes and unknown names both answer with an empty text, so a caller cannot tell them
    // from a blank field.
    const auto c = FindControl(panel, name);
    if (c.text) return *c.text;
    if (c.minutes) return c.minutes->Text;
    return {};
}

void SetCalPanelText(CalPanelModel& panel, const std::string& name, const std::string& text)
{
    const auto c = FindControl(panel, name);
    // Minutes are stored here just as given and keep their label. SetCalPanelMinutes is the one
    // that reformats them.
    if (c.text) *c.text = text;
    else if (c.minutes) c.minutes->Text = text;
}

bool IsCalPanelBoxChecked(const CalPanelModel& panel, const std::string& name)
{
    const auto c = FindControl(panel, name);
    // The pointer is tested first, so a name that is not a check box answers false.
    return c.checked && *c.checked;
}

void SetCalPanelCheckBox(CalPanelModel& panel, const std::string& name, bool checked)
{
    const auto c = FindControl(panel, name);
    if (c.checked) *c.checked = checked;
}

void SetCalPanelMinutes(CalPanelModel& panel, const std::string& name, const std::string& t)
{
    const auto c = FindControl(panel, name);
    // Replaces text and label together, since both depend on the session's lat/lon format.
    if (c.minutes) *c.minutes = FormatCalPanelMinutes(t, core::TheMapSession().LatLonFormat);
}

// Turns plain decimal minutes into the text and caption of the chosen lat/lon format. 30.5 minutes
// become ".508333" for "d" and "30 30.0000" for minutes and seconds, the form used for any format
// other than "d" and "dm".
CalPanelMinutes FormatCalPanelMinutes(const std::string& t, const std::string& latLonFormat)
{
    CalPanelMinutes m;
    m.Label = latLonFormat == "d"    ? ".dddddd"
              : latLonFormat == "dm" ? core::ResourceString("Minutes.m")
                                     : core::ResourceString("Min Secs.s");
    // A blank entry stays blank instead of turning into zero, but it still gets the label of the
    // current format.
    if (core::IsBlank(t)) {
        m.Text = t;
        return m;
    }
    // Works in fractions of a degree from here on. The sign is dropped because the hemisphere has
    // its own field.
    const double f = std::fabs(core::TextToFloat(t)) / 60.0;
    if (latLonFormat == "d") {
        const std::string fixed = core::TrimBlanks(core::FormatFixed(f, 15, 6));
        // The formatted number may carry a decimal comma, so both marks are tried. Only the part
        // from the mark onwards is kept, as the whole degrees stand in their own field.
        std::size_t mark = fixed.find('.');
        if (mark == std::string::npos) mark = fixed.find(',');
        m.Text = mark == std::string::npos ? fixed : fixed.substr(mark);
    } else if (latLonFormat == "dm") {
        m.Text = geodesy::FormatMinutesOnly(f);
    } else {
        // Splits the fraction step by step: 0.508333 of a degree is 30.5 minutes, which leaves 0.5
        // of a minute or 30 seconds.
        const double minutes = (f - std::trunc(f)) * 60.0;
        const double seconds = (minutes - std::trunc(minutes)) * 60.0;
        m.Text = std::to_string(static_cast<long long>(std::trunc(minutes))) + " " +
                 core::TrimBlanks(core::FormatFixed(seconds, 15, 4));
    }
    return m;
}

void ResetCalPanel(CalPanelModel& panel)
{
    panel.MapName.clear();
    panel.Datum = "WGS 84";
    panel.Projection = "Latitude/Longitude";
    panel.MagVarDeg.clear();
    panel.MagVarMin.clear();
    panel.MagVarEW = core::HemisphereLetter("E");
    panel.ShiftEnabled = false;
    for (int n = 1; n <= CalPanelPointCount; ++n) {
        CalPanelPoint& p = panel.Points[static_cast<std::size_t>(n)];
        // The row is cleared first, as doing so later would wipe the labels and hemisphere letters
        // set below.
        p = CalPanelPoint{};
        // An empty text is passed through the formatter for the sake of the label, which would
        // otherwise be missing.
        SetCalPanelMinutes(panel, "latmin" + std::to_string(n), "");
        SetCalPanelMinutes(panel, "longmin" + std::to_string(n), "");
        // New points start in the hemispheres of the region in the settings, and the UTM letter
        // follows the latitude's.
        p.latns = core::HemisphereLetter(core::TheSettings().RegionHemisphereNS);
        p.longew = core::HemisphereLetter(core::TheSettings().RegionHemisphereEW);
        p.utmns = p.latns;
    }
}

double CalPanelAngleValue(core::Axis axis, const CalPanelAngle& a)
{
    // Only two blank fields mean not entered. A lone degrees or minutes text goes to the
    // converter, and an entered 0 stays a valid angle, such as the Greenwich meridian.
    if (core::IsBlank(a.Degrees) && core::IsBlank(a.Minutes)) return core::ParamUnset;
    return geodesy::DegMinEditsToDegrees(axis, a.Degrees, a.Minutes, a.Hemisphere);
}

double CalPanelNumberValue(const std::string& text)
{
    // Blank must not be read as 0, because CalPanelSetupErrors reports the two differently for the
    // scale factor.
    return core::IsBlank(text) ? core::ParamUnset : core::TextToFloat(text);
}

CalPanelProjection CalPanelProjectionOfMap()
{
    CalPanelProjection p;
    p.OriginLat = AngleEdits(geodesy::MapProjection().ProjOriginLat, true);
    p.CentralMeridian = AngleEdits(geodesy::MapProjection().ProjCentralMeridian, false);
    p.StdParallel1 = AngleEdits(geodesy::MapProjection().ProjStdParallel1, true);
    p.StdParallel2 = AngleEdits(geodesy::MapProjection().ProjStdParallel2, true);
    p.ScaleFactor = NumberEdit(geodesy::MapProjection().ProjScaleFactor, 9);
    p.FalseEasting = NumberEdit(geodesy::MapProjection().ProjFalseEasting, 2);
    p.FalseNorthing = NumberEdit(geodesy::MapProjection().ProjFalseNorthing, 2);
    p.Height = NumberEdit(geodesy::MapProjection().ProjHeight, 0);
    // The integer parameters have an unset marker of their own, separate from core::ParamUnset.
    p.Satellite = geodesy::MapProjection().ProjSatellite == geodesy::ProjIntParamUnset
                      ? std::string()
                      : std::to_string(geodesy::MapProjection().ProjSatellite);
    p.Path = geodesy::MapProjection().ProjPath == geodesy::ProjIntParamUnset
                 ? std::string()
                 : std::to_string(geodesy::MapProjection().ProjPath);
    return p;
}

void LoadCalPanelFromMap(CalPanelModel& panel)
{
    panel.MapName = core::TheMapSession().MapName;
    panel.Projection = Calibration().MapProjectionName;
    panel.Datum = Calibration().MapDatumName;
    // True only when the datum name starts with "Auto"; the same letters further inside the name
    // do not count.
    panel.ShiftEnabled = Calibration().MapDatumName.rfind("Auto", 0) == 0;
    panel.MagVarDeg = Calibration().MapMagVariationText.degrees;
    panel.MagVarMin = Calibration().MapMagVariationText.minutes;
    panel.MagVarEW = Calibration().MapMagVariationText.hemisphere;
    panel.Params = CalPanelProjectionOfMap();
    for (int n = 1; n <= CalPanelPointCount; ++n) {
        const TCalPoint& c = Calibration().CalPoints[static_cast<std::size_t>(n)];
        CalPanelPoint& p = panel.Points[static_cast<std::size_t>(n)];
        p.x = c.x;
        p.y = c.y;
        p.include = c.include;
        p.latdeg = c.latdeg;
        // The map keeps plain decimal minutes, so they are converted to the session's format here.
        // ApplyCalPanel goes the other way through PointMinutesText.
        SetCalPanelMinutes(panel, "latmin" + std::to_string(n), c.latmin);
        p.latns = c.latns;
        p.longdeg = c.longdeg;
        SetCalPanelMinutes(panel, "longmin" + std::to_string(n), c.longmin);
        p.longew = c.longew;
        p.zone = c.zone;
        p.easting = c.easting;
        p.northing = c.northing;
        p.utmns = c.utmns;
    }
}

// Writes the panel to the map's calibration inputs and answers false with a message when a value
// cannot be converted. It does not compute the fit; CalculateMapCalibration has to run afterwards
// for the new inputs to take effect.
bool ApplyCalPanel(const CalPanelModel& panel, std::string& error)
{
    // Convert everything first, so that a bad value leaves the calibration as it was.
    const std::string key = geodesy::ProjectionKey(panel.Projection);
    const std::optional<CalPanelParamSet> params = CalPanelParamsOfKey(key);
    // The locals start from the map's present values, so a parameter that the chosen projection
    // does not read is written back unchanged.
    double originLat = geodesy::MapProjection().ProjOriginLat,
           centralMeridian = geodesy::MapProjection().ProjCentralMeridian;
    double scaleFactor = geodesy::MapProjection().ProjScaleFactor,
           falseEasting = geodesy::MapProjection().ProjFalseEasting;
    double falseNorthing = geodesy::MapProjection().ProjFalseNorthing, std1 = geodesy::MapProjection().ProjStdParallel1,
           std2 = geodesy::MapProjection().ProjStdParallel2;
    double height = geodesy::MapProjection().ProjHeight;
    std::int32_t satellite = geodesy::MapProjection().ProjSatellite, path = geodesy::MapProjection().ProjPath;
    // Indexed by point number like the map's table, so slot 0 stays unused and is never copied.
    std::array<TCalPoint, CalPanelPointCount + 1> points;
    try {
        // The variation is kept as typed and read as a number when used: it must be one.
        for (const std::string* text : {&panel.MagVarDeg, &panel.MagVarMin}) {
            double ignored = 0;
            // The parsed number is thrown away because the text itself is stored; blank is allowed
            // and means no variation was typed.
            if (!core::IsBlank(*text) && !core::TryTextToNumber(*text, ignored))
                throw std::runtime_error(core::NotANumberMessage("Mag Var", *text));
        }
        const CalPanelProjection& w = panel.Params;
        // Without a parameter set the texts of the set-up fields are not even read, so leftovers
        // there cannot make the apply fail.
        if (params) {
            if (params->originLat) originLat = CalPanelAngleValue(core::Axis::Latitude, w.OriginLat);
            if (params->centralMeridian) centralMeridian = CalPanelAngleValue(core::Axis::Longitude, w.CentralMeridian);
            if (params->stdParallels) {
                std1 = CalPanelAngleValue(core::Axis::Latitude, w.StdParallel1);
                std2 = CalPanelAngleValue(core::Axis::Latitude, w.StdParallel2);
            }
            if (params->scaleFactor) scaleFactor = CalPanelNumberValue(w.ScaleFactor);
            if (params->falseEasting) falseEasting = CalPanelNumberValue(w.FalseEasting);
            if (params->falseNorthing) falseNorthing = CalPanelNumberValue(w.FalseNorthing);
            if (params->height) height = CalPanelNumberValue(w.Height);
            if (params->satellitePath) {
                satellite = IntegerOf(w.Satellite);
                path = IntegerOf(w.Path);
            }
        }
        for (int n = 1; n <= CalPanelPointCount; ++n) {
            const CalPanelPoint& p = panel.Points[static_cast<std::size_t>(n)];
            TCalPoint& c = points[static_cast<std::size_t>(n)];
            // Overlong texts are shortened without a message, unlike the minutes, which are
            // refused.
            c.x = Cut(p.x, CalPointTextLength);
            c.y = Cut(p.y, CalPointTextLength);
            c.include = p.include;
            c.latdeg = Cut(p.latdeg, CalPointTextLength);
            c.latmin = PointMinutesText(p.latmin.Text);
            c.latns = Cut(p.latns, CalPointTextLength);
            c.longdeg = Cut(p.longdeg, CalPointTextLength);
            c.longmin = PointMinutesText(p.longmin.Text);
            c.longew = Cut(p.longew, CalPointTextLength);
            c.zone = Cut(p.zone, CalPointTextLength);
            c.easting = Cut(p.easting, CalPointTextLength);
            c.northing = Cut(p.northing, CalPointTextLength);
            c.utmns = Cut(p.utmns, CalPointTextLength);
        }
    } catch (const std::exception& e) {
        // The map has not been touched up to this point, so the panel can show the message and let
        // the user correct the value.
        error = e.what();
        return false;
    }

    core::TheMapSession().MapName = Cut(panel.MapName, 50);
    Calibration().MapProjectionName = panel.Projection;
    Calibration().MapDatumName = Cut(panel.Datum, MapDatumNameLength);
    // Looked up from the name just stored, after it was cut, so that index and name belong
    // together.
    core::TheMapSession().SourceDatumIndex = geodesy::FindDatumIndex(Calibration().MapDatumName);
    Calibration().MapMagVariationText = {Cut(panel.MagVarDeg, 10), Cut(panel.MagVarMin, 10), Cut(panel.MagVarEW, 10)};
    geodesy::MapProjection().ProjOriginLat = originLat;
    geodesy::MapProjection().ProjCentralMeridian = centralMeridian;
    geodesy::MapProjection().ProjScaleFactor = scaleFactor;
    geodesy::MapProjection().ProjFalseEasting = falseEasting;
    geodesy::MapProjection().ProjFalseNorthing = falseNorthing;
    geodesy::MapProjection().ProjStdParallel1 = std1;
    geodesy::MapProjection().ProjStdParallel2 = std2;
    geodesy::MapProjection().ProjHeight = height;
    geodesy::MapProjection().ProjSatellite = satellite;
    geodesy::MapProjection().ProjPath = path;
    for (int n = 1; n <= CalPanelPointCount; ++n)
        Calibration().CalPoints[static_cast<std::size_t>(n)] = points[static_cast<std::size_t>(n)];
    // Removes a message left from an earlier failed attempt.
    error.clear();
    return true;
}

// Collects all complaints about the projection parameters at once, in a fixed order, without
// changing the map. An empty list also comes back for a projection that has no parameters.
std::vector<std::string> CalPanelSetupErrors(const CalPanelModel& panel)
{
    const std::optional<CalPanelParamSet> params = CalPanelParamsOfKey(geodesy::ProjectionKey(panel.Projection));
    if (!params) return {};
    // A value the key does not read is never "not entered"; the two parallels differ.
    constexpr double NotRead = -999, NotRead2 = -998;
    const CalPanelProjection& w = panel.Params;
    std::vector<std::string> errors;
    try {
        const double std1 = params->stdParallels ? CalPanelAngleValue(core::Axis::Latitude, w.StdParallel1) : NotRead;
        const double std2 = params->stdParallels ? CalPanelAngleValue(core::Axis::Latitude, w.StdParallel2) : NotRead2;
        const double meridian =
            params->centralMeridian ? CalPanelAngleValue(core::Axis::Longitude, w.CentralMeridian) : NotRead;
        const double origin = params->originLat ? CalPanelAngleValue(core::Axis::Latitude, w.OriginLat) : NotRead;
        const double scale = params->scaleFactor ? CalPanelNumberValue(w.ScaleFactor) : NotRead;
        const double easting = params->falseEasting ? CalPanelNumberValue(w.FalseEasting) : NotRead;
        const double northing = params->falseNorthing ? CalPanelNumberValue(w.FalseNorthing) : NotRead;
        const auto add = [&](bool fault, const char* text) {
            if (fault) errors.push_back(core::ResourceString(text));
        };
        add(std1 == core::ParamUnset, "Latitude 1 must be entered");
        add(std2 == core::ParamUnset, "Latitude 2 must be entered");
        // Two blank parallels are equal too, so this message then follows the two about missing
        // values.
        add(std2 == std1, "Latitude 2 cannot be the same value as Latitude 1");
        add(meridian == core::ParamUnset, "Central Meridian must be entered");
        add(origin == core::ParamUnset, "Latitude Origin must be entered");
        add(scale == core::ParamUnset, "Kfactor must be entered");
        // Zero is checked apart from blank because it is a number that was entered, but a scale of
        // zero would shrink the projection to a point.
        add(scale == 0, "Kfactor cannot be zero");
        add(easting == core::ParamUnset, "False Easting must be entered");
        add(northing == core::ParamUnset, "False Northing must be entered");
    } catch (const std::exception& e) {
        // All values are converted before the first check, so text that cannot be read leaves its
        // own message as the only entry.
        errors.push_back(e.what());
    }
    return errors;
}

// Determinant by the rule of Sarrus. Swapping rows and columns does not change it, so the solver
// may pass the column vectors of its equations as rows.
long double Det3(const std::array<std::array<long double, 3>, 3>& m)
{
    const auto& a = m[0];
    const auto& b = m[1];
    const auto& c = m[2];
    return a[0] * b[1] * c[2] + b[0] * c[1] * a[2] + c[0] * a[1] * b[2] -
           (a[2] * b[1] * c[0] + b[2] * c[1] * a[0] + c[2] * a[1] * b[0]);
}

// Solves both directions of the affine transform by Cramer's rule. The inverse takes pixels to
// coordinates, u = i0 * x + i1 * y + i2 and v likewise from i3 to i5; forward takes u and v to x
// and y in the same layout. For pixels (0, 0), (100, 0), (0, 100) with u 10, 11, 10, d is 10000,
// i0 is 100 / 10000 = 0.01 and i2 is 10.
bool SolveThreePointAffine(const std::array<int, 3>& x, const std::array<int, 3>& y,
                           const std::array<double, 3>& u, const std::array<double, 3>& v,
                           std::array<double, 6>& forward, std::array<double, 6>& inverse)
{
    using Row = std::array<long double, 3>;
    const Row X{static_cast<long double>(x[0]), static_cast<long double>(x[1]), static_cast<long double>(x[2])};
    const Row Y{static_cast<long double>(y[0]), static_cast<long double>(y[1]), static_cast<long double>(y[2])};
    const Row U{u[0], u[1], u[2]};
    const Row V{v[0], v[1], v[2]};
    const Row One{1.0L, 1.0L, 1.0L};

    // Apart from the sign, d and e are twice the areas of the pixel and coordinate triangles. Zero
    // means that the points lie on a line or coincide, and then no unique transform exists.
    const long double d = Det3({X, Y, One});
    const long double e = Det3({U, V, One});
    if (d == 0.0L || e == 0.0L || !std::isfinite(static_cast<double>(e))) return false;

    std::array<long double, 6> inv{Det3({U, Y, One}) / d, Det3({X, U, One}) / d, Det3({X, Y, U}) / d,
                                   Det3({V, Y, One}) / d, Det3({X, V, One}) / d, Det3({X, Y, V}) / d};
    std::array<long double, 6> fwd{Det3({X, V, One}) / e, Det3({U, X, One}) / e, Det3({U, V, X}) / e,
                                   Det3({Y, V, One}) / e, Det3({U, Y, One}) / e, Det3({U, V, Y}) / e};
    // Tested as double, since a value may fit a long double and still overflow the result type. On
    // false the output arrays have not been touched, and FitThreePoints fills them with zeros
    // itself.
    for (int i = 0; i < 6; ++i)
        if (!std::isfinite(static_cast<double>(inv[i])) || !std::isfinite(static_cast<double>(fwd[i])))
            return false;
    for (int i = 0; i < 6; ++i) {
        inverse[static_cast<std::size_t>(i)] = static_cast<double>(inv[static_cast<std::size_t>(i)]);
        forward[static_cast<std::size_t>(i)] = static_cast<double>(fwd[static_cast<std::size_t>(i)]);
    }
    return true;
}

}  // namespace data
