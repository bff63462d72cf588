// Writer and reader of the map data file, and the derived scale, neat-line positions and
// outline of the loaded map.
#include "data/map_file.h"
#include "core/unknown_values.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "core/units.h"
#include "core/globals.h"
#include "images/map_image_loader.h"
#include "core/keyword_translation.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "geodesy/distance_bearing.h"
#include "data/map_pixel.h"
#include "data/object_stores.h"
#include "data/atomic_file.h"
#include "data/data_file_fields.h"
#include "data/event_file.h"
#include "data/map_object_control.h"
#include "data/map_open_hooks.h"
#include "data/map_opening.h"
#include "data/object_tables.h"
#include "data/point_file.h"
#include "data/point_sets.h"
#include "data/route_file.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "data/waypoint_file.h"
#include "geodesy/datums.h"
#include "geodesy/grid_dispatch.h"
#include "geodesy/transverse_mercator.h"
#include "data/calibration_engine.h"
#include "data/map_calibration.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/state_reset.h"

namespace data {

namespace {

using core::GetCommaField;
using core::GetCommaFloat;
using core::GetCommaInt;

// Writes the loaded map's calibration, objects, attached file names, neat line and grid settings
// as lines of text, and reads such a text back into the same program-wide state. A read first
// takes the header and calibration, then loads the image and clears the last map's tracks and
// point sets, then takes the object lines, and finally works out scale, neat-line positions and
// outline. The first lines are known by their place, later ones by their first field. Field
// numbers in the readers must therefore match the order in which the writers add the fields.
const char* YesNo(bool flag) { return flag ? "Yes" : "No"; }
std::string Int(long long v, int width) { return FormatIntField(v, width); }
std::string Real(double v, int width, int decimals) { return FormatRealField(v, width, decimals); }
std::string Pad(const std::string& text, int width) { return core::PadLeftSpaces(text, width); }
// True for a text that begins with "yes" in any letter case; an empty text is false.
bool StartsYes(const std::string& text) { return core::UpperCaseText(text).rfind("YES", 0) == 0; }

// ---------------------------------------------------------------- writing

std::string PointLine(int n, const data::TCalPoint& p)
{
    using core::CommaToPoint;
    // Two digits, as in "Point03", because ReadCalPointLine takes exactly two characters after
    // "Point".
    std::string line = "Point" + core::PadLeftZeros(std::to_string(n), 2) + ",xy,";
    // A decimal comma typed by the user must become a point here, or it would split the field in
    // two.
    line += Pad(CommaToPoint(p.x), 5) + "," + Pad(CommaToPoint(p.y), 5) + ",";
    line += p.include ? "in" : "ex";
    line += ", deg," + Pad(CommaToPoint(p.latdeg), 4) + "," + Pad(CommaToPoint(p.latmin), 8) + ",";
    line += core::TranslateNSToCanonical(p.latns) + ",";
    line += Pad(CommaToPoint(p.longdeg), 4) + "," + Pad(CommaToPoint(p.longmin), 8) + ",";
    line += core::TranslateEWToCanonical(p.longew) + ", grid,";
    line += Pad(p.zone, 3) + "," + Pad(CommaToPoint(p.easting), 11) + "," +
            Pad(CommaToPoint(p.northing), 11) + "," + core::TranslateNSToCanonical(p.utmns);
    return line;
}

std::string ParamField(double v, int width, int decimals)
{
    // An unset parameter leaves its field empty. ReadProjectionSetupLine then falls back to
    // ParamUnset, so "not set" survives a save and a load.
    return v == core::ParamUnset ? std::string() : Real(v, width, decimals);
}

std::string ProjectionLine()
{
    // The order is that of fields 2 to 11 in ReadProjectionSetupLine. False easting and northing
    // get two decimals and the height none, while the angles and the scale factor get nine.
    std::string line = "Projection Setup,";
    line += ParamField(geodesy::MapProjection().ProjOriginLat, 16, 9) + ",";
    line += ParamField(geodesy::MapProjection().ProjCentralMeridian, 16, 9) + ",";
    line += ParamField(geodesy::MapProjection().ProjScaleFactor, 16, 9) + ",";
    line += ParamField(geodesy::MapProjection().ProjFalseEasting, 16, 2) + ",";
    line += ParamField(geodesy::MapProjection().ProjFalseNorthing, 16, 2) + ",";
    line += ParamField(geodesy::MapProjection().ProjStdParallel1, 16, 9) + ",";
    line += ParamField(geodesy::MapProjection().ProjStdParallel2, 16, 9) + ",";
    line += ParamField(geodesy::MapProjection().ProjHeight, 12, 0) + ",";
    // The two integer parameters have their own unset value, so ParamField cannot serve them.
    line += (geodesy::MapProjection().ProjSatellite == geodesy::ProjIntParamUnset
                 ? std::string()
                 : std::to_string(geodesy::MapProjection().ProjSatellite)) +
            ",";
    line += geodesy::MapProjection().ProjPath == geodesy::ProjIntParamUnset
                ? std::string()
                : std::to_string(geodesy::MapProjection().ProjPath);
    return line;
}

std::string LatLonGridLine(const core::TLatLonGridSettings& g)
{
    std::string line = "LLGRID,";
    line += std::string(YesNo(g.GridOn)) + ",";
    // Interval texts are held in the user's language and stored in the canonical one, so that a
    // file can be read under another language.
    line += core::TranslateGridIntervalToCanonical(g.LineIntervalText) + ",";
    line += std::string(YesNo(g.AutoScale)) + ",";
    line += std::to_string(g.DegreeLineColour) + "," + std::to_string(g.MinuteLineColour) + "," +
            std::to_string(g.SecondLineColour) + ",";
    line += core::TranslateGridIntervalToCanonical(g.LabelIntervalText) + ",";
    line += std::to_string(g.LabelTextColour) + "," + std::to_string(g.LabelBackColour) + ",";
    line += std::to_string(g.LabelFontSize) + "," + std::to_string(g.LabelScreenShow) + ",";
    // The clip flag belongs to the map file rather than to the grid settings, and goes into both
    // grid lines.
    line += std::string(YesNo(MapFile().ClipToNeatLine)) + ",x";
    return line;
}

std::string OtherGridLine(const core::TOtherGridSettings& g)
{
    std::string line = "GRGRID,";
    line += std::string(YesNo(g.GridOn)) + ",";
    line += core::TranslateGridIntervalToCanonical(g.LineIntervalText) + ",";
    line += std::string(YesNo(g.AutoScale)) + ",";
    line += std::to_string(g.KmLineColour) + "," + std::to_string(g.MetreLineColour) + ",";
    line += core::TranslateGridIntervalToCanonical(g.LabelIntervalText) + ",";
    line += std::to_string(g.LabelTextColour) + "," + std::to_string(g.LabelBackColour) + ",";
    line += std::to_string(g.LabelFontSize) + "," + std::to_string(g.LabelScreenShow) + ",";
    line += std::string(YesNo(MapFile().ClipToNeatLine)) + ",";
    // These two options exist only for this grid, so its line has two fields more after the clip
    // flag.
    line += std::string(YesNo(g.LabelNoMetres)) + "," + YesNo(g.LabelLast3Digits) + ",x";
    return line;
}

// ---------------------------------------------------------------- reading

// The lines of the file: each ends at LF, a CR before it is dropped.
class Lines {
public:
    // Only a view is kept; the text must live as long as the reader.
    explicit Lines(std::string_view text) : rest_(text) {}
    bool Next(std::string& line)
    {
        // A line break at the very end opens no further line, while empty lines in between are
        // delivered. "A", CR LF, LF, "B" gives "A", "" and "B".
        if (rest_.empty()) {
            line.clear();
            return false;
        }
        const std::size_t lf = rest_.find('\n');
        // Without an LF, find returns npos and substr takes the rest, so a last line without a
        // line break is still read.
        std::string_view l = rest_.substr(0, lf);
        rest_ = lf == std::string_view::npos ? std::string_view() : rest_.substr(lf + 1);
        while (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        line.assign(l);
        return true;
    }
    // The next line, or empty at the end of the file.
    std::string Take()
    {
        // A short file therefore gives empty header lines, and the field readers fall back on
        // their defaults.
        std::string line;
        Next(line);
        return line;
    }

private:
    std::string_view rest_;
};

// First field cut to n characters (the keys of the reader).
std::string Key(const std::string& line, std::size_t n)
{
    // Since the first field is cut, keys are compared by at most n leading characters.
    return core::Truncated(GetCommaField(line, 1, ""), n);
}

// A pixel of a file written at another scale; texts that are no integer stay as they are.
std::string ScaledPixelText(const std::string& text, double scaleFactor)
{
    int v = 0;
    if (!core::TryStrToInt(text, v)) return text;
    // Divides by the factor and rounds to a whole pixel: 300 with a factor of 0.5 becomes 600.
    // Halves go to the even number in the default rounding mode, so 1001 with a factor of 2
    // becomes 500.
    const double scaled = std::rint(v / scaleFactor);
    // A very small factor can push the result beyond int, where the cast would be undefined; the
    // old text is kept instead.
    if (!std::isfinite(scaled) || std::fabs(scaled) > std::numeric_limits<int>::max()) return text;
    return std::to_string(static_cast<int>(scaled));
}

int ScaledPixel(int v, double scaleFactor)
{
    const double scaled = std::rint(v / scaleFactor);
    // The same limits as for texts; a result that does not fit leaves the pixel as it was.
    if (!std::isfinite(scaled) || std::fabs(scaled) > std::numeric_limits<int>::max()) return v;
    return static_cast<int>(scaled);
}

std::string Number(const std::string& line, int n)
{
    // The inverse of CommaToPoint in PointLine: the table holds numbers with the user's decimal
    // separator.
    return core::PointToDecimalSeparator(GetCommaField(line, n, ""));
}

// Shortest general text of a number with at most the given significant digits.
std::string GeneralText(const std::string& line, int n, int digits)
{
    return core::TrimBlanks(core::FormatGeneral(GetCommaFloat(line, n, 0.0), digits, 0));
}

// The datum line's map datum or shift ellipsoid: blanks alone name none, as an empty field
// does, so the default is read at once and written back (a line break in a field is written
// as a blank).
std::string DatumField(const std::string& line, int n)
{
    const std::string name = GetCommaField(line, n, "");
    return name.empty() ? "WGS 84" : name;
}

}  // namespace

// Handles three forms of line, told apart by field 2. XY carries both degrees and grid
// coordinates, UTM and BNG only grid coordinates, DEG only degrees. The tables are changed in
// place, and texts are cut only after translation and conversion.
void ReadCalPointLine(const std::string& line, data::CalPointTable& points, double scaleFactor)
{
    const std::string first = GetCommaField(line, 1, "");
    // "Point07" gives 7. A first field without characters after "Point" passes an empty text to
    // StrToInt.
    const int n = core::StrToInt(first.size() > 5 ? first.substr(5, 2) : std::string());
    if (n < 1 || n > data::MaxCalPoints) return;  // no such table entry
    data::TCalPoint& p = points[static_cast<std::size_t>(n)];
    const std::string form = core::UpperCaseText(GetCommaField(line, 2, ""));
    const auto cut = [](const std::string& t) { return core::Truncated(t, data::CalPointTextLength); };
    p.x = cut(GetCommaField(line, 3, ""));
    p.y = cut(GetCommaField(line, 4, ""));
    // Judged before any scaling. A point without a pixel has nothing to tie its position to, so
    // each form below then empties the coordinates it has read.
    const bool noPixel = p.x.empty() && p.y.empty();
    if (form == "XY") {
        // Anything other than "ex" counts as included, also a missing field.
        p.include = GetCommaField(line, 5, "").substr(0, 2) != "ex";
        // Field 6 is the label "deg" and field 13 the label "grid", which is why the numbers skip
        // them.
        p.latdeg = cut(Number(line, 7));
        p.latmin = cut(Number(line, 8));
        p.latns = cut(core::TranslateNSToLocal(GetCommaField(line, 9, "N")));
        p.longdeg = cut(Number(line, 10));
        p.longmin = cut(Number(line, 11));
        p.longew = cut(core::TranslateEWToLocal(GetCommaField(line, 12, "W")));
        p.zone = cut(GetCommaField(line, 14, ""));
        p.easting = cut(Number(line, 15));
        p.northing = cut(Number(line, 16));
        p.utmns = cut(core::TranslateNSToLocal(GetCommaField(line, 17, "N")));
        if (noPixel) p.latdeg = p.latmin = p.longdeg = p.longmin = p.easting = p.northing = "";
    } else if (form == "UTM" || form == "BNG") {
        p.zone = cut(GetCommaField(line, 5, ""));
        p.easting = cut(Number(line, 6));
        p.northing = cut(Number(line, 7));
        p.utmns = cut(core::TranslateNSToLocal(GetCommaField(line, 8, "N")));
        if (noPixel) p.easting = p.northing = "";
        // Four zeros mark an unused point in this form; they are emptied so that they do not count
        // as a point at the origin.
        if (p.x == "0" && p.y == "0" && p.easting == "0" && p.northing == "0")
            p.x = p.y = p.easting = p.northing = "";
    } else if (form == "DEG") {
        // Read as a number and formatted anew, with at most four significant digits for degrees
        // and eight for minutes; padding from the file is lost on the way.
        p.latdeg = cut(GeneralText(line, 5, 4));
        p.latmin = cut(GeneralText(line, 6, 8));
        p.latns = cut(core::TranslateNSToLocal(GetCommaField(line, 7, "N")));
        p.longdeg = cut(GeneralText(line, 8, 4));
        p.longmin = cut(GeneralText(line, 9, 8));
        p.longew = cut(core::TranslateEWToLocal(GetCommaField(line, 10, "W")));
        if (noPixel) p.latdeg = p.latmin = p.longdeg = p.longmin = "";
        if (p.x == "0" && p.y == "0" && p.latdeg == "0" && p.longdeg == "0")
            p.x = p.y = p.latdeg = p.longdeg = "";
    }
    // Comes after the tests for "0", so these see the values as the file has them. With the usual
    // factor of 1 the texts are left untouched, even one that holds a fraction.
    if (scaleFactor != 1.0 && !p.x.empty() && !p.y.empty()) {
        p.x = ScaledPixelText(p.x, scaleFactor);
        p.y = ScaledPixelText(p.y, scaleFactor);
    }
}

void ReadProjectionSetupLine(const std::string& line, geodesy::MapProjectionParams& params)
{
    // Empty fields take the unset value, so each parameter is assigned and nothing from an earlier
    // map stays behind.
    params.ProjOriginLat = GetCommaFloat(line, 2, core::ParamUnset);
    params.ProjCentralMeridian = GetCommaFloat(line, 3, core::ParamUnset);
    params.ProjScaleFactor = GetCommaFloat(line, 4, core::ParamUnset);
    params.ProjFalseEasting = GetCommaFloat(line, 5, core::ParamUnset);
    params.ProjFalseNorthing = GetCommaFloat(line, 6, core::ParamUnset);
    params.ProjStdParallel1 = GetCommaFloat(line, 7, core::ParamUnset);
    params.ProjStdParallel2 = GetCommaFloat(line, 8, core::ParamUnset);
    params.ProjHeight = GetCommaFloat(line, 9, core::ParamUnset);
    params.ProjSatellite = GetCommaInt(line, 10, geodesy::ProjIntParamUnset);
    params.ProjPath = GetCommaInt(line, 11, geodesy::ProjIntParamUnset);
}

// Returns true when the key belongs to the border, even if its number was refused, so that the
// caller does not try the line against other keys. The arrays are used from index 1.
bool ReadBorderLine(const std::string& line, int& count, BorderPixels& xs, BorderPixels& ys, double scaleFactor)
{
    const std::string key = Key(line, 6);
    if (key == "MM1A") {
        // The older four-corner form: corners 1, 2, 4, 3 as the file lists them.
        xs[1] = GetCommaInt(line, 2, 0);
        ys[1] = GetCommaInt(line, 3, 0);
        xs[2] = GetCommaInt(line, 4, 100);
        ys[2] = GetCommaInt(line, 5, 0);
        xs[4] = GetCommaInt(line, 6, 0);
        ys[4] = GetCommaInt(line, 7, 100);
        xs[3] = GetCommaInt(line, 8, 100);
        ys[3] = GetCommaInt(line, 9, 100);
    } else if (key == "MMPNUM") {
        const int n = GetCommaInt(line, 2, 4);
        // A count outside the table is ignored and the one already set stays.
        if (n >= 0 && n <= MaxNeatLinePoints) count = n;
    } else if (key == "MMPXY") {
        const int i = GetCommaInt(line, 2, 1);
        if (i < 1 || i > MaxNeatLinePoints) return true;  // no such table entry
        xs[static_cast<std::size_t>(i)] = ScaledPixel(GetCommaInt(line, 3, 0), scaleFactor);
        ys[static_cast<std::size_t>(i)] = ScaledPixel(GetCommaInt(line, 4, 0), scaleFactor);
    } else {
        return false;
    }
    return true;
}

std::string OldProjectionName(const std::string& projectionLine)
{
    // The oldest lines begin with the projection itself, in any letter case; the newer form names
    // it in field 2 and is looked up by that name.
    const std::string upper = core::UpperCaseText(core::TrimBlanks(projectionLine));
    if (upper.rfind("UTM", 0) == 0) return "(UTM) Universal Transverse Mercator";
    if (upper.rfind("BNG", 0) == 0) return "(BNG) British National Grid";
    if (upper.rfind("DEG", 0) == 0) return "Latitude/Longitude";
    return geodesy::KnownProjectionName(GetCommaField(projectionLine, 2, ""));
}

namespace {

void ReadLatLonGridLine(const std::string& line)
{
    // Works directly on the session's settings. The numeric intervals are worked out from the
    // texts just read, so text and number stay in step.
    core::TLatLonGridSettings& g = core::TheMapSession().LatLonGridSettings;
    g.GridOn = StartsYes(GetCommaField(line, 2, "No"));
    g.LineIntervalText = core::TranslateGridIntervalToLocal(GetCommaField(line, 3, "No Grid"));
    g.AutoScale = StartsYes(GetCommaField(line, 4, "Yes"));
    g.LineInterval = core::ParseLatLonGridInterval(g.LineIntervalText, false);
    g.DegreeLineColour = GetCommaInt(line, 5, 0xFF0000);
    g.MinuteLineColour = GetCommaInt(line, 6, 255);
    g.SecondLineColour = GetCommaInt(line, 7, 255);
    g.LabelIntervalText = core::TranslateGridIntervalToLocal(GetCommaField(line, 8, "No Labels"));
    g.LabelInterval = core::ParseLatLonLabelInterval(g.LabelIntervalText, false);
    g.LabelTextColour = GetCommaInt(line, 9, 0xFF0000);
    g.LabelBackColour = GetCommaInt(line, 10, 0xFFFFFF);
    g.LabelFontSize = GetCommaInt(line, 11, 8);
    g.LabelScreenShow = GetCommaInt(line, 12, 1);
    MapFile().ClipToNeatLine = StartsYes(GetCommaField(line, 13, "Yes"));
    // FormatMapFile writes this saved copy, not the current settings, so it must follow the values
    // just read.
    core::TheMapSession().SavedLatLonGridSettings = g;
}

void ReadOtherGridLine(const std::string& line)
{
    core::TOtherGridSettings& g = core::TheMapSession().OtherGridSettings;
    g.GridOn = StartsYes(GetCommaField(line, 2, "No"));
    g.LineIntervalText = core::TranslateGridIntervalToLocal(GetCommaField(line, 3, "No Grid"));
    g.AutoScale = StartsYes(GetCommaField(line, 4, "Yes"));
    g.LineInterval = core::ParseGridInterval(g.LineIntervalText, false);
    g.KmLineColour = GetCommaInt(line, 5, 0xFF0000);
    g.MetreLineColour = GetCommaInt(line, 6, 255);
    g.LabelIntervalText = core::TranslateGridIntervalToLocal(GetCommaField(line, 7, "No Labels"));
    g.LabelInterval = core::ParseGridLabelInterval(g.LabelIntervalText, false);
    g.LabelTextColour = GetCommaInt(line, 8, 0xFF0000);
    g.LabelBackColour = GetCommaInt(line, 9, 0xFFFFFF);
    g.LabelFontSize = GetCommaInt(line, 10, 8);
    g.LabelScreenShow = GetCommaInt(line, 11, 1);
    // Both grid lines carry this flag; the one that comes later in the file decides.
    MapFile().ClipToNeatLine = StartsYes(GetCommaField(line, 12, "Yes"));
    g.LabelNoMetres = StartsYes(GetCommaField(line, 13, "No"));
    g.LabelLast3Digits = StartsYes(GetCommaField(line, 14, "No"));
    core::TheMapSession().SavedOtherGridSettings = g;
}

void ReportAttachedFileError(const std::string& name)
{
    platform::MessageDlg(core::ResourceString("Could not load attached file") + " " + platform::PathInMessage(name),
                         platform::MsgDlgType::Error, platform::mbOK);
}

// The path a name of the file's text stands for (PathFromFileText with the reader's lookup);
// nothing for a name that no file can have (it holds a NUL), with why in refused. Such a name
// is kept as the file holds it: the map opens, nothing is looked up or loaded by it, and a
// save writes it back as it was.
std::optional<std::string> PathOfName(const std::string& text, const std::function<bool(const std::string&)>& names,
                                      std::string* refused = nullptr)
{
    try {
        // The lookup lets the conversion choose, among possible readings of the text, one that
        // names an existing file.
        return platform::PathFromFileText(text, names);
    } catch (const platform::PathHoldsNul& e) {
        if (refused) *refused = e.what();
        return std::nullopt;
    }
}

bool AnyRouteLoaded()
{
    const int last = std::min(core::TheSettings().NumRoutes, MaxRouteNumber);
    // A route counts as loaded when its first point is used. Slot 0 is looked at too, and the
    // limit is the smaller of the setting and the table.
    for (int r = 0; r <= last; ++r)
        if (IsUsedSlot(RouteTable[static_cast<std::size_t>(r)].Wprr[1])) return true;
    return false;
}

std::string UpperExtension(const std::string& name)
{
    const std::string file = core::ExtractFileName(name);
    // Searched in the file name alone, so a dot in a folder name is not mistaken for an extension.
    const std::size_t dot = file.rfind('.');
    return dot == std::string::npos ? std::string() : core::UpperCaseText(file.substr(dot));
}

// State of the TF lines of one read.
struct AttachedFiles {
    // The two counts go up only for files that loaded, while the flags say that a line of that
    // kind was met, loaded or not.
    int mapTracks = 0, mapPointSets = 0;
    bool waypointsSeen = false, eventsSeen = false, routesSeen = false;
};

// Loads one TF line's file; the user's own stores are replaced only when allowed.
void ReadAttachedFile(const std::string& field, const std::string& mapFilePath, AttachedFiles& state)
{
    const auto located = [&mapFilePath](const std::string& listed) {
        // Names in the list may stand in quotes; these are removed before the file is looked for
        // with the help of the map file's path.
        return core::LocateFile(core::UnquoteText(listed), mapFilePath);
    };
    std::string refused;
    const std::optional<std::string> listed = PathOfName(
        field, [&located](const std::string& reading) { return core::FileExists(located(reading)); }, &refused);
    // Entered before loading, so a file that is missing now still stays in the list and goes back
    // into the map file on the next save.
    MapFile().AttachedFileList.push_back(listed.value_or(field));
    const std::string name = core::UnquoteText(MapFile().AttachedFileList.back());
    const std::string ext = UpperExtension(name);
    const std::string path = listed ? located(*listed) : std::string();
    // A name that no file can have loads nothing, and the message says why.
    const auto reportFailure = [&] {
        if (listed)
            ReportAttachedFileError(name);
        else
            platform::MessageDlg(core::ResourceString("Could not load attached file") + "\r\n" + refused,
                                 platform::MsgDlgType::Error, platform::mbOK);
    };
    const bool replaceStores = !core::TheMapSession().KeepMapObjects;
    auto readStore = [&](bool& seen, bool loaded, auto reader) {
        // Only the first file of each kind is considered. The flag is set before the other tests,
        // so a second waypoint file is passed over even if the first one failed.
        if (seen) return;
        seen = true;
        // When map objects are kept and the store already holds some, the attached file is left
        // aside without a message.
        if (!replaceStores && loaded) return;
        if (listed && core::FileExists(path)) reader(path);
        else reportFailure();
    };
    if (ext == ".PLT") {
        // Files beyond the limit stay in the list but are not loaded, and no message appears.
        if (state.mapTracks >= MaxMapTracksFromFile) return;
        // The count rises only on success, so the next file reuses the slot of one that failed.
        if (listed && ReadMapTrackFile(state.mapTracks + 1, path)) ++state.mapTracks;
        else reportFailure();
    } else if (ext == ".PNT") {
        if (state.mapPointSets >= MaxMapTracksFromFile) return;
        if (listed && ReadMapPointFile(state.mapPointSets + 1, path)) ++state.mapPointSets;
        else reportFailure();
    } else if (ext == ".WPT") {
        readStore(state.waypointsSeen, data::AnyWaypoints(), ReadWaypointFile);
    } else if (ext == ".EVT") {
        readStore(state.eventsSeen, data::AnyEvents(), ReadEventFile);
    } else if (ext == ".RTE") {
        readStore(state.routesSeen, AnyRouteLoaded(), ReadRouteFile);
    }
}

// An MF line and the two lines after it; false (nothing read after the MF line) when the
// number is outside the table.
bool ReadFeature(const std::string& line, Lines& lines)
{
    const int n = GetCommaInt(line, 2, 0);
    if (n < 1 || n > MapFeatureSlots) return false;
    MapFeatures& f = MapFeatureTable[static_cast<std::size_t>(n)];
    // The control must be freed before the record is cleared on the next line, or the pointer to
    // it would be lost.
    FreeControl(f.Control);
    f = ClearedMapFeature();
    ReadMapFeatureFields(line, n, f);
    f.Lat = GetCommaFloat(line, 4, 0);
    f.Lon = GetCommaFloat(line, 5, 0);
    f.Locked = GetCommaInt(line, 12, 0);
    // Two lines follow the MF line in a fixed order, attachment then comment, and both are taken
    // even when empty.
    f.AttachedFile = ReadMapFeatureAttachment(lines.Take());
    f.Comment = core::DecodeLineBreaks(lines.Take());
    // Made last, when the record is complete.
    MapViewHooks().CreateMapFeatureControl(n);
    return true;
}

bool ReadComment(const std::string& line, Lines& lines)
{
    const int n = GetCommaInt(line, 2, 0);
    if (n < 1 || n > MapCommentSlots) return false;
    MapComments& c = MapCommentTable[static_cast<std::size_t>(n)];
    // Frees the control left in this slot by an earlier comment before a new one is made at the
    // end.
    FreeControl(c.Control);
    c.Lat = GetCommaFloat(line, 3, 0);
    c.Lon = GetCommaFloat(line, 4, 0);
    ReadMapCommentFields(line, c);
    // Line breaks are carried encoded, so a multi-line comment stays one line.
    c.Text = core::DecodeLineBreaks(lines.Take());
    MapViewHooks().CreateMapCommentControl(n);
    return true;
}

// The lines after the calibration section.
void ReadObjectLines(Lines& lines, const std::string& mapFilePath)
{
    // Lives for a single read, so the limits and the "first file only" rule start afresh with each
    // map.
    AttachedFiles attached;
    std::string line;
    while (lines.Next(line)) {
        // Lines that match no key are passed over. This covers the section titles as well as MMPLL
        // and MM1B, whose values FinishMapRead works out from the calibration. ReadBorderLine does
        // its work inside the condition, hence the branch with an empty body.
        const std::string key = Key(line, 6);
        if (key == "TF") {
            // The rest of the line: a comma belongs to the name.
            const std::size_t comma = line.find(',');
            const std::string name =
                comma == std::string::npos ? std::string() : core::TrimBlanks(line.substr(comma + 1));
            if (!name.empty()) ReadAttachedFile(name, mapFilePath, attached);
        } else if (key == "MF") {
            ReadFeature(line, lines);
        } else if (key == "MC") {
            ReadComment(line, lines);
        } else if (ReadBorderLine(line, MapFile().MapBorderPointCount, MapFile().MapBorderX, MapFile().MapBorderY,
                                  MapFile().MapScaleFactor)) {
        } else if (key == "MM0") {
            // Stored as exactly "Yes" or "No", the form that FormatMapFile compares with.
            core::TheSettings().MapMovingMapFlag = StartsYes(GetCommaField(line, 2, "No")) ? "Yes" : "No";
        } else if (key == "MCPC") {
            data::MapPolyCal = StartsYes(GetCommaField(line, 2, "No"));
        } else if (key == "LLGRID") {
            ReadLatLonGridLine(line);
        } else if (key == "GRGRID") {
            ReadOtherGridLine(line);
        } else if (key == "MOP") {
            // Field 2 is a descriptive label, so the position starts at field 3.
            MapFile().MapOpenX = GetCommaInt(line, 3, 0);
            MapFile().MapOpenY = GetCommaInt(line, 4, 0);
        }
    }
}

// Reads by position, so each Take must stay in its place even when the line is not used. The order
// of the assignments matters too: datum before the conversion of kept objects, scale factor before
// the calibration points.
void ReadHeaderAndCalibration(Lines& lines, const std::string& replacementImage)
{
    lines.Take();  // any header is accepted
    core::TheMapSession().MapName = core::Truncated(lines.Take(), 50);
    const std::string imageLine = lines.Take();
    // A replacement image chosen by the caller wins over the name in the file, but the line has
    // been consumed either way.
    core::TheMapSession().MapImageFileName =
        replacementImage.empty() ? platform::PathFromFileText(imageLine) : replacementImage;

    const std::string codeLine = lines.Take();
    const std::size_t c1 = codeLine.find(',');
    const std::size_t c2 = c1 == std::string::npos ? c1 : codeLine.find(',', c1 + 1);
    // The code is whatever follows the second comma, further commas included: "1 ,Map Code,A,B"
    // gives "A,B".
    if (c2 != std::string::npos) MapFile().MapCode = core::Truncated(codeLine.substr(c2 + 1), 60);

    const std::string datumLine = lines.Take();
    data::Calibration().MapDatumName = core::Truncated(DatumField(datumLine, 1), data::MapDatumNameLength);
    core::TheMapSession().ShiftDatumName = core::Truncated(GetCommaField(datumLine, 2, ""), 40);
    core::TheMapSession().AutoShiftLatSeconds = GetCommaFloat(datumLine, 3, 0);
    core::TheMapSession().AutoShiftLonSeconds = GetCommaFloat(datumLine, 4, 0);
    core::TheMapSession().ShiftEllipsoidName = core::Truncated(DatumField(datumLine, 5), 40);
    // Set before the datum is looked up and the kept objects are converted, so that both work with
    // this map's ellipsoid.
    geodesy::SetUserDatumEllipsoid(core::TheMapSession().ShiftEllipsoidName);
    core::TheMapSession().SourceDatumIndex = geodesy::FindDatumIndex(data::Calibration().MapDatumName);
    ConvertKeptObjectsToMapDatum();

    const std::string scaleLine = lines.Take();
    // Put back to 1 first, so that a file without an MSF line does not take over the factor of the
    // map before it.
    MapFile().MapScaleFactor = 1.0;
    if (core::Truncated(GetCommaField(scaleLine, 1, ""), 10) == "MSF") {
        const double f = GetCommaFloat(scaleLine, 2, 1.0);
        // A zero or unusable factor would divide every pixel by zero: ignore it.
        if (std::isfinite(f) && f > 0.0) MapFile().MapScaleFactor = f;
    }
    // The second reserved line; its content is not used.
    lines.Take();

    const std::string variationLine = lines.Take();
    data::Calibration().MapMagVariationText.degrees = core::Truncated(GetCommaField(variationLine, 2, ""), 10);
    data::Calibration().MapMagVariationText.minutes = core::Truncated(GetCommaField(variationLine, 3, ""), 10);
    data::Calibration().MapMagVariationText.hemisphere =
        core::Truncated(core::TranslateEWToLocal(GetCommaField(variationLine, 4, "W")), 10);

    const std::string projectionLine = lines.Take();
    data::Calibration().MapProjectionName = OldProjectionName(projectionLine);
    // The line is made of label and value pairs after the name, so the values stand in fields 4, 6
    // and 8. A missing value means no for the first two and yes for the third.
    data::MapPolyCal = StartsYes(GetCommaField(projectionLine, 4, "No").substr(0, 3));
    data::MapAutoCalOnly = StartsYes(GetCommaField(projectionLine, 6, "No").substr(0, 3));
    core::TheMapSession().UseChartPolynomial = StartsYes(GetCommaField(projectionLine, 8, "Yes").substr(0, 3));

    // A file without a projection line must not inherit the previous map's parameters.
    data::ResetProjectionParams();
    data::ClearCalibrationPoints(data::MaxCalPoints);
    std::string line;
    // Point and projection lines may come in any order here. The loop ends at the title of the
    // feature section, which it consumes, or at the end of the text; ReadObjectLines goes on from
    // there.
    while (lines.Next(line)) {
        const std::string first = GetCommaField(line, 1, "");
        if (first.substr(0, 10) == "Map Featur") break;
        if (first.rfind("Point", 0) == 0)
            ReadCalPointLine(line, data::Calibration().CalPoints, MapFile().MapScaleFactor);
        else if (first.rfind("Projection", 0) == 0) ReadProjectionSetupLine(line, geodesy::MapProjection());
    }
}

// After the calibration: the image, then the map's own objects and options.
void OpenImageAndResetMapObjects()
{
    data::CalculateMapCalibration();
    // If the named image cannot be loaded, the loader is called again with an empty name, and the
    // read goes on.
    if (!images::LoadMapImage(core::TheMapSession().MapImageFileName, true, 0)) images::LoadMapImage("", true, 0);
    ClearAllMapTracks();
    ClearAllMapPointSets();
    // Must be emptied before the object lines are read, as ReadAttachedFile only ever appends.
    MapFile().AttachedFileList.clear();
    core::TheSettings().MapMovingMapFlag = "No";
    // Cleared so that the last map's value does not remain if ComputeMapScale cannot work out a
    // new one.
    MapFile().MapMetresPerPixelX = 0.0;
    // Until a neat line is read the border is the new image's rectangle, never the last map's.
    SetNeatLineToImage(core::TheMapSession().MapImageWidth, core::TheMapSession().MapImageHeight);
    // Marks the neat line as not read. The first MMPXY or MM1A line overwrites it; if it is still
    // there at the end, ComputeMapScale tells the user that the map file lacks information.
    MapFile().MapBorderX[1] = NoNeatLineMarker;
    MapFile().MapOpenX = MapFile().MapOpenY = 0;
    core::TheMapSession().MapLoaded = true;
}

// A path as the file's text holds it; a name that no file can have, kept as it was read,
// goes back as it came.
std::string NameText(const std::string& path)
{
    try {
        return platform::PathToFileText(path);
    } catch (const platform::PathHoldsNul&) {
        return path;
    }
}

void FinishMapRead()
{
    // Needs the image size and the calibration, so it runs only after both were read. It also
    // brings the border points inside the image and fills in their positions.
    ComputeMapScale(core::TheMapSession().MapImageWidth, core::TheMapSession().MapImageHeight);
    ComputeMapOutline();
    MapViewHooks().BuildGridClipPolygon(MapFile().ClipToNeatLine, true);
}

// The symbol field holds the symbol's whole file name, padded to its width of 30, with the
// comma code so that a comma in the name does not split the line. In UTF-8 209 also leads
// letters, and maps written before hold the name as it stands, where 209 is a letter of the
// code page: the first reading that names a symbol on the disk is taken, the name as this
// writer means it when none does (written back, each reading gives the same field).
std::string SymbolFileField(const std::string& name) { return core::PadRightSpacesWhole(core::EncodeCommas(name), 30); }

std::string SymbolFileOfField(const std::string& field)
{
    // Equal readings are dropped while their order is kept, so a plain name without special
    // characters is tried just once.
    std::vector<std::string> readings;
    for (std::string reading : {core::DecodeCommasBesideUtf8(field), core::DecodeCommas(field), field})
        if (std::find(readings.begin(), readings.end(), reading) == readings.end())
            readings.push_back(std::move(reading));
    return platform::FirstNamedPath(readings,
                                    [](const std::string& name) { return core::ResolveFeatureSymbol(name) != "$$$"; });
}

}  // namespace

void ReadMapFeatureFields(const std::string& line, int slot, MapFeatures& f)
{
    // The defaults stand in for fields that shorter lines lack. Lat, Lon and the lock flag are not
    // set here; ReadFeature reads those itself.
    f.Name = core::DecodeCommas(GetCommaField(line, 3, ""));
    f.Code = GetCommaInt(line, 6, 0);
    f.TextColor = GetCommaInt(line, 7, 0xFFFFFF);
    f.FillColor = GetCommaInt(line, 8, 0xFF0000);
    f.SymbolFile = SymbolFileOfField(GetCommaField(line, 9, ""));
    f.CreateWaypoint = GetCommaInt(line, 10, 1);
    // Without a name in the file, the waypoint is called after its slot, for example "MF7".
    f.WaypointName = core::Truncated(
        core::DecodeCommas(GetCommaField(line, 11, "MF" + std::to_string(slot))), MapFeatureWaypointNameLength);
}

std::string ReadMapFeatureAttachment(const std::string& line)
{
    // "$$$" is the resolver's answer for a file it did not find, so only readings that lead to a
    // file are accepted. A name that cannot be a path is returned as it stands.
    return PathOfName(line, [](const std::string& path) { return core::ResolveAttachedFile(path) != "$$$"; })
        .value_or(line);
}

void ReadMapCommentFields(const std::string& line, MapComments& c)
{
    // Takes only the look of the comment, fields 5 to 11; ReadComment handles the position and the
    // text.
    c.Code = GetCommaInt(line, 5, 0);
    c.TextColor = GetCommaInt(line, 6, 0);
    c.BoxColor = GetCommaInt(line, 7, 0x00FF00);
    c.Width = GetCommaInt(line, 8, 98);
    c.Height = GetCommaInt(line, 9, 20);
    c.FontSize = GetCommaInt(line, 10, 7);
    c.FontStyle = GetCommaInt(line, 11, 0);
}

void ConvertKeptObjectsToMapDatum()
{
    const int to = core::TheMapSession().SourceDatumIndex;
    const int from = MapFile().PreviousMapDatumIndex;
    const double toLat = core::TheMapSession().AutoShiftLatSeconds, toLon = core::TheMapSession().AutoShiftLonSeconds;
    const double fromLat = MapFile().PreviousShiftLatSeconds, fromLon = MapFile().PreviousShiftLonSeconds;
    // The shifts are compared as well as the index, because two maps may name the same datum with
    // different shifts. A negative previous index means that there is nothing to convert from.
    if (core::TheMapSession().KeepMapObjects && from >= 0 && (from != to || fromLat != toLat || fromLon != toLon)) {
        data::ConvertWaypointsDatum(from, to, fromLat, fromLon, toLat, toLon);
        data::ConvertEventsDatum(from, to, fromLat, fromLon, toLat, toLon);
        ConvertTracksDatum(from, to, fromLat, fromLon, toLat, toLon);
        ConvertPointSetsDatum(from, to, fromLat, fromLon, toLat, toLon);
        data::ConvertRoutesDatum(from, to, fromLat, fromLon, toLat, toLon);
    }
    // Done even when nothing was converted, because cached pixels belong to the calibration of the
    // map before.
    ResetTrackPixelCache();
}

// Builds the complete text in memory and writes nothing itself. The first lines must keep their
// number and order, since ReadHeaderAndCalibration knows them only by position.
std::string FormatMapFile()
{
    std::string out;
    const auto add = [&out](const std::string& line) { AppendFileLine(out, line); };
    add(MapFileHeader);
    add(core::TheMapSession().MapName);
    add(NameText(core::TheMapSession().MapImageFileName));
    // The label takes 12 characters, which leaves 60 for the code, the same limit that the reader
    // applies.
    add(core::Truncated("1 ,Map Code," + MapFile().MapCode, 72));
    add(data::Calibration().MapDatumName + "," + core::TheMapSession().ShiftDatumName + "," +
        Real(core::TheMapSession().AutoShiftLatSeconds, 9, 4) + "," +
        Real(core::TheMapSession().AutoShiftLonSeconds, 9, 4) + "," + core::TheMapSession().ShiftEllipsoidName);
    // Stands where the reader looks for an MSF line. Calibration points and MMPXY pixels were
    // already rescaled while reading, so the saved text needs no factor.
    add("Reserved 1");
    add("Reserved 2");
    add("Magnetic Variation," + core::CommaToPoint(data::Calibration().MapMagVariationText.degrees) + "," +
        core::CommaToPoint(data::Calibration().MapMagVariationText.minutes) + "," +
        core::TranslateEWToCanonical(data::Calibration().MapMagVariationText.hemisphere));
    add("Map Projection," + data::Calibration().MapProjectionName + ",PolyCal," + YesNo(data::MapPolyCal) +
        ",AutoCalOnly," + YesNo(data::MapAutoCalOnly) + ",BSBUseWPX," +
        YesNo(core::TheMapSession().UseChartPolynomial));
    // All points are written, the empty ones too, so each number keeps its own line.
    for (int n = 1; n <= data::MaxCalPoints; ++n)
        add(PointLine(n, data::Calibration().CalPoints[static_cast<std::size_t>(n)]));
    add(ProjectionLine());

    // The reader recognises the end of the calibration by the first ten characters of this title,
    // so its beginning must not change.
    add("Map Feature = MF ; Map Comment = MC     These follow if they exist");
    for (int n = 1; n <= MapFeatureSlots; ++n) {
        const MapFeatures& f = MapFeatureTable[static_cast<std::size_t>(n)];
        if (!IsUsedSlot(f)) continue;
        // Free texts go through EncodeCommas, since a plain comma would shift the fields after it.
        // The slot number is stored, so gaps in the table survive a save and a load.
        add("MF," + Int(n, 4) + "," + core::EncodeCommas(f.Name) + "," + Real(f.Lat, 11, 6) + "," +
            Real(f.Lon, 11, 6) + "," + Int(f.Code, 2) + "," + Int(f.TextColor, 10) + "," +
            Int(f.FillColor, 10) + "," + SymbolFileField(f.SymbolFile) + "," +
            std::to_string(f.CreateWaypoint) + "," +
            core::PadRightSpaces(core::EncodeCommas(f.WaypointName), 14) + "," + std::to_string(f.Locked));
        add(NameText(f.AttachedFile));
        // Line breaks are encoded to keep the comment on one line; the reader takes exactly two
        // lines after each MF line.
        add(core::EncodeLineBreaks(f.Comment));
    }
    for (int n = 1; n <= MapCommentSlots; ++n) {
        const MapComments& c = MapCommentTable[static_cast<std::size_t>(n)];
        if (!IsUsedSlot(c)) continue;
        add("MC," + Int(n, 4) + "," + Real(c.Lat, 11, 6) + "," + Real(c.Lon, 11, 6) + "," + Int(c.Code, 2) +
            "," + Int(c.TextColor, 10) + "," + Int(c.BoxColor, 10) + "," + Int(c.Width, 5) + "," +
            std::to_string(c.Height) + "," + std::to_string(c.FontSize) + "," + std::to_string(c.FontStyle));
        add(core::EncodeLineBreaks(c.Text));
    }

    add("Track File = TF      These follow if they exist");
    for (const std::string& name : MapFile().AttachedFileList) add("TF," + NameText(name));

    add("Moving Map Parameters = MM?    These follow if they exist");
    add(std::string("MM0,") + (core::TheSettings().MapMovingMapFlag == "Yes" ? "Yes" : "No"));
    // The neat line is left out when corners 3 and 4 are both at the origin, as they are while no
    // border has been set.
    if (MapFile().MapBorderX[3] != 0 || MapFile().MapBorderY[3] != 0 || MapFile().MapBorderX[4] != 0 ||
        MapFile().MapBorderY[4] != 0) {
        const int count = std::clamp(MapFile().MapBorderPointCount, 0, MaxNeatLinePoints);
        add("MMPNUM," + std::to_string(count));
        for (int i = 1; i <= count; ++i)
            add("MMPXY," + std::to_string(i) + "," + std::to_string(MapFile().MapBorderX[static_cast<std::size_t>(i)]) +
                "," + std::to_string(MapFile().MapBorderY[static_cast<std::size_t>(i)]));
        // Positions are written for the same points, but reading ignores them and derives them
        // again from the pixels.
        for (int i = 1; i <= count; ++i)
            add("MMPLL," + std::to_string(i) + "," + Real(MapFile().MapBorderLon[static_cast<std::size_t>(i)], 11, 6) +
                "," + Real(MapFile().MapBorderLat[static_cast<std::size_t>(i)], 11, 6));
    }
    add("MM1B," + Real(MapFile().MapMetresPerPixelX, 8, 6));
    // Compared in the canonical language, because the stored text is in the user's own.
    const auto noGrid = [](const std::string& t) { return core::TranslateGridIntervalToCanonical(t) == "No Grid"; };
    if (!noGrid(core::TheMapSession().SavedLatLonGridSettings.LineIntervalText)) {
        add("LL Grid Setup");
        add(LatLonGridLine(core::TheMapSession().SavedLatLonGridSettings));
    }
    if (!noGrid(core::TheMapSession().SavedOtherGridSettings.LineIntervalText)) {
        add("Other Grid Setup");
        add(OtherGridLine(core::TheMapSession().SavedOtherGridSettings));
    }
    add("MOP,Map Open Position," + std::to_string(MapFile().MapOpenX) + "," + std::to_string(MapFile().MapOpenY));
    add("IWH,Map Image Width/Height," + std::to_string(core::TheMapSession().MapImageWidth) + "," +
        std::to_string(core::TheMapSession().MapImageHeight));
    return out;
}

bool WriteMapFile(const std::string& path)
{
    // A blank map has no file: what is kept for it waits in memory for Save Map File.
    if (core::IsBlank(path))
        throw FileWriteError(core::ResourceString("This Map has no Map File yet. Use Save Map File to save it."));
    if (core::CheckFileWritable(path)) return false;
    // Marked before the write begins, so the mark stands even when the write then fails.
    MapShellHooks().MarkMapIndexOutOfDate();
    try {
        WriteFileAtomically(path, FormatMapFile());
    } catch (const FileDamagedError&) {
        // Only damage to the file itself sets the button to false; other write errors pass through
        // and leave the button as it was.
        data::UpdateMapFileButton(false);
        throw;
    }
    data::UpdateMapFileButton(true);
    return true;
}

bool WriteMapFileReportingErrors(const std::string& path)
{
    // Turns a write error into a message and false. False also comes back, without a message from
    // here, when WriteMapFile itself returns it.
    try {
        return WriteMapFile(path);
    } catch (const FileWriteError& error) {
        ShowFileError(error.what());
        return false;
    }
}

// Reads a map from text already in memory; the path serves to find attached files and to fill the
// list of recent maps. On false the state holds what was read before the damaged line, with the
// derived values brought up to date.
bool ReadMapFileText(const std::string& text, const std::string& mapFilePath, const std::string& replacementImage,
                     std::string* failure)
{
    core::TheMapSession().BlankMapShown = false;
    data::UpdateMapFileButton(true);
    core::TheMapSession().ZoomPercent = 100.0;
    core::TheMapSession().ZoomScale = 1.0;
    MapViewHooks().SetZoomText("100");

    bool ok = true;
    Lines lines(text);
    try {
        ReadHeaderAndCalibration(lines, replacementImage);
        OpenImageAndResetMapObjects();
        ReadObjectLines(lines, mapFilePath);
    } catch (const core::ConversionError& e) {
        // A damaged line: the map keeps what was read and the derived values follow. Other
        // failures (of the image reader, of memory) reach the map opener's guard.
        ok = false;
        // The reason goes to the caller, who decides how to show it; the pointer may be null.
        if (failure) *failure = e.what();
    }
    // Runs after a failure too, so scale and outline belong to the new state and not to the map
    // before.
    FinishMapRead();
    // A map that stopped at a damaged line gives way to the blank map: it is no map to reopen.
    if (ok) MapShellHooks().AddRecentMapFile(mapFilePath);
    data::RefreshMapFeatureControls();
    data::StoreOverview().RefreshOverview();
    data::StoreSimulator().SimGpsRefresh();
    data::StoreMapView().RepaintMap();
    return ok;
}

bool ReadMapFile(const std::string& path, const std::string& replacementImage, std::string* failure)
{
    // An empty path is a request for the blank map and counts as success.
    if (path.empty()) {
        ResetToBlankMap();
        return true;
    }
    std::string text;
    if (!ReadWholeFile(path, text)) {
        if (failure) *failure = core::ResourceString(UnreadableFileText);
        return false;
    }
    return ReadMapFileText(text, path, replacementImage, failure);
}

void SetNeatLineToImage(int w, int h)
{
    MapFile().MapBorderPointCount = 4;
    // Entry 0 is a filler because points count from 1. The corners run from top left to top right,
    // bottom right and bottom left.
    const std::array<int, 5> xs{0, 0, w, w, 0}, ys{0, 0, 0, h, h};  // points 1..4
    for (std::size_t i = 1; i <= 4; ++i) {
        MapFile().MapBorderX[i] = xs[i];
        MapFile().MapBorderY[i] = ys[i];
    }
}

void ComputeMapScale(int w, int h)
{
    // Works from the centre of the image and two points 200 pixels away, one below and one to the
    // right. If any of the three has no position, the scale and the up direction stay unchanged.
    const int cx = w / 2, cy = h / 2;
    const double lat0 = data::MapPixelToLat(cx, cy), lon0 = data::MapPixelToLon(cx, cy);
    const double latY = data::MapPixelToLat(cx, cy + 200), lonY = data::MapPixelToLon(cx, cy + 200);
    const double latX = data::MapPixelToLat(cx + 200, cy), lonX = data::MapPixelToLon(cx + 200, cy);
    const auto failed = [](double v) { return v == core::NoPosition; };
    if (!failed(lat0) && !failed(lon0) && !failed(latY) && !failed(lonY) && !failed(latX) && !failed(lonX)) {
        // Metres between the centre and a pixel 200 away; a UTM difference within one zone.
        const auto metres = [&](double lat, double lon, bool northing) {
            std::string z0, z1;
            double e0 = 0, n0 = 0, e1 = 0, n1 = 0;
            geodesy::LatLonToUtm(z0, e0, n0, lat0, lon0, core::TheMapSession().SourceDatumIndex);
            geodesy::LatLonToUtm(z1, e1, n1, lat, lon, core::TheMapSession().SourceDatumIndex);
            // Grid coordinates can only be subtracted within one zone; across a zone border the
            // distance over the ground is used instead.
            if (z0 == z1) return northing ? std::fabs(n1 - n0) : std::fabs(e1 - e0);
            return geodesy::DistanceInUnit("meters", lat0, lon0, lat, lon);
        };
        // A difference of 500 m over the 200 pixels gives 2.5 metres per pixel.
        MapFile().MapMetresPerPixelY = metres(latY, lonY, true) / 200.0;
        MapFile().MapMetresPerPixelX = metres(latX, lonX, false) / 200.0;
        // Image rows grow downwards, so the bearing from the lower point to the centre is the
        // direction of "up". It is brought into -180 to 180: 350 becomes -10.
        double up = geodesy::BearingDegrees(latY, lonY, lat0, lon0);
        if (up > 180.0) up -= 360.0;
        MapFile().MapUpDirection = up;
    }

    if (w != 0 && MapFile().MapBorderX[1] == NoNeatLineMarker) {
        platform::ShowMessage(core::ResourceString(
            "This map file is missing information, it may have been recently imported using just a TFW file. "
            "Save the map after it is loaded to save the information required."));
        // The marker must give way to a real pixel before the loop below uses it as a coordinate.
        MapFile().MapBorderX[1] = 0;
    }
    const int count = std::clamp(MapFile().MapBorderPointCount, 0, MaxNeatLinePoints);
    for (int i = 1; i <= count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (w != 0) {
            // Points beyond the image are pulled to its edge: x = 1200 in an image 1000 wide
            // becomes 1000. Without an image, w is 0 and only negative values are corrected.
            MapFile().MapBorderX[k] = std::min(MapFile().MapBorderX[k], w);
            MapFile().MapBorderY[k] = std::min(MapFile().MapBorderY[k], h);
        }
        MapFile().MapBorderX[k] = std::max(MapFile().MapBorderX[k], 0);
        MapFile().MapBorderY[k] = std::max(MapFile().MapBorderY[k], 0);
        // Worked out after the clamping, so position and pixel describe the same point.
        MapFile().MapBorderLon[k] = data::MapPixelToLon(MapFile().MapBorderX[k], MapFile().MapBorderY[k]);
        MapFile().MapBorderLat[k] = data::MapPixelToLat(MapFile().MapBorderX[k], MapFile().MapBorderY[k]);
    }
}

void ComputeMapOutline()
{
    const int w = core::TheMapSession().MapImageWidth, h = core::TheMapSession().MapImageHeight;
    const std::array<int, 4> xs{0, w, w, 0}, ys{0, 0, h, h};
    for (std::size_t i = 0; i < 4; ++i) {
        double lat = data::MapPixelToLat(xs[i], ys[i]);
        double lon = data::MapPixelToLon(xs[i], ys[i]);
        // Each corner is moved outwards by one degree, up for the top row and down for the bottom
        // row. A top left corner at 50 N, 10 E becomes 51 N, 9 E. On the left side the longitude
        // stops at -180.
        lat += ys[i] == 0 ? 1.0 : -1.0;
        lon = xs[i] == 0 ? std::max(lon - 1.0, -180.0) : lon + 1.0;
        MapFile().MapOutlineLat[i] = lat;
        MapFile().MapOutlineLon[i] = lon;
    }
}

namespace detail {
MapFileState mapFileState;
}

void ResetMapFileState() { detail::mapFileState = MapFileState{}; }
// Ties ResetMapFileState to a name for the program's state reset, as map_calibration.cpp does for
// its own state.
const platform::StateReset mapFileReset{"data/map_file", ResetMapFileState};

}  // namespace data
