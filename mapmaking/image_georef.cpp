// Image georeference readers.
#include "mapmaking/image_georef.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "images/ecw.h"
#include "images/image_reader.h"
#include "mapmaking/import_support.h"
#include "platform/dialogs.h"

namespace mapmaking {
namespace {

// Turns the text beside a map image, or an image library's file information, into one TImageGeoref
// record. Apart from the ECW reader, each Read function loads a limited part of its file and hands
// the bytes to the Parse function of that layout, which needs no file. Several readers may fill
// the same record in turn, so their order matters: fields set through SetIfBlank or SetIfZero keep
// the first value found, while fields assigned directly take the latest.
constexpr std::size_t MetadataBytes = 45000;
constexpr std::size_t WorldFileBytes = 250;
constexpr std::size_t AfterKeyLength = 250;
constexpr std::size_t ScaleTextLength = 20;

bool ReadHead(const std::string& path, std::size_t limit, std::string& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    // The buffer starts at the full limit and is cut to the bytes really read, so a file shorter
    // than the limit is a success. Only a file that cannot be opened gives false; an empty one
    // gives true and no bytes.
    bytes.assign(limit, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(limit));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return true;
}

// Lines cut at each line feed, carriage returns dropped.
std::vector<std::string> Lines(const std::string& bytes)
{
    // Starting with one empty line keeps lines.back() valid for the first character. "a\nb\n" ends
    // as "a", "b" and an empty third line, which is dropped below; blank lines in the middle stay,
    // because the callers count lines.
    std::vector<std::string> lines(1);
    for (char c : bytes) {
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\r')
            lines.back() += c;
    }
    if (lines.back().empty()) lines.pop_back();
    return lines;
}

// Up to 250 characters after the first occurrence of key, trimmed.
std::string TextAfter(const std::string& line, const std::string& key)
{
    // The search respects case, so callers with an upper-case key pass the upper-cased line.
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return {};
    return core::TrimBlanks(line.substr(at + key.size(), AfterKeyLength));
}
double NumberAfter(const std::string& line, const std::string& key) { return core::TextToFloat(TextAfter(line, key)); }

// Up to 250 characters after the tag, cut at the next tag.
std::string TagContent(const std::string& line, const std::string& tag)
{
    // Tag and content must stand on the same line: "<UTMZONE>17</UTMZONE>" gives "17", because the
    // text is cut at the "<" of the closing tag.
    const std::size_t at = line.find(tag);
    if (at == std::string::npos) return {};
    return TextBeforeTag(line.substr(at + tag.size(), AfterKeyLength));
}

void SetIfBlank(std::string& field, const std::string& value)
{
    // Keeps the value of the source read first, which gives the order of the readers its meaning.
    if (core::IsBlank(field)) field = value;
}
void SetIfZero(double& field, double value)
{
    // Exactly 0 means "not found yet", so such a bound stays open to a later source.
    if (field == 0) field = value;
}

// A central meridian as the number of its UTM zone.
std::string ZoneOfMeridian(double meridian) { return std::to_string(core::TruncToInt((meridian + 183) / 6)); }

// The four neat-line bounds from "<WEST|EAST|NORTH|SOUTH><rest>" keys.
void ReadBounds(const std::string& line, const std::string& rest, const std::string& numberKey, TImageGeoref& g)
{
    // The side's name and rest form the full key, while numberKey is only its tail, after which
    // the number starts. With "_BOUNDING_COORDINATE:" and "COORDINATE:", the line
    // "WEST_BOUNDING_COORDINATE: -81.5" sets West to -81.5. The line must already be in upper
    // case.
    const std::pair<const char*, double*> bounds[] = {{"WEST", &g.West}, {"EAST", &g.East}, {"NORTH", &g.North},
                                                       {"SOUTH", &g.South}};
    for (auto [side, field] : bounds)
        if (Contains(line, side + rest)) SetIfZero(*field, NumberAfter(line, numberKey));
}

// The world-file line layout shared by ".tfw", ".jgw" and ".sdw": x step, rotation of
// northing per column, rotation of easting per row, y step, then the position of the
// upper-left pixel.
void SetWorldLines(const std::vector<double>& v, TImageGeoref& g)
{
    g.World = {v[0], 0, 0, v[3], v[4], v[5]};
    g.NorthingPerColumn = v[1];
    g.EastingPerRow = v[2];
}

}  // namespace

bool HasWorldData(const TImageGeoref& g)
{
    // Absolute values keep steps such as 2.4 and -2.4 from cancelling out. The rotation terms are
    // not counted.
    double sum = 0;
    for (double w : g.World) sum += std::fabs(w);
    return sum != 0;
}

std::string TextBeforeTag(const std::string& text) { return text.substr(0, text.find('<')); }

void ParseWorldFile(const std::string& bytes, TImageGeoref& g)
{
    // The same limit as in ReadWorldFile, so bytes passed in directly give the same result as the
    // file.
    const std::string head = bytes.substr(0, WorldFileBytes);
    std::vector<double> values(6, 0.0);
    std::size_t start = 0;
    for (double& value : values) {
        // After a last line without a line feed, start is one past the size and substr would
        // throw. A start equal to the size is allowed and gives an empty line. Values not reached
        // stay 0.
        if (start > head.size()) break;
        std::size_t lf = head.find('\n', start);
        if (lf == std::string::npos) lf = head.size();
        // Cutting at the line feed alone leaves the carriage return of a CRLF file on the line;
        // the loop below blanks it.
        std::string line = head.substr(start, lf - start);
        // Whole numbers, exponent included; anything else on the line is ignored.
        for (char& c : line)
            if (!Contains("+-.0123456789Ee", std::string(1, c))) c = ' ';
        value = core::TextToFloat(line);
        start = lf + 1;
    }
    SetWorldLines(values, g);
}

void ParseSdwFile(const std::string& bytes, TImageGeoref& g)
{
    const std::vector<std::string> lines = Lines(bytes.substr(0, MetadataBytes));
    std::vector<double> values(6, 0.0);
    // A short file leaves the missing values at 0, and they are still written to the record.
    for (std::size_t i = 0; i < 6 && i < lines.size(); ++i) values[i] = core::TextToFloat(lines[i]);
    SetWorldLines(values, g);
    // The first six lines are numbers; the seventh is free text that may name the grid and the
    // zone.
    if (lines.size() < 7) return;
    const std::string& line = lines[6];
    if (Contains(line, "AMG")) {
        g.DatumText = "Australian Geodetic 1966";
        g.HemisphereLetter = "S";
    }
    // "Zone 55" gives "55": the first word after the key, whatever its case in the file.
    const std::string upper = core::UpperCaseText(line);
    if (Contains(upper, "ZONE")) SetIfBlank(g.ZoneText, core::GetWordField(TextAfter(upper, "ZONE"), 1, ""));
}

void ParseFgdcText(const std::string& bytes, TImageGeoref& g)
{
    // Taken once before the loop. Tested inside it, the first coordinate stored here would count
    // as world data and stop the resolutions on later lines from being read.
    const bool hadWorld = HasWorldData(g);
    bool utmLineNext = false;
    for (const std::string& original : Lines(bytes.substr(0, MetadataBytes))) {
        const std::string line = core::UpperCaseText(original);
        // The coordinates stand on the line after "UTM X,Y", so the flag set at that key is used
        // up one pass later. The line then goes through the key tests below like the others.
        if (utmLineNext) {
            const std::string t = core::TrimBlanks(line);
            // The flag is raised only when all six world values were 0 at the start. World[1] and
            // World[2] therefore remain 0 and the position belongs to pixel (0, 0).
            g.World[4] = core::GetCommaFloat(t, 1, 0);
            g.World[5] = core::GetCommaFloat(t, 2, 0);
            utmLineNext = false;
        }
        // The key is found in the upper-cased copy but the title is cut from the original line,
        // which keeps its letters as written. The offset has to mean the same place in both
        // strings; 6 is the length of "TITLE:".
        if (const std::size_t at = line.find("TITLE:"); at != std::string::npos)
            g.Title = core::TrimBlanks(original.substr(at + 6, AfterKeyLength));
        // Both spellings of the key end in "DENOMINATOR:", so one cut serves the two.
        if (Contains(line, "SCALE DENOMINATOR:") || Contains(line, "SCALE_DENOMINATOR:"))
            g.ScaleText = core::Truncated(TextAfter(line, "DENOMINATOR:"), ScaleTextLength);
        if (!hadWorld && Contains(line, "1.2.3") && Contains(line, "SUPPLEMENTAL INFORMATION:")) {
            const std::string t = TextAfter(line, "SUPPLEMENTAL INFORMATION:");
            g.World[4] = core::GetCommaFloat(t, 1, 0);
            g.World[5] = core::GetCommaFloat(t, 2, 0);
        }
        if (!hadWorld && Contains(line, "UTM X,Y")) utmLineNext = true;
        if (!hadWorld && (Contains(line, "ABSCISSA RESOLUTION:") || Contains(line, "ABSCISSA_RESOLUTION:")))
            g.World[0] = NumberAfter(line, "RESOLUTION:");
        // The resolution is a size; rows run south on a north-up sheet.
        if (!hadWorld && (Contains(line, "ORDINATE RESOLUTION:") || Contains(line, "ORDINATE_RESOLUTION:")))
            g.World[3] = -std::fabs(NumberAfter(line, "RESOLUTION:"));
        if (Contains(line, "UTM ZONE NUMBER:") || Contains(line, "UTM_ZONE_NUMBER:"))
            SetIfBlank(g.ZoneText, TextAfter(line, "NUMBER:"));
        if (Contains(line, "HORIZONTAL DATUM NAME:") || Contains(line, "HORIZONTAL_DATUM_NAME:"))
            SetIfBlank(g.DatumText, TextAfter(line, "NAME:"));
        // Two calls, because the key is written with blanks in some files and with underscores in
        // others.
        ReadBounds(line, " BOUNDING COORDINATE:", "COORDINATE:", g);
        ReadBounds(line, "_BOUNDING_COORDINATE:", "COORDINATE:", g);
    }
}

void ParseFgdcTagged(const std::string& bytes, TImageGeoref& g)
{
    for (const std::string& original : Lines(bytes.substr(0, MetadataBytes))) {
        if (Contains(original, "<TITLE>")) SetIfBlank(g.Title, TagContent(original, "<TITLE>"));
        std::string line = core::UpperCaseText(original);
        if (const std::size_t at = line.find("TITLE:"); at != std::string::npos)
            SetIfBlank(g.Title, core::TrimBlanks(original.substr(at + 6, AfterKeyLength)));
        if (Contains(original, "<SRCSCALE>"))
            g.ScaleText = core::Truncated(TagContent(original, "<SRCSCALE>"), ScaleTextLength);
        if (Contains(line, "SOURCE_SCALE_DENOMINATOR:"))
            g.ScaleText = core::Truncated(TextAfter(line, "SOURCE_SCALE_DENOMINATOR:"), ScaleTextLength);
        if (Contains(line, "<UTMZONE>")) SetIfBlank(g.ZoneText, TagContent(line, "<UTMZONE>"));
        // A meridian of -81 gives (-81 + 183) / 6 = 17. It is used only while no zone has been
        // found.
        if (Contains(line, "LONGITUDE_OF_CENTRAL_MERIDIAN:"))
            SetIfBlank(g.ZoneText, ZoneOfMeridian(NumberAfter(line, "LONGITUDE_OF_CENTRAL_MERIDIAN:")));
        if (Contains(line, "HORIZONTAL_DATUM_NAME:")) SetIfBlank(g.DatumText, TextAfter(line, "HORIZONTAL_DATUM_NAME:"));
        // Matched in the upper-cased line, so "<westbc>-81.5</westbc>" sets West to -81.5.
        const std::pair<const char*, double*> tags[] = {
            {"<WESTBC>", &g.West}, {"<EASTBC>", &g.East}, {"<NORTHBC>", &g.North}, {"<SOUTHBC>", &g.South}};
        for (auto [tag, field] : tags)
            if (Contains(line, tag)) SetIfZero(*field, core::TextToFloat(TagContent(line, tag)));
        // Plain "key:" lines are accepted in a tagged file too, and fill only the bounds still at
        // 0.
        ReadBounds(line, "_BOUNDING_COORDINATE:", "COORDINATE:", g);
    }
}

void ParseFgdcKeyValue(const std::string& bytes, TImageGeoref& g)
{
    for (const std::string& original : Lines(bytes.substr(0, MetadataBytes))) {
        const std::string line = core::UpperCaseText(original);
        // 7 is the length of "TITLE =", found in the upper-cased copy and cut from the original
        // line.
        if (const std::size_t at = line.find("TITLE ="); at != std::string::npos)
            SetIfBlank(g.Title, core::TrimBlanks(original.substr(at + 7, AfterKeyLength)));
        if (Contains(line, "SOURCE_SCALE_DENOMINATOR ="))
            g.ScaleText = core::Truncated(TextAfter(line, "SOURCE_SCALE_DENOMINATOR ="), ScaleTextLength);
        if (Contains(line, "LONGITUDE_OF_CENTRAL_MERIDIAN ="))
            SetIfBlank(g.ZoneText, ZoneOfMeridian(NumberAfter(line, "LONGITUDE_OF_CENTRAL_MERIDIAN =")));
        if (Contains(line, "HORIZONTAL_DATUM_NAME =")) SetIfBlank(g.DatumText, TextAfter(line, "HORIZONTAL_DATUM_NAME ="));
        ReadBounds(line, "_BOUNDING_COORDINATE =", "COORDINATE =", g);
    }
}

void ParseGeoTiffListing(const std::string& bytes, TImageGeoref& g)
{
    const std::vector<std::string> lines = Lines(bytes);
    // A line past the end counts as 0, so a key on the last line of a cut-off listing does not
    // read outside the vector.
    const auto word = [&lines](std::size_t i, int n) {
        return i < lines.size() ? core::TextToFloat(core::GetWordField(lines[i], n, "0")) : 0.0;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string upper = core::UpperCaseText(line);
        if (Contains(line, "ModelTiepointTag")) {
            // The values follow the key on two lines: first the pixel column and row of the tie
            // point, then its easting and northing.
            g.World[1] = word(i + 1, 1);
            g.World[2] = word(i + 1, 2);
            g.World[4] = word(i + 2, 1);
            g.World[5] = word(i + 2, 2);
        }
        if (Contains(line, "ModelPixelScaleTag")) {
            g.World[0] = word(i + 1, 1);
            // The listing gives the row step as a positive size; the record wants it negative for
            // a north-up image.
            g.World[3] = -word(i + 1, 2);
        }
        if (Contains(line, "PCSCitationGeoKey")) {
            if (Contains(upper, "ZONE")) SetIfBlank(g.ZoneText, core::GetWordField(TextAfter(upper, "ZONE"), 1, ""));
            if (Contains(upper, "NAD27")) SetIfBlank(g.DatumText, "NAD27 CONUS");
            if (Contains(upper, "NAD83")) SetIfBlank(g.DatumText, "NAD83");
        }
        if (Contains(line, "ProjectedCSTypeGeoKey")) {
            // "ZONE_17N" gives the zone "17" and, from the third character, the hemisphere "N".
            // When fewer than three characters are left, the hemisphere stays as it was.
            if (const std::size_t at = upper.find("ZONE_"); at != std::string::npos) {
                SetIfBlank(g.ZoneText, core::TrimBlanks(upper.substr(at + 5, 2)));
                const std::string three = core::TrimBlanks(upper.substr(at + 5, 3));
                if (three.size() == 3) g.HemisphereLetter = three.substr(2, 1);
            }
            // The first key found fills the datum and the later ones then find it taken. "66" and
            // "GD49" are not full names; the import's DatumFromText turns them into datum names.
            const std::pair<const char*, const char*> datums[] = {
                {"NAD27", "NAD27 CONUS"}, {"NAD83", "NAD83"}, {"WGS84", "WGS 84"}, {"66", "66"}, {"GD49", "GD49"}};
            for (auto [key, datum] : datums)
                if (Contains(upper, key)) SetIfBlank(g.DatumText, datum);
            // The New Zealand grid has no zones; "0" keeps the zone text from being blank, so that
            // the import counts it as known.
            if (Contains(upper, "NZ")) {
                g.GridKind = NzGridKind;
                g.ZoneText = "0";
            }
        }
    }
}

void ReadWorldFile(const std::string& fileName, TImageGeoref& g)
{
    std::string bytes;
    if (ReadHead(fileName, WorldFileBytes, bytes)) ParseWorldFile(bytes, g);
}

void ReadSdwFile(const std::string& fileName, TImageGeoref& g)
{
    std::string bytes;
    if (ReadHead(fileName, MetadataBytes, bytes)) ParseSdwFile(bytes, g);
}

void ReadFgdcText(const std::string& fileName, TImageGeoref& g)
{
    std::string bytes;
    if (ReadHead(fileName, MetadataBytes, bytes)) ParseFgdcText(bytes, g);
}

void ReadFgdcTagged(const std::string& fileName, TImageGeoref& g)
{
    std::string bytes;
    if (ReadHead(fileName, MetadataBytes, bytes)) ParseFgdcTagged(bytes, g);
}

void ReadFgdcKeyValue(const std::string& fileName, TImageGeoref& g)
{
    std::string bytes;
    if (ReadHead(fileName, MetadataBytes, bytes)) ParseFgdcKeyValue(bytes, g);
}

void ReadGeoTiffListing(const std::string& listingFile, TImageGeoref& g)
{
    // A listing is a few dozen lines; a megabyte is far beyond any real one.
    std::string bytes;
    if (!ReadHead(listingFile, 1 << 20, bytes)) return;
    ParseGeoTiffListing(bytes, g);
    if (!core::TheProgramFiles().DeveloperMode) std::remove(listingFile.c_str());
}

bool ReadEcwGeoref(const std::string& imageFileName, TImageGeoref& g)
{
    if (!images::EcwLibrary()) {
        platform::MessageDlg(core::ResourceString(images::kEcwMissingText), platform::MsgDlgType::Error,
                             platform::mbOK);
        return false;
    }
    images::ImageFileInfo info;
    // Unreadable file information is not a failure: the record stays as it is and a world file can
    // still supply the position.
    if (!images::CreateImageReader(".ECW")->ReadFileInfo(imageFileName, info)) return true;
    g.DatumText = info.datum;
    g.World[0] = info.cellIncrementX;
    g.World[3] = info.cellIncrementY;
    g.World[4] = info.originX;
    g.World[5] = info.originY;
    const std::string& p = info.projection;
    // The first character is skipped, so "NUTM17" gives "17". The length test comes first because
    // substr(4) throws on a shorter text.
    if (p.size() >= 4 && p.compare(1, 3, "UTM") == 0) g.ZoneText = p.substr(4, 2);
    // "AMG" may stand anywhere in the projection name, while "MGA" must start it. Each match
    // replaces a zone found before.
    if (const std::size_t at = p.find("AMG"); at != std::string::npos) g.ZoneText = p.substr(at + 3, 2);
    if (p.rfind("MGA", 0) == 0) g.ZoneText = p.substr(3, 2);
    return true;
}

}  // namespace mapmaking
