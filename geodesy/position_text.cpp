// Position text formatting and parsing over the grid dispatch and the shared number
// formatters; the shapes (widths, fill characters, separators) are fixed.
#include "geodesy/position_text.h"
#include "core/unknown_values.h"

#include <cmath>
#include <stdexcept>

#include "core/globals.h"
#include "core/keyword_translation.h"
#include "core/string_helpers.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/grid_dispatch.h"

namespace geodesy {

namespace {
// The signs are single bytes of a Latin-1 style code page, not UTF-8. The blank after each sign
// separates it from the next part, so a text without a hemisphere letter ends in a blank unless it
// is trimmed.
const std::string Degree = "\xB0 ";
const std::string Minute = "\xB4 ";
const std::string Second = "\" ";

// Degrees and minutes of |value|; minutes at or over the threshold carry into the degrees.
struct DegMin {
    // Holds magnitudes; the sign is lost here and has to come from the original value.
    double degrees, minutes;
};
// The threshold belongs to the number of decimals shown: half a unit of the last one below 60.
// With three decimals 47.999995 has 59.9997 minutes, which would print as 60.000; the carry makes
// it 48 and 0.
DegMin SplitDegMin(double value, double carryThreshold) {
    const double v = std::fabs(value);
    DegMin r{std::trunc(v), (v - std::trunc(v)) * 60.0};
    if (r.minutes >= carryThreshold) {
        r.minutes = 0;
        r.degrees += 1;
    }
    return r;
}

// Degrees, whole minutes and seconds of |value|; seconds at or over the threshold carry
// into the minutes, and minutes over 59.9 into the degrees.
struct DegMinSec {
    double degrees, minutes, seconds;
};
// With a threshold of 59.95, the value 10.99999 splits into 10, 59 and 59.964. The seconds carry
// makes the minutes 60, and these carry in turn, giving 11, 0 and 0.
DegMinSec SplitDegMinSec(double value, double secondsCarry) {
    const double v = std::fabs(value);
    const double minutes = (v - std::trunc(v)) * 60.0;
    DegMinSec r{std::trunc(v), std::trunc(minutes), (minutes - std::trunc(minutes)) * 60.0};
    if (r.seconds >= secondsCarry) {
        r.seconds = 0;
        r.minutes += 1;
    }
    // Must follow the seconds carry, which is what can bring the minutes to 60. They are whole
    // numbers held in a double, so 59.9 separates 59 from 60 without an exact comparison.
    if (r.minutes > 59.9) {
        r.minutes = 0;
        r.degrees += 1;
    }
    return r;
}

// Letter of a coordinate; exactly 0 has none.
std::string Hemisphere(double value, bool latitude) {
    if (value == 0) return "";
    if (latitude) return core::HemisphereLetter(value < 0 ? "S" : "N");
    return core::HemisphereLetter(value < 0 ? "W" : "E");
}

// Blanks, not zeros, fill the degrees to three places, so that latitudes and longitudes line up.
std::string PaddedDegrees(double degrees) { return core::PadLeftSpaces(core::FormatFixed(degrees, 3, 0), 3); }

// One coordinate of the lat/lon text without its leading blanks.
std::string CoordinateText(double value, bool latitude) {
    const std::string h = Hemisphere(value, latitude);
    // Decimal degrees get no padding, unlike the two forms below.
    if (core::TheMapSession().LatLonFormat == "d") return core::FormatFixed(std::fabs(value), 10, 6) + Degree + h;
    if (core::TheMapSession().LatLonFormat == "dms") {
        // Seconds show one decimal, hence the carry at 59.95.
        const DegMinSec d = SplitDegMinSec(value, 59.95);
        return PaddedDegrees(d.degrees) + Degree + core::PadLeftZeros(core::FormatFixed(d.minutes, 2, 0), 2) +
               Minute + core::PadLeftZeros(core::FormatFixed(d.seconds, 4, 1), 4) + Second + h;
    }
    // Also serves every format other than "d" and "dms", whereas FormatLatLonValue gives an empty
    // text for an unknown one. Minutes are zero-filled to six characters: 5.25 reads 05.250.
    const DegMin d = SplitDegMin(value, 59.9995);
    return PaddedDegrees(d.degrees) + Degree + core::PadLeftZeros(core::FormatFixed(d.minutes, 6, 3), 6) +
           Minute + h;
}

// The grid reference as the grid dispatch gives it, with the presets for "outside".
struct GridReference {
    // The values shown when the dispatch leaves its outputs alone.
    std::string zone = "--";
    double easting = 0, northing = 0;
    std::string et, nt;  // whole metres with "E" / "N", at most 9 characters
};
GridReference LookUpGrid(double lat, double lon, int datum) {
    GridReference g;
    // The northing comes after the position in this call, not next to the easting. The grid is
    // chosen by the session's position format, which the callers also use to pick the layout.
    geodesy::LatLonToGrid(core::TheMapSession().PositionFormat, g.zone, g.easting, lat, lon, g.northing, datum);
    // The cut keeps the text within the nine characters that Padded and Grouped lay out.
    g.et = (core::FormatFixed(g.easting, 8, 0) + "E").substr(0, 9);
    g.nt = (core::FormatFixed(g.northing, 8, 0) + "N").substr(0, 9);
    return g;
}

// Zeros go in first and count the letter as a place; blanks then fill up to nine. With zeros = 6,
// "42E" becomes "00042E" and then gets three blanks in front.
std::string Padded(const std::string& text, int zeros) {
    return core::PadLeftSpaces(core::PadLeftZeros(text, zeros), 9);
}

// "  166021E" -> "  1 66 021E": the 3-2-4 groups of the UTM texts.
std::string Grouped(const std::string& text) {
    // Filling to nine characters first also guarantees that the substr positions exist; on a
    // shorter text the last one could throw.
    const std::string t = core::PadLeftSpaces(text, 9);
    return t.substr(0, 3) + " " + t.substr(3, 2) + " " + t.substr(5, 4);
}

// Leading zeros are part of an MGRS reference, since its digits are read by place: 42 m is written
// 00042.
std::string MgrsDigits(double value) { return core::PadLeftZeros(core::FormatFixed(value, 20, 0), 5); }

struct LabelledGrid {
    const char* code;
    const char* positionLabel;  // in FormatPosition
    const char* panelLabel;     // in FormatGridPositionText
};
// Grids shown as a label, 6-zero easting and 7-zero northing (8-zero in the panel).
constexpr LabelledGrid LabelledGrids[] = {
    {"f1", "  F-I ", " F-I  "},
    {"f2", "  F-II ", " F-II  "},
    {"f3", "  F-III ", " F-III  "},
    {"f4", "  F-IV ", " F-IV  "},
    {"mtsp2500", "  MTSP2500 ", " MTSP2500  "},
    {"italy1", "  ITALY1 ", " ITALY1  "},
    {"italy2", "  ITALY2 ", " ITALY2  "},
    {"vicmap", "  VICMAP ", " VICMAP  "},
    {"vicgrid", "  VICGRID ", " VICGRID  "},
};
// Gives a pointer into the constant table, valid for the whole run, or null for a code that has a
// layout of its own or none.
const LabelledGrid* FindLabelledGrid(const std::string& code) {
    for (const LabelledGrid& grid : LabelledGrids)
        if (code == grid.code) return &grid;
    return nullptr;
}

// The unrounded minutes of |value|, from 0 to below 60, for the edit fields.
double MinutesOf(double value) {
    const double v = std::fabs(value);
    return (v - std::trunc(v)) * 60.0;
}

// Takes the sign from the original value because the split degrees have none: for -0.5 the degrees
// are 0, and the minus would otherwise vanish.
std::string SignedDegrees(double value, double degrees) {
    std::string text = value < 0 ? "-" : "";
    return text += core::FormatFixed(degrees, 18, 0);
}

}  // namespace

std::string FormatPosition(bool tabBeforeGrid, bool toDisplayDatum, double lat, double lon) {
    // Tested before the datum shift, which would change the mark into an ordinary number that no
    // longer compares equal.
    if (lat == core::NoPosition || lon == core::NoPosition) return "Error";
    int datum = core::TheMapSession().SourceDatumIndex;
    // A display datum index of 0 means none is chosen; the position then stays on the source
    // datum.
    if (toDisplayDatum && core::TheMapSession().DisplayDatumIndex != 0) {
        // Shifts the local copies, so both the lat/lon text and the grid reference below show the
        // shifted position.
        geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, core::TheMapSession().DisplayDatumIndex, lat,
                              lon);
        // The grid must be computed on the datum the position is now on; keeping the source index
        // would project it on the wrong ellipsoid.
        datum = core::TheMapSession().DisplayDatumIndex;
    }
    std::string text = "   " + CoordinateText(lat, true) + "    " + CoordinateText(lon, false);
    // The tab is written together with a grid part, so a format without one gets no trailing tab.
    const std::string t = tabBeforeGrid ? "\t" : "";
    const std::string& code = core::TheMapSession().PositionFormat;
    const GridReference g = LookUpGrid(lat, lon, datum);
    if (code == "bng" || code == "ig")
        text += t + "   " + g.zone + "  " + Padded(g.et, 6) + "   " + Padded(g.nt, 6);
    else if (code == "nzg" || code == "sg" || code == "sw")
        text += t + "   " + Padded(g.et, 8) + "   " + Padded(g.nt, 8);
    else if (code == "user")
        text += t + "   " + g.et + "   " + g.nt;
    else if (const LabelledGrid* grid = FindLabelledGrid(code))
        text += t + grid->positionLabel + Padded(g.et, 6) + "   " + Padded(g.nt, 7);
    else if (code == "mgrs")
        text += t + "   " + g.zone + " " + MgrsDigits(g.easting) + " " + MgrsDigits(g.northing);
    else if (code == "mh")
        text += t + "   " + g.zone;
    else if (code == "utm")
        text += t + "   " + g.zone + "  " + Grouped(g.et) + "   " + Grouped(g.nt);
    // A position format matched by no branch leaves the lat/lon text alone.
    return text;
}

std::string FormatLatitudeText(double lat) {
    if (lat == core::NoPosition) return "Error #1";
    // An exception while formatting becomes the same text as a missing position, so the caller
    // gets something to show; FormatPosition has no such catch.
    try {
        std::string text = " ";
        return text += CoordinateText(lat, true);
    } catch (const std::exception&) {
        return "Error #1";
    }
}

std::string FormatLongitudeText(double lon) {
    if (lon == core::NoPosition) return "Error #1";
    try {
        std::string text = " ";
        return text += CoordinateText(lon, false);
    } catch (const std::exception&) {
        return "Error #1";
    }
}

// Does not shift the position itself: it picks the display datum if one is set and takes lat and
// lon as already on it. FormatPosition, by contrast, converts.
std::string FormatGridPositionText(double lat, double lon) {
    if (lat == core::NoPosition || lon == core::NoPosition) return "Error #1";
    try {
        const int datum = core::TheMapSession().DisplayDatumIndex != 0 ? core::TheMapSession().DisplayDatumIndex
                                                                 : core::TheMapSession().SourceDatumIndex;
        const std::string& code = core::TheMapSession().PositionFormat;
        const GridReference g = LookUpGrid(lat, lon, datum);
        if (code == "bng" || code == "ig")
            return std::string(code == "bng" ? " BNG  " : " IG  ") + g.zone + "  " + Padded(g.et, 6) + "   " +
                   Padded(g.nt, 6);
        if (code == "nzg" || code == "sg" || code == "sw") {
            const char* label = code == "nzg" ? " NZG  " : code == "sg" ? " SG  " : " SUI  ";
            return std::string(label) + Padded(g.et, 8) + "   " + Padded(g.nt, 8);
        }
        if (code == "user") return std::string(" User  ") + g.et + "   " + g.nt;
        if (const LabelledGrid* grid = FindLabelledGrid(code))
            return std::string(grid->panelLabel) + Padded(g.et, 8) + "   " + Padded(g.nt, 8);
        if (code == "mgrs")
            return std::string(" MGRS ") + g.zone + "  " + MgrsDigits(g.easting) + " " + MgrsDigits(g.northing);
        if (code == "mh") return std::string(" MH  ") + g.zone;
        if (code == "utm") return std::string(" UTM  ") + g.zone + "  " + Grouped(g.et) + "   " + Grouped(g.nt);
        // An unknown format gives an empty text rather than an error.
        return "";
    } catch (const std::exception&) {
        return "Error #1";
    }
}

// Gives the compact form. Unlike Hemisphere, a value of exactly 0 gets a letter here, N or E, and
// a kind other than "lat" or "lon" gets none.
std::string FormatLatLonValue(const std::string& kind, double value) {
    std::string letter;
    if (kind == "lat") letter = core::HemisphereLetter(value < 0 ? "S" : "N");
    if (kind == "lon") letter = core::HemisphereLetter(value < 0 ? "W" : "E");
    std::string text;
    if (core::TheMapSession().LatLonFormat == "d") {
        // Ten characters just hold three degree digits, the decimal sign and six decimals. Zeros
        // are stripped before the degree sign is added, while they are still at the end.
        text = core::StripTrailingZeros(core::FormatFixed(std::fabs(value), 10, 6).substr(0, 10)) + Degree + letter;
    } else if (core::TheMapSession().LatLonFormat == "dm") {
        // This compact form carries at 59.9995 although it shows four decimals.
        const DegMin d = SplitDegMin(value, 59.9995);
        // Padding has to precede the stripping, as it counts the full four decimals: 5.25 goes
        // through 05.2500 to 05.25. The other way round the width would be filled with extra zeros
        // in front.
        text = core::FormatFixed(d.degrees, 3, 0) + Degree +
               core::StripTrailingZeros(core::PadLeftZeros(core::FormatFixed(d.minutes, 7, 4), 7)) + Minute + letter;
    } else if (core::TheMapSession().LatLonFormat == "dms") {
        // Whole seconds are shown, so the carry is at 59.5; 59.6 would otherwise print as 60.
        const DegMinSec d = SplitDegMinSec(value, 59.5);
        text = core::FormatFixed(d.degrees, 3, 0) + Degree + core::PadLeftZeros(core::FormatFixed(d.minutes, 2, 0), 2) +
               Minute + core::PadLeftZeros(core::FormatFixed(d.seconds, 2, 0), 2) + Second + letter;
    }
    // Removes the blank after the last sign when there is no letter.
    return core::TrimBlanks(text);
}

// Uses a minus sign instead of a hemisphere letter: -7.5 becomes "-7 30.000".
std::string FormatDegMin3(double value) {
    const DegMin d = SplitDegMin(value, 59.9995);
    return core::TrimBlanks(SignedDegrees(value, d.degrees) + " " +
                      core::PadLeftZeros(core::FormatFixed(d.minutes, 6, 3), 6));
}

std::string FormatDegMin4(double value) {
    // Four decimals need the finer threshold; 59.9997 minutes stay as they are here, while
    // FormatDegMin3 carries them into the degrees.
    const DegMin d = SplitDegMin(value, 59.99995);
    return core::TrimBlanks(SignedDegrees(value, d.degrees) + " " +
                      core::PadLeftZeros(core::FormatFixed(d.minutes, 7, 4), 7));
}

// Same signed form with seconds: -7.5125 has 30.75 minutes and becomes "-7 30 45.0".
std::string FormatDegMinSec(double value) {
    const DegMinSec d = SplitDegMinSec(value, 59.95);
    return core::TrimBlanks(SignedDegrees(value, d.degrees) + " " +
                      core::PadLeftZeros(core::FormatFixed(d.minutes, 2, 0), 2) + " " +
                      core::PadLeftZeros(core::FormatFixed(d.seconds, 4, 1), 4));
}

// Truncates rather than rounds, because the fraction goes into the minutes: 47.9 gives 47, and
// rounding up would count it twice. The sign is left to the hemisphere field.
std::string FormatWholeDegrees(double value) {
    return core::FormatFixed(std::trunc(std::fabs(value)), 18, 0);
}

std::string FormatMinutesOnly(double value) { return core::FormatFixed(MinutesOf(value), 7, 4); }

void ShowLatLonInEdits(const std::string& kind, TLatLonEdits& edits, double value) {
    // An unset value leaves hemisphere, degrees and minutes as they are, but the label below still
    // follows the session's format.
    const bool hasValue = value != core::ParamUnset;
    auto setLabel = [&](const std::string& caption) {
        // A label that is blank stays blank; the caption replaces existing text alone.
        if (!core::IsBlank(edits.MinutesLabel)) edits.MinutesLabel = caption;
    };
    if (hasValue) {
        if (kind == "lat") edits.Hemisphere = core::HemisphereLetter(value < 0 ? "S" : "N");
        if (kind == "lon") edits.Hemisphere = core::HemisphereLetter(value < 0 ? "W" : "E");
        edits.Degrees = FormatWholeDegrees(value);
    }
    const double v = std::fabs(value);
    if (core::TheMapSession().LatLonFormat == "d") {
        if (hasValue) {
            // The minutes field receives the fraction with its decimal sign, so 47.123456 shows 47
            // and ".123456". That leading sign is how NormalizeMinutesText recognises a fraction
            // of a degree.
            const std::string text = core::FormatFixed(v, 15, 6);
            std::size_t mark = text.find('.');
            // The formatter may write a comma as decimal sign.
            if (mark == std::string::npos) mark = text.find(',');
            edits.Minutes = mark == std::string::npos ? "" : text.substr(mark);
        }
        setLabel(".dddddd");
    } else if (core::TheMapSession().LatLonFormat == "dm") {
        if (hasValue) edits.Minutes = FormatMinutesOnly(v);
        setLabel(core::ResourceString("Minutes.m"));
    } else if (core::TheMapSession().LatLonFormat == "dms") {
        if (hasValue) {
            const double minutes = MinutesOf(v);
            // Minutes and seconds are joined by the blank at which NormalizeMinutesText splits
            // them: 47.5125 gives "30 45.0000".
            edits.Minutes = core::FormatFixed(std::trunc(minutes), 18, 0) + " " +
                            core::TrimBlanks(core::FormatFixed((minutes - std::trunc(minutes)) * 60.0, 15, 4));
        }
        setLabel(core::ResourceString("Min Secs.s"));
    }
}

double DegMinTextToDegrees(core::Axis axis, const std::string& degreesText, const std::string& minutesText,
                           const std::string& hemisphereText) {
    // Both fields must be filled; whole degrees with a blank minutes field give 0, not the
    // degrees.
    if (core::IsBlank(degreesText) || core::IsBlank(minutesText)) return 0;
    // Signs typed into the fields are dropped, since the hemisphere alone decides: 47, 30 and
    // south give -47.5.
    const double result = std::fabs(core::StrToFloat(degreesText)) + std::fabs(core::StrToFloat(minutesText)) / 60.0;
    const std::string hemisphere = core::HemisphereKeyword(axis, hemisphereText);
    // The hemisphere text is turned into its key letter before comparing; whatever does not yield
    // S or W for the axis counts as positive.
    return hemisphere == (axis == core::Axis::Latitude ? "S" : "W") ? -result : result;
}

namespace {

bool HoldsDigit(const std::string& text) {
    return text.find_first_of("0123456789") != std::string::npos;
}

// One part of a "minutes seconds" text: a number without a sign of its own (the sign of a
// position is its hemisphere; "-30 10" is no 29.833 minutes).
bool TryUnsignedPart(const std::string& part, double& value) {
    // A sign is refused before the number is read, as the conversion itself could accept it. The
    // empty test guards the access to the first character.
    const std::string p = core::TrimBlanks(part);
    return !p.empty() && p[0] != '-' && p[0] != '+' && core::TryStrToFloat(p, value);
}

}  // namespace

std::string NormalizeMinutesText(const std::string& text) {
    // A text that is no minutes (no digit, a signed part, a part that is no number: a pasted
    // "30,5 10"; minutes beyond any number) is left as it came, for the reader of the minutes
    // to refuse rather than read as another number.
    const std::string t = core::TrimBlanks(text);
    // Also covers the empty text, so t[0] exists further down.
    if (!HoldsDigit(t)) return t;
    double minutes = 0;
    // A blank marks the "minutes seconds" form. The text was trimmed, so this one stands between
    // two parts, and extra blanks after it are trimmed from the second part.
    const std::size_t blank = t.find(' ');
    if (blank != std::string::npos) {
        double seconds = 0;
        if (!TryUnsignedPart(t.substr(0, blank), minutes) || !TryUnsignedPart(t.substr(blank + 1), seconds))
            return t;
        // "30 45" gives 30 + 45 / 60 = 30.75 minutes.
        minutes += seconds / 60.0;
    } else if (t[0] == '.' || t[0] == ',') {
        // A fraction of a degree, begun with either decimal sign whatever the program's.
        double fraction = 0;
        // The typed sign is replaced by a point, so ".5125" and ",5125" both read as 0.5125
        // degrees, which is 30.75 minutes.
        if (!core::TryStrToFloat("0." + t.substr(1), fraction)) return t;
        minutes = fraction * 60.0;
    } else {
        // A single number is already decimal minutes and goes on as typed.
        return t;
    }
    // Plain decimal minutes (a field cut to its width reads them as typed): 9 significant
    // digits, none finer than 1e-10 minutes (far below a millimetre).
    return std::isfinite(minutes) ? core::PlainDecimalText(minutes, 9, 10) : t;
}

// Reads back the fields ShowLatLonInEdits fills. The minutes text must be normalised first,
// because DegMinTextToDegrees takes it as decimal minutes: ".5" would count as half a minute
// instead of half a degree.
double DegMinEditsToDegrees(core::Axis axis, const std::string& degreesText, const std::string& minutesText,
                            const std::string& hemisphereText) {
    return DegMinTextToDegrees(axis, degreesText, NormalizeMinutesText(minutesText), hemisphereText);
}

}  // namespace geodesy
