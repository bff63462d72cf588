// The NMEA decoders: sentence dispatch with the RMC > GGA > GLL precedence, the
// checksum rule, the fix values, depth sentences and files, and the exchange file.
#include "gps/nmea_input.h"

#include "app/core/string_helpers.h"
#include "gps/gps_window_links.h"
#include "gps/nmea_host.h"
#include "platform/clock.h"
#include "platform/program_folder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <vector>

namespace gps {

double FixLatitude = 0.0, FixLongitude = 0.0;
double FixSpeedKnots = 0.0;
double FixCourse = 777.0;
double FixTime = 0.0;
bool RmcSeen = false, GgaSeen = false;
double DecoderLastCourse = 0.0;

std::string FixQualityText = "----";
int FixSatellites = 0;
double FixHdop = 0.0;
int DgpsAge = 0;
std::string DgpsStation = "----";

double Lat = 0.0, Lon = 0.0;
double LastCourse = 0.0;
double MagVar = 777.0;
float AltitudeFt = -777.0f;
std::string FixTimeText;
bool DepthSeen = false;

app::TColor DataLampColour = app::clBlack, FixLampColour = app::clBlack;
bool PositionDecodeBusy = false;

// The UTC date of now plus the sentence's hhmmss (blank: now itself).
static double SentenceTime(double now, const std::string& hhmmss);

namespace {

constexpr app::TColor clGreen = 0x008000;
constexpr double kFeetPerMetre = 3.2808;

// The fields of a sentence split once; each is read with the shared field readers, so
// the rules for blanks, defaults and numbers are those of every comma-separated line.
class NmeaFields {
public:
    explicit NmeaFields(const std::string& body)
    {
        std::size_t start = 0;
        for (;;) {
            const auto comma = body.find(',', start);
            fields_.push_back(body.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    std::string Text(int n, const std::string& def) const { return Has(n) ? app::GetCommaField(fields_[n - 1], 1, def) : def; }
    double Float(int n, double def) const { return Has(n) ? app::GetCommaFloat(fields_[n - 1], 1, def) : def; }
    int Int(int n, int def) const { return Has(n) ? app::GetCommaInt(fields_[n - 1], 1, def) : def; }

private:
    bool Has(int n) const { return n >= 1 && n <= static_cast<int>(fields_.size()); }
    std::vector<std::string> fields_;
};

// Whole numbers and feet from received text, held within the range of their types.
int RoundToInt(double v)
{
    if (!(v == v)) return 0;
    return static_cast<int>(std::nearbyint(std::clamp(v, -2147483648.0, 2147483647.0)));
}
float ToFeet(double v)
{
    if (!(v == v)) return -777.0f;
    return static_cast<float>(std::clamp(v, -3.0e38, 3.0e38));
}

int CountCommas(const std::string& line) { return static_cast<int>(std::count(line.begin(), line.end(), ',')); }

// The sentence without its "*hh" checksum, so that the last field reads clean.
std::string WithoutChecksum(const std::string& line)
{
    const auto star = line.find('*');
    return star == std::string::npos ? line : line.substr(0, star);
}

std::string LowerCase(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

double Into360(double angle)
{
    if (angle < 0.0) angle += 360.0;
    if (angle >= 360.0) angle -= 360.0;
    return angle;
}

bool Unknown(double value) { return value == 777.0 || value == -777.0; }

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The checksum of a sentence that carries one; kinds that must carry one fail without.
bool ChecksumAccepted(const std::string& line, bool required)
{
    if (!app::CheckNmeaChecksum) return true;
    const auto star = line.find('*');
    if (star == std::string::npos) return !required;
    if (line.size() - star - 1 != 2) return false;
    const int hi = HexDigit(line[star + 1]), lo = HexDigit(line[star + 2]);
    if (hi < 0 || lo < 0) return false;
    unsigned x = 0;
    for (std::size_t i = 1; i < star; ++i) x ^= static_cast<unsigned char>(line[i]);
    return static_cast<int>(x) == hi * 16 + lo;
}

std::string PanelText() { return NmeaHost().StatusPanelText(1); }
void SetPanelText(const std::string& text) { NmeaHost().SetStatusPanelText(1, text); }
// Texts are appended to status panel 1 only when it already shows something.
void AppendToPanel(const std::string& text)
{
    const std::string current = PanelText();
    if (!current.empty()) SetPanelText(current + text);
}
std::string NoFixText() { return "<" + app::ResourceString("no fix") + ">"; }

void SetFixLamp(bool valid, app::TColor validColour)
{
    FixLampColour = FixLampColour == app::clWhite ? (valid ? validColour : app::clRed) : app::clWhite;
}

void NotifyAltitudeReadout(double depthFt)
{
    if (Unknown(depthFt)) {
        NmeaHost().ShowAltitudeReadout("???");
    } else if (app::AltitudeUnit == "Meters") {
        NmeaHost().ShowAltitudeReadout(app::FormatFixed(depthFt * 0.3048, 15, 1) + " " + app::ResourceString("m"));
    } else {
        NmeaHost().ShowAltitudeReadout(app::FormatFixed(depthFt, 15, 1) + " " + app::ResourceString("ft"));
    }
}

// Depth of a DBT sentence in feet: the metres field, else the feet field; -777 none.
double DbtDepthFeet(const NmeaFields& body)
{
    double depth = body.Float(4, -777.0);
    std::string unit = body.Text(5, "M");
    if (depth == -777.0) {
        depth = body.Float(2, -777.0);
        unit = body.Text(3, "F");
    }
    if (depth != -777.0 && unit == "M") depth *= kFeetPerMetre;
    return depth;
}

std::string ProgramFile(const std::string& name) { return platform::ResolveFileNoCase(app::ProgramFolder, name); }

// The depth that another program leaves in "mmDepth.dat" while "mmDepth.flg" exists.
void ReadDepthFile()
{
    if (!NmeaHost().DepthFileFound() || !platform::FileExistsNoCase(app::ProgramFolder, "mmDepth.flg")) return;
    {
        std::ifstream file(ProgramFile("mmDepth.dat"), std::ios::binary);
        std::string line;
        if (file && app::ReadTextLine(file, line)) {
            line = app::TrimBlanks(line.substr(0, 80));
            const std::string upper = app::UpperCaseText(line);
            if (upper.size() >= 6 && upper.compare(3, 3, "DBT") == 0) {
                const double depth = DbtDepthFeet(NmeaFields(WithoutChecksum(line)));
                AltitudeFt = ToFeet(std::nearbyint(depth));
            }
        }
    }
    std::remove(ProgramFile("mmDepth.flg").c_str());
}

struct BusyMark {
    BusyMark() { PositionDecodeBusy = true; }
    ~BusyMark() { PositionDecodeBusy = false; }
};

void DecodeRmc(const std::string& line, const std::string& tag)
{
    if (CountCommas(line) < 11) return;
    if (!ChecksumAccepted(line, true)) {
        SetPanelText(PanelText() + tag + "<CSum Error>");
        return;
    }
    const NmeaFields body(WithoutChecksum(line));
    const std::string status = body.Text(3, "V");
    AppendToPanel(tag + (status != "A" ? NoFixText() : ""));
    SetFixLamp(status == "A", app::clLime);
    if (status != "A" && !NmeaHost().IgnoreValidDataFlag()) return;

    FixTimeText = body.Text(2, "").substr(0, 6);
    const std::string latText = body.Text(4, "999");
    if (latText == "999") return;
    const std::string hemisphere = body.Text(5, "");
    const std::string lonText = body.Text(6, "999");
    if (lonText == "999") return;
    const std::string eastWest = body.Text(7, "");
    FixLatitude = NmeaPositionToDegrees(latText, hemisphere);
    FixLongitude = NmeaPositionToDegrees(lonText, eastWest);

    FixSpeedKnots = body.Float(8, 0.0);
    FixCourse = body.Float(9, 777.0);
    if (app::GpsMake == "magellan" && FixSpeedKnots == 0.0)
        FixCourse = DecoderLastCourse;
    else
        DecoderLastCourse = FixCourse;

    MagVar = body.Float(11, 777.0);
    if (body.Text(12, "") == "W") MagVar = -MagVar;
    if (Unknown(MagVar)) MagVar = NmeaHost().MagneticVariationAt(FixLatitude, FixLongitude);

    double magneticCourse = 777.0;
    if (FixCourse != 777.0 && MagVar != 777.0) magneticCourse = Into360(FixCourse - MagVar);

    FixTime = SentenceTime(FixTime, FixTimeText);  // FixTime holds UTC now here
    ConvertFixToMapDatum(FixLatitude, FixLongitude);
    NmeaHost().UpdateNavigationDisplays(FixSpeedKnots, FixCourse, magneticCourse);
    NmeaHost().ProcessMovingMapFix(FixLatitude, FixLongitude, FixCourse, FixTime);
}

void DecodeGll(const std::string& line, const std::string& tag)
{
    if (CountCommas(line) < 4) return;
    if (!ChecksumAccepted(line, false)) {
        SetPanelText(PanelText() + tag + "<CSum Error>");
        return;
    }
    const NmeaFields body(WithoutChecksum(line));
    FixLampColour = FixLampColour == app::clWhite ? clGreen : app::clWhite;
    FixLatitude = NmeaPositionToDegrees(body.Text(2, "0000.00"), body.Text(3, ""));
    FixLongitude = NmeaPositionToDegrees(body.Text(4, "0000.00"), body.Text(5, ""));
    const bool valid = FixLatitude != 0.0 || FixLongitude != 0.0;
    FixTime = UtcNow();
    if (valid) {
        ConvertFixToMapDatum(FixLatitude, FixLongitude);
        NmeaHost().ProcessMovingMapFix(FixLatitude, FixLongitude, 777.0, FixTime);
    }
    AppendToPanel(tag + (valid ? "" : NoFixText()));
}

void DecodeGgaFixWindow(const std::string& line)
{
    FixQualityText = "----";
    FixSatellites = 0;
    FixHdop = 0.0;
    DgpsAge = 0;
    DgpsStation = "----";
    const bool depthInUse = NmeaHost().DepthFileFound() || DepthSeen;
    if (!depthInUse) AltitudeFt = 0.0f;
    if (CountCommas(line) < 14 || !ChecksumAccepted(line, true)) return;
    const NmeaFields body(WithoutChecksum(line));
    const std::string quality = body.Text(7, "0");
    if (quality == "0") FixQualityText = app::ResourceString("Invalid");
    if (quality == "1") FixQualityText = app::ResourceString("GPS Fix");
    if (quality == "2") FixQualityText = app::ResourceString("DGPS Fix");
    if (quality != "0") {
        FixSatellites = body.Int(8, 0);
        FixHdop = body.Float(9, 0.0);
        DgpsAge = RoundToInt(body.Float(14, 0.0));
        // The station field runs up to the checksum's "*".
        const std::string station = app::GetCommaField(line, 15, "");
        const auto star = station.find('*');
        DgpsStation = star == std::string::npos || star == 0 ? "----" : app::Truncated(station.substr(0, star), 20);
        double altitude = body.Float(10, -777.0);
        if (body.Text(11, "M") == "M" && altitude != -777.0) altitude *= kFeetPerMetre;
        if (!depthInUse) AltitudeFt = ToFeet(std::nearbyint(altitude));
    }
    if (FixStatusView* view = CurrentFixStatusView())
        view->ShowFixStatus(FixQualityText, FixSatellites, DgpsStation, DgpsAge, FixHdop);
}

void DecodeGga(const std::string& line, const std::string& tag)
{
    if (CountCommas(line) < 7) return;
    const NmeaFields body(WithoutChecksum(line));
    const std::string quality = body.Text(7, "0");
    if (!ChecksumAccepted(line, true)) {
        SetPanelText(PanelText() + tag + "<CSum Error>");
        return;
    }
    AppendToPanel(tag + (quality == "0" ? NoFixText() : ""));
    SetFixLamp(quality != "0", app::clLime);
    if (quality == "0" && !NmeaHost().IgnoreValidDataFlag()) return;
    FixTimeText = body.Text(2, "").substr(0, 6);
    FixLatitude = NmeaPositionToDegrees(body.Text(3, "0000.00"), body.Text(4, ""));
    FixLongitude = NmeaPositionToDegrees(body.Text(5, "0000.00"), body.Text(6, ""));
    FixTime = SentenceTime(FixTime, FixTimeText);  // FixTime holds UTC now here
    ConvertFixToMapDatum(FixLatitude, FixLongitude);
    NmeaHost().ProcessMovingMapFix(FixLatitude, FixLongitude, 777.0, FixTime);
}

void DecodeVtg(const std::string& line, const std::string& tag)
{
    if (CountCommas(line) < 7) return;
    if (!ChecksumAccepted(line, false)) {
        SetPanelText(PanelText() + tag + "<CSum Error>");
        return;
    }
    const NmeaFields body(WithoutChecksum(line));
    FixSpeedKnots = body.Float(6, 0.0);
    FixCourse = body.Float(2, 777.0);
    double magneticCourse = body.Float(4, 777.0);
    if (FixCourse != 777.0 && magneticCourse != 777.0) {
        // magnetic = true - variation: the variation keeps its sign (east positive).
        double variation = Into360(FixCourse - magneticCourse);
        if (variation > 180.0) variation -= 360.0;
        MagVar = variation;
    } else {
        MagVar = NmeaHost().MagneticVariationAt(FixLatitude, FixLongitude);
        if (FixCourse != 777.0 && !Unknown(MagVar))
            magneticCourse = Into360(FixCourse - MagVar);
        else if (magneticCourse != 777.0 && !Unknown(MagVar))
            FixCourse = Into360(magneticCourse + MagVar);
    }
    if (app::GpsMake == "magellan" && FixSpeedKnots == 0.0)
        FixCourse = DecoderLastCourse;
    else
        DecoderLastCourse = FixCourse;
    LastCourse = FixCourse;
    NmeaHost().UpdateNavigationDisplays(FixSpeedKnots, FixCourse, magneticCourse);
}

void DecodeDepth(const std::string& kind, const std::string& rawLine, const std::string& tag)
{
    if (!app::UseDepthSentence || CountCommas(rawLine) < 2) return;
    const std::string line = app::TrimBlanks(rawLine);
    const std::string upper = app::UpperCaseText(line);
    const std::string wanted = kind == "dbt" ? "DBT" : "DPT";
    if (upper.size() < 6 || upper.compare(3, 3, wanted) != 0) return;
    if (!ChecksumAccepted(line, false)) {
        SetPanelText(PanelText() + tag + "<CSum Error>");
        return;
    }
    if (!DepthSeen) {
        NmeaHost().ShowDepthCaption(app::ResourceString("Depth"));
        DepthSeen = true;
    }
    const NmeaFields body(WithoutChecksum(line));
    double depth;
    if (kind == "dbt") {
        depth = DbtDepthFeet(body);
    } else {
        depth = body.Float(2, -777.0);
        if (depth != -777.0) depth *= kFeetPerMetre;
    }
    AltitudeFt = ToFeet(depth);
    NotifyAltitudeReadout(depth);
}

// The decoding of one line from the exchange file or another program ($GP talker only).
void DispatchGpSentence(const std::string& line, bool vtgCountsAsGga)
{
    const std::string upper = app::UpperCaseText(line);
    auto starts = [&](const char* tag) { return upper.rfind(tag, 0) == 0; };
    if (starts("$GPRMC")) {
        RmcSeen = true;
        DecodeNmeaSentence("rmc", line);
    } else if (starts("$GPGGA")) {
        GgaSeen = true;
        DecodeNmeaSentence("gga1", line);
        if (!RmcSeen) DecodeNmeaSentence("gga", line);
    } else if (starts("$GPGLL")) {
        if (!RmcSeen && !GgaSeen) DecodeNmeaSentence("gll", line);
    } else if (starts("$GPVTG")) {
        if (vtgCountsAsGga) GgaSeen = true;
        if (!RmcSeen) DecodeNmeaSentence("vtg", line);
    }
}

}  // namespace

double UtcNow()
{
    platform::Clock& clock = platform::GetClock();
    return clock.Now() + clock.UtcOffsetMinutes() / 1440.0;
}

void ResetNmeaInput()
{
    RmcSeen = false;
    GgaSeen = false;
}

bool NmeaChecksumOk(const std::string& line)
{
    const std::string kind = line.size() >= 6 ? line.substr(3, 3) : std::string();
    return ChecksumAccepted(line, kind == "RMC" || kind == "RMA" || kind == "GGA");
}

double NmeaTimeToDateTime(const std::string& hhmmss) { return SentenceTime(UtcNow(), hhmmss); }

static double SentenceTime(double now, const std::string& hhmmss)
{
    if (app::IsBlank(hhmmss)) return now;
    auto part = [&](std::size_t at) { return at < hhmmss.size() ? app::TextToFloat(hhmmss.substr(at, 2)) : 0.0; };
    return std::floor(now) + part(0) / 24.0 + part(2) / 1440.0 + part(4) / 86400.0;
}

double NmeaPositionToDegrees(const std::string& text, const std::string& hemisphere)
{
    auto dot = text.find('.');
    if (dot == std::string::npos) dot = text.size();
    const std::size_t minutesAt = dot >= 2 ? dot - 2 : 0;
    const double degrees = app::TextToFloat(text.substr(0, minutesAt));
    const double minutes = app::TextToFloat(text.substr(minutesAt));
    double value = degrees + minutes / 60.0;
    if (hemisphere == "S" || hemisphere == "W") value = -value;
    return value;
}

void ConvertFixToMapDatum(double lat, double lon) { NmeaHost().ConvertFixToMapDatum(lat, lon, Lat, Lon); }

void DecodeNmeaSentence(const std::string& kind, const std::string& line)
{
    NmeaInputHost& host = NmeaHost();
    if (host.AppClosing()) return;
    const bool positionKind = kind == "rmc" || kind == "gga" || kind == "gll";
    if (positionKind && PositionDecodeBusy) {
        host.SetStatusPanelText(1, "<" + app::ResourceString("busy") + ">");
        return;
    }
    std::optional<BusyMark> busy;
    if (positionKind) busy.emplace();

    FixTime = UtcNow();
    FixTimeText.clear();
    MagVar = 777.0;
    ReadDepthFile();
    const std::string tag = "<" + LowerCase(app::GetCommaField(line, 1, "xxx")) + ">";

    if (kind == "rmc") DecodeRmc(line, tag);
    else if (kind == "gll") DecodeGll(line, tag);
    else if (kind == "gga1") DecodeGgaFixWindow(line);
    else if (kind == "gga") DecodeGga(line, tag);
    else if (kind == "vtg") DecodeVtg(line, tag);
    else if (kind == "dbt" || kind == "dpt") DecodeDepth(kind, line, tag);
}

void ProcessNmeaLine(const std::string& received)
{
    if (app::IsBlank(received)) return;
    std::string line;
    line.reserve(received.size());
    for (char c : received)
        if (c != '\r' && c != '\n') line.push_back(c);
    if (line.size() <= 7) return;
    auto dollar = line.find('$');
    if (dollar != std::string::npos && dollar > 0) line = line.substr(dollar, 250);
    auto rmc = line.find("$GPRMC");
    if (rmc != std::string::npos && rmc > 0) line = line.substr(rmc, 250);

    DataLampColour = DataLampColour == app::clWhite ? app::clBlue : app::clWhite;
    NmeaHost().SetStatusPanelText(1, "<nmea> ");
    if (!NmeaHost().MovingMapOn()) return;
    ListReceivedNmeaLine(line);

    if (line[0] != '$' || line.size() < 6) return;
    const std::string kind = line.substr(3, 3);
    if (kind == "RMC" || kind == "RMA") {
        RmcSeen = true;
        DecodeNmeaSentence("rmc", line);
    } else if (kind == "GGA") {
        GgaSeen = true;
        DecodeNmeaSentence("gga1", line);
        if (!RmcSeen) DecodeNmeaSentence("gga", line);
    } else if (kind == "GLL") {
        if (!RmcSeen && !GgaSeen) DecodeNmeaSentence("gll", line);
    } else if (kind == "VTG") {
        if (!RmcSeen) DecodeNmeaSentence("vtg", line);
    } else if (kind == "DBT") {
        DecodeNmeaSentence("dbt", line);
    } else if (kind == "DPT") {
        DecodeNmeaSentence("dpt", line);
    }
}

void ReadPositionExchangeFile()
{
    if (!platform::FileExistsNoCase(app::ProgramFolder, "mmfile.flg")) return;
    const std::string panel = NmeaHost().StatusPanelText(1);
    NmeaHost().SetStatusPanelText(1, panel.empty() ? "<file>" : "");
    {
        std::ifstream file(ProgramFile("mmfile.dat"), std::ios::binary);
        std::string raw;
        while (file && app::ReadTextLine(file, raw)) {
            const std::string line = app::TrimBlanks(raw);
            DispatchGpSentence(line, true);
            if (line.size() >= 6 && line[0] == '$') {
                if (line.compare(3, 3, "DBT") == 0) DecodeNmeaSentence("dbt", line);
                if (line.compare(3, 3, "DPT") == 0) DecodeNmeaSentence("dpt", line);
            }
        }
    }
    std::remove(ProgramFile("mmfile.flg").c_str());
}

void ProcessExternalNmeaSentence(const std::string& sentence)
{
    NmeaInputHost& host = NmeaHost();
    if (!host.MovingMapOn()) return;
    const std::string line = app::TrimBlanks(sentence);
    const std::string panel = host.StatusPanelText(1);
    host.SetStatusPanelText(1, panel.empty() ? (host.MessageInput() ? "<msg>" : "<file>") : "");
    DispatchGpSentence(line, false);
}

void ProcessPvtFix(double lat, double lon, double speedKmh, double course, double altitudeFt)
{
    try {
        NmeaInputHost& host = NmeaHost();
        AltitudeFt = ToFeet(std::nearbyint(altitudeFt));
        MagVar = host.MagneticVariationAt(lat, lon);
        const double magneticCourse = Into360(course - MagVar);
        FixTime = UtcNow();
        const double knots = speedKmh * 0.5399568035;
        LastCourse = course;
        host.UpdateNavigationDisplays(knots, course, magneticCourse);
        host.ProcessMovingMapFix(lat, lon, course, FixTime);
    } catch (...) {
        // A failing consumer must not end the position stream.
    }
}

}  // namespace gps
