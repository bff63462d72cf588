// BSB and NOS/GEO chart header readers.
#include "mapmaking/chart_header.h"
#include "core/unknown_values.h"

#include <cmath>
#include <fstream>
#include <vector>

#include "core/globals.h"
#include "core/keyword_translation.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "data/map_calibration.h"
#include "mapmaking/import_support.h"
#include "platform/cp1252.h"

namespace mapmaking {
namespace {

// Turns the text header of a scanned chart into a TChartHeader, either from the chart file alone
// or from a .geo file followed by its chart. Each reader resets the header, loads the text up to
// Ctrl-Z, joins continuation lines into records and hands each record's value to the field its key
// selects. Reference points also go straight into the shared calibration table, which the reset
// leaves alone, so points from an earlier chart remain unless overwritten. A reader succeeds only
// when the chart's width was found.
constexpr char CtrlZ = 26;
constexpr std::size_t MaxValueLength = 255;

// The file's text up to its first Ctrl-Z (which ends a chart's text header and keeps
// the reader out of the image data). False when the file cannot be read.
bool ReadHeaderText(const std::string& path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    text.clear();
    char buffer[4096];
    // The last block is usually shorter than the buffer, which makes read fail although bytes
    // arrived; gcount keeps those from being lost.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        const std::string_view chunk(buffer, static_cast<std::size_t>(file.gcount()));
        const std::size_t end = chunk.find(CtrlZ);
        text.append(chunk.substr(0, end));
        if (end != std::string_view::npos) break;
    }
    // Reaching the end of the file is normal here; only a real read error counts as failure.
    return !file.bad();
}

std::vector<std::string> PhysicalLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t lf = text.find('\n', start);
        // A last line without a line feed is still returned, and empty lines are kept. Text that
        // ends in a line feed yields no extra empty line.
        if (lf == std::string::npos) lf = text.size();
        std::string line = text.substr(start, lf - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = lf + 1;
    }
    return lines;
}

// Records: a line with the continuation lines (four leading blanks) that follow it,
// each trimmed and joined with a comma.
std::vector<std::string> Records(const std::string& text)
{
    std::vector<std::string> records;
    for (const std::string& line : PhysicalLines(text)) {
        // "BSB/NA=HARBOUR" followed by "    RA=100,200" becomes "BSB/NA=HARBOUR,RA=100,200". An
        // indented line at the very start has nothing to join and stands as its own record.
        if (!records.empty() && line.rfind("    ", 0) == 0)
            records.back() += "," + core::TrimBlanks(line);
        else
            records.push_back(line);
    }
    return records;
}

// The text after the first occurrence of item in value (at most 255 characters);
// false when the item is absent.
bool ItemText(const std::string& value, const std::string& item, std::string& text)
{
    const std::size_t at = value.find(item);
    if (at == std::string::npos) return false;
    // The text runs on past the item into those behind it, so callers still take comma fields from
    // it: "NA=" in "NA=HARBOUR,RA=100,200" gives "HARBOUR,RA=100,200", whose first field is the
    // name.
    text = value.substr(at + item.size(), MaxValueLength);
    return true;
}

// Degree, minute and hemisphere texts of one coordinate of a chart reference point.
void SetDegreeTexts(double d, std::string& deg, std::string& min, std::string& letter, const char* negative,
                    const char* positive)
{
    letter = core::HemisphereLetter(d < 0 ? negative : positive);  // as the calibration boxes show it
    // The sign now lives in the letter alone. A latitude of -12.505 becomes the southern letter,
    // 12 degrees and 30.3 minutes; zero takes the positive letter.
    const double a = std::fabs(d);
    const double whole = std::trunc(a);
    deg = core::TrimBlanks(core::FormatGeneral(whole, 15, 0));
    min = core::TrimBlanks(core::FormatGeneral((a - whole) * 60.0, 7, 4));
}

void SetReferencePoint(TChartHeader& h, int n, const std::string& x, const std::string& y, double lat, double lon)
{
    // Point numbers outside the table have no place to go.
    if (n < 1 || n > MaxChartRefPoints) return;
    const auto i = static_cast<std::size_t>(n);
    // A point is stored twice: as texts in the shared calibration table, and as decimal degrees in
    // the header under the same number. A repeated number overwrites the earlier point.
    data::TCalPoint& p = data::Calibration().CalPoints[i];
    p.x = core::Truncated(x, data::CalPointTextLength);
    p.y = core::Truncated(y, data::CalPointTextLength);
    h.RefLat[i] = lat;
    h.RefLon[i] = lon;
    SetDegreeTexts(lat, p.latdeg, p.latmin, p.latns, "S", "N");
    SetDegreeTexts(lon, p.longdeg, p.longmin, p.longew, "W", "E");
}

void SetOutlinePoint(TChartHeader& h, int n, double lat, double lon)
{
    if (n < 1 || n > MaxChartOutlinePoints) return;
    h.OutlineLat[static_cast<std::size_t>(n)] = lat;
    h.OutlineLon[static_cast<std::size_t>(n)] = lon;
    // This is the highest number seen, not a tally. After points 1, 2 and 5 it is 5, and entries 3
    // and 4 keep the NoPosition set by ResetChartHeader.
    h.OutlineCount = std::max(h.OutlineCount, n);
}

// An outline across the date line: eastern longitudes become -180 so the border stays
// one polygon on the western side.
void FixDateLine(TChartHeader& h)
{
    bool east = false, west = false;
    for (int i = 1; i <= h.OutlineCount; ++i) {
        const double lon = h.OutlineLon[static_cast<std::size_t>(i)];
        east = east || lon > 90;
        west = west || lon < -90;
    }
    // Both far sides must occur, so a chart across Greenwich from -5 to 5 is left alone.
    // Longitudes 170, 179 and -175 become -180, -180 and -175.
    if (!(east && west)) return;
    for (int i = 1; i <= h.OutlineCount; ++i) {
        double& lon = h.OutlineLon[static_cast<std::size_t>(i)];
        if (lon > 0) lon = -180;
    }
}

void ReadPolynomial(const std::string& value, images::TBsbPolynomial& p)
{
    // The first field is read as a whole number; entry i then comes from field i + 1, so entry 12
    // is the thirteenth field.
    p[0] = core::GetCommaInt(value, 1, 0);
    for (int i = 1; i <= 12; ++i) p[static_cast<std::size_t>(i)] = core::GetCommaFloat(value, i + 1, 0);
}

// Dispatches one record by its key, which must match in upper case; records with other keys are
// ignored. Items missing from a record leave the header's present value in place, so the defaults
// from ResetChartHeader survive.
void ReadKapRecord(const std::string& key, const std::string& value, TChartHeader& h)
{
    std::string t;
    if (key == "BSB") {
        if (ItemText(value, "NA=", t)) h.Name = core::GetCommaField(t, 1, "");
        if (ItemText(value, "RA=", t)) {
            h.Width = core::GetCommaInt(t, 1, 0);
            h.Height = core::GetCommaInt(t, 2, 0);
        }
    } else if (key == "KNP" || key == "KNQ") {
        if (key == "KNP") {
            if (ItemText(value, "GD=", t)) h.DatumText = core::UpperCaseText(core::GetCommaField(t, 1, ""));
            if (ItemText(value, "PR=", t)) h.ProjectionText = core::GetCommaField(t, 1, "");
            if (ItemText(value, "PP=", t)) h.PP = core::GetCommaFloat(t, 1, 0);
        } else if (ItemText(value, "PC=", t)) {
            h.ProjectionCode = core::GetCommaField(t, 1, "");
        }
        // KNP and KNQ records fill the same six parameters, so when both carry an item, the later
        // record wins.
        double* params[] = {&h.P1, &h.P2, &h.P3, &h.P4, &h.P5, &h.P6};
        for (int i = 0; i < 6; ++i)
            if (ItemText(value, "P" + std::to_string(i + 1) + "=", t)) *params[i] = core::GetCommaFloat(t, 1, 0);
    } else if (key == "REF" || key == "FEF") {
        // The fields are point number, x, y, latitude, longitude. SetReferencePoint drops a number
        // of 0.
        SetReferencePoint(h, core::GetCommaInt(value, 1, 0), core::GetCommaField(value, 2, "0"),
                          core::GetCommaField(value, 3, "0"), core::GetCommaFloat(value, 4, 0),
                          core::GetCommaFloat(value, 5, 0));
    } else if (key == "PLY") {
        SetOutlinePoint(h, core::GetCommaInt(value, 1, 1), core::GetCommaFloat(value, 2, 0),
                        core::GetCommaFloat(value, 3, 0));
    } else if (key == "DTM") {
        h.DtmLatShift = core::GetCommaFloat(value, 1, 0);
        h.DtmLonShift = core::GetCommaFloat(value, 2, 0);
        h.HasDtm = true;
    } else if (key == "WPX") {
        ReadPolynomial(value, h.Wpx);
    } else if (key == "WPY") {
        ReadPolynomial(value, h.Wpy);
    } else if (key == "PWX") {
        ReadPolynomial(value, h.Pwx);
    } else if (key == "PWY") {
        ReadPolynomial(value, h.Pwy);
    } else if (key == "CPH") {
        h.Cph = core::GetCommaFloat(value, 1, 0);
    }
}

// Splits a record at the first separator at position 2 or later; false when it has none.
bool SplitRecord(const std::string& record, char separator, std::string& key, std::string& value)
{
    const std::size_t at = record.find(separator);
    if (at == std::string::npos || at == 0) return false;
    key = record.substr(0, at);
    // Later separators stay in the value: "BSB/NA=A/B" splits into "BSB" and "NA=A/B". The length
    // limit applies to the joined record, continuation lines included.
    value = record.substr(at + 1, MaxValueLength);
    return true;
}

// The number in characters first..first+2 (1-based) of a key, truncated.
int KeyNumber(const std::string& key, std::size_t first)
{
    // "POINT12" read from character 6 gives 12. A key with nothing behind its word gives 0, which
    // the point setters reject.
    if (key.size() < first) return 0;
    return core::TruncToInt(core::TextToFloat(key.substr(first - 1, 3)));
}

std::string Word(const std::string& value, int n) { return core::GetWordField(value, n, "0"); }

// Appends the chart's header lines to "kapheaders.dat" when the user created that file.
void LogKapHeader(const std::string& chartFileName, const std::string& text)
{
    const std::string log = core::TheProgramFiles().ProgramFolder + "/kapheaders.dat";
    if (!core::FileExists(log)) return;
    std::ofstream out(log, std::ios::binary | std::ios::app);
    out << "\r\n" << platform::PathToFileText(chartFileName) << "\r\n\r\n";
    for (const std::string& line : PhysicalLines(text)) out << line << "\r\n";
}

}  // namespace

void ResetChartHeader(TChartHeader& h)
{
    // The assignment below wipes the whole header, but the readers open their files by these two
    // names right after the reset.
    const std::string chart = h.ChartFileName, geo = h.GeoFileName;
    h = TChartHeader{};
    h.ChartFileName = chart;
    h.GeoFileName = geo;
    // These values stand when the chart's header names no datum or projection.
    h.DatumText = "WGS84";
    h.ProjectionText = "Mercator";
    h.P2 = 1.0;
    h.P5 = h.P6 = core::ParamUnset;
    // Marks every outline entry as empty, so that gaps in the chart's vertex numbers can be
    // recognised.
    h.OutlineLat.fill(core::NoPosition);
    h.OutlineLon.fill(core::NoPosition);
}

void ParseKapHeaderText(const std::string& text, TChartHeader& h)
{
    for (const std::string& record : Records(text)) {
        // A remark line that mentions NDI only sets the flag; it is not split into key and value.
        if (!record.empty() && record[0] == '!' && record.find("NDI") != std::string::npos) {
            h.IsNdi = true;
            continue;
        }
        std::string key, value;
        if (SplitRecord(record, '/', key, value)) ReadKapRecord(key, value, h);
    }
    // Has to follow the last record, because the test needs the complete outline.
    FixDateLine(h);
}

void ParseGeoText(const std::string& text, TChartHeader& h)
{
    for (const std::string& record : Records(text)) {
        std::string key, value;
        if (!SplitRecord(record, '=', key, value)) continue;
        // Keys in this format match in any letter case, unlike those of the KAP header.
        key = core::UpperCaseText(key);
        if (key == "NAME") {
            h.Name = value;
        } else if (key == "DATUM") {
            h.DatumText = value;
        } else if (key.rfind("POINT", 0) == 0) {
            // The words are longitude, latitude, y, x, so they are passed in reverse. Words -70.5,
            // 42.25, 300 and 120 give x 120, y 300, latitude 42.25 and longitude -70.5. A VERTEX
            // record has latitude first.
            SetReferencePoint(h, KeyNumber(key, 6), Word(value, 4), Word(value, 3), core::TextToFloat(Word(value, 2)),
                              core::TextToFloat(Word(value, 1)));
        } else if (key.rfind("VERTEX", 0) == 0) {
            SetOutlinePoint(h, KeyNumber(key, 7), core::TextToFloat(Word(value, 1)), core::TextToFloat(Word(value, 2)));
        } else if (key == "LATITUDE OFFSET") {
            h.DtmLatShift = core::GetCommaFloat(value, 1, 0);
            h.HasDtm = true;
        } else if (key == "LONGITUDE OFFSET") {
            h.DtmLonShift = core::GetCommaFloat(value, 1, 0);
        }
    }
    FixDateLine(h);
}

void ParseNosHeaderText(const std::string& text, TChartHeader& h)
{
    for (const std::string& record : Records(text)) {
        std::string key, value, t;
        if (!SplitRecord(record, '/', key, value) || key != "NOS" || !ItemText(value, "RA=", t)) continue;
        // Width and height are the third and fourth numbers here, not the first two as in a BSB
        // record. "RA=0,0,4000,3001" gives width 4000 and height 3000.
        h.Width = core::GetCommaInt(t, 3, 0);
        h.Height = core::GetCommaInt(t, 4, 0) - 1;
    }
}

bool ReadKapHeader(TChartHeader& h)
{
    ResetChartHeader(h);
    std::string text;
    if (!ReadHeaderText(h.ChartFileName, text)) return false;
    // Logged before parsing, so a header that yields no width is recorded as well.
    LogKapHeader(h.ChartFileName, text);
    ParseKapHeaderText(text, h);
    return h.Width != 0;
}

bool ReadGeoHeader(TChartHeader& h)
{
    ResetChartHeader(h);
    std::string text;
    if (!ReadHeaderText(h.GeoFileName, text)) return false;
    ParseGeoText(text, h);
    // The .geo file supplies the points and the outline, while the image size stands in the chart
    // file itself, so both must be readable. On failure the header keeps whatever was read up to
    // then.
    if (!ReadHeaderText(h.ChartFileName, text)) return false;
    ParseNosHeaderText(text, h);
    return h.Width != 0;
}

// Returns 0 when a line starts with a reference point key, 1 when there is none, and 2 when the
// file is absent or unreadable. It looks only at line starts and changes neither a header nor the
// calibration points.
int TestNavigationChart(const std::string& fileName)
{
    const bool nos = core::UpperCaseText(fileName).find(".NOS") != std::string::npos;
    // A NOS chart has its reference points in the .geo file of the same name, so that file is
    // tested in its place.
    const std::string tested = nos ? core::ChangeFileExt(fileName, ".geo") : fileName;
    std::string text;
    if (!core::FileExists(tested) || !ReadHeaderText(tested, text)) return 2;
    for (const std::string& line : PhysicalLines(text)) {
        const std::string t = core::UpperCaseText(core::TrimBlanks(line));
        if (t.rfind("REF/", 0) == 0 || t.rfind("FEF/", 0) == 0 || t.rfind("POINT", 0) == 0) return 0;
    }
    return 1;
}

}  // namespace mapmaking
