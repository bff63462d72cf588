// GDM clipboard text.
#include "data/gdm_text.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "data/object_stores.h"
#include "data/data_file_fields.h"
#include "data/track_dates.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <cmath>

namespace data {

namespace {

// Turns track 1 into plot trail text for the clipboard, and such text back into track 1. Reading
// first parses the text into a list of its own and installs that over the track only once a trail
// was found. Writing copies the track's points, converts the copies from the session's source
// datum to its GPS datum and formats them. The parser and the formatter work only on what they are
// given; the track table, the dialogs and the status text belong to the two commands.
constexpr char Degree = '\xB0';

// Drops the sign, so the caller has to write the hemisphere letter. 51.25 gives 51, the degree
// sign and 15.000'; minutes below ten are padded to six characters, 5.25 to 05.250.
std::string CoordinateText(double value)
{
    const double a = std::fabs(value);
    const double degrees = std::trunc(a);
    return std::to_string(static_cast<long long>(degrees)) + Degree +
           core::PadLeftZeros(FormatRealField((a - degrees) * 60.0, 0, 3), 6) + "'";
}

}  // namespace

double ParseGdmCoordinate(const std::string& raw)
{
    std::string text = raw;
    for (char& c : text)
        if (c == '\t') c = ' ';
    text = core::TrimBlanks(text);
    bool negative = false;
    // Only capital letters are recognised here; ParseGdmText passes lines already in upper case.
    if (!text.empty() && std::string("ENSW").find(text[0]) != std::string::npos) {
        negative = text[0] == 'S' || text[0] == 'W';
        text.erase(0, 1);
    }
    double value = 0.0;
    const std::size_t degree = text.find(Degree);
    if (degree == std::string::npos) {
        value = core::TextToFloat(text);
    } else {
        const std::size_t minuteMark = text.find('\'', degree);
        const std::size_t secondMark = text.find('"', degree);
        value = core::TextToFloat(text.substr(0, degree));
        // With no minute mark the whole rest counts as minutes. S, 10 degrees, 30'36" adds up to
        // 10 + 30/60 + 36/3600 = 10.51 and is answered as -10.51.
        value += core::TextToFloat(text.substr(degree + 1, minuteMark == std::string::npos ? std::string::npos
                                                                                            : minuteMark - degree - 1)) / 60.0;
        if (secondMark != std::string::npos && minuteMark != std::string::npos && secondMark > minuteMark)
            value += core::TextToFloat(text.substr(minuteMark + 1, secondMark - minuteMark - 1)) / 3600.0;
    }
    return negative ? -value : value;
}

bool ParseGdmText(std::string_view text, std::vector<ParsedTrackPoint>& points, OffEarthLines& offEarth)
{
    points.clear();
    // Lines end at CR; the character after it (the LF) is skipped; an unended last line is not read.
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t cr = text.find('\r', start);
        if (cr == std::string_view::npos) break;
        lines.push_back(text.substr(start, cr - start));
        start = cr + 2;
        if (start > text.size()) break;
    }
    std::size_t i = 0;
    while (i < lines.size() && lines[i].find("Plot Trail") == std::string_view::npos) ++i;
    // The list was cleared above, so the caller gets no old points along with the false.
    if (i == lines.size()) return false;
    // The trail runs from the line after its heading to the first empty line; later text is not
    // read. A trail without a usable line still answers true, with an empty list.
    for (++i; i < lines.size() && !lines[i].empty(); ++i) {
        const std::string line = core::UpperCaseText(std::string(lines[i]));
        const std::size_t dot = line.find('.', 1);
        int number;
        // The number only shows that this is a point line. Points keep the order of their lines,
        // whatever the numbers say.
        if (dot == std::string::npos || !core::TryStrToInt(core::TrimBlanks(line.substr(0, dot)), number)) continue;
        const std::size_t lat = line.find("LAT:"), lon = line.find("LON:");
        if (lat == std::string::npos || lon == std::string::npos || lon < lat) continue;
        ParsedTrackPoint p;
        // The piece still holds the blanks and the tab before LON:, which ParseGdmCoordinate
        // trims.
        p.Lat = ParseGdmCoordinate(line.substr(lat + 4, lon - lat - 4));
        p.Lon = ParseGdmCoordinate(line.substr(lon + 4, 250));
        if (offEarth.Accept(p.Lat, p.Lon)) points.push_back(p);
    }
    return true;
}

std::string FormatGdmText(const std::vector<ParsedTrackPoint>& points)
{
    std::string out = "Plot Trail #\r\n";
    int n = 0;
    for (const ParsedTrackPoint& p : points) {
        // Zero counts as north and east, so a position on the equator or the zero meridian still
        // gets its letters.
        out += std::to_string(++n) + ".  \tLat: " + (p.Lat >= 0 ? "N " : "S ") + CoordinateText(p.Lat) + "  \tLon: " +
               (p.Lon >= 0 ? "E " : "W ") + CoordinateText(p.Lon) + "\r\n";
    }
    // The string counts this NUL in its size, so code that copies size() bytes includes the
    // terminator.
    out += '\0';
    return out;
}

bool ReadGdmTrackFromClipboard(std::string_view clipboard)
{
    if (!data::CheckMapLoaded()) return false;
    if (TrackTable[1].Head &&
        platform::MessageDlg(core::ResourceString("This will clear the Track Points from Track 1"),
                             platform::MsgDlgType::Confirmation, platform::mbYesNo) != platform::ModalResult::Yes)
        return false;
    // Reached only after the user agreed, and done before track 1's points are replaced.
    TrackHooks().TurnOffActiveTrackPoints();
    std::vector<ParsedTrackPoint> points;
    OffEarthLines offEarth;
    if (!ParseGdmText(clipboard, points, offEarth)) {
        platform::MessageDlg(core::ResourceString("There was no valid track found on the Clipboard"),
                             platform::MsgDlgType::Error, platform::mbOK);
        data::StoreMapView().RedrawMapObjects();
        return false;
    }
    ReportSkippedLines(core::ResourceString("the Clipboard"), {{offEarth.count, OffEarthReason}});
    const double local = core::LocalTimeNow();
    const double utc = platform::GetClock().UtcNow();
    // The text carries no times, so every point gets the same moment of reception in UTC, while
    // the track's name shows it in local time.
    for (ParsedTrackPoint& p : points) p.Date = utc;
    const std::string name = FormatTrackDate(local) + " " + FormatTrackTime(local);
    data::StoreStatus().SetBusyCursor(true);
    InstallParsedTrack(1, points, core::TheMapSession().GpsDatumIndex, name, LoadedTrackState::Changed);
    data::StoreStatus().SetStatusText(0, core::ResourceString("Track Received") + " (" + std::to_string(points.size()) +
                                           ") " + core::ResourceString("Points"));
    data::StoreStatus().SetBusyCursor(false);
    return true;
}

std::string CopyTrackToGdmClipboard()
{
    if (!data::CheckMapLoaded()) return {};
    int n = TrackTable[1].PointCount;
    if (n > GdmMaxPoints) {
        n = GdmMaxPoints;
        platform::MessageDlg(
            core::ResourceString("This Track has more than 1384 track points, due to problems with GDM "
                                 "only the first 1384 will be transferred."),
            platform::MsgDlgType::Warning, platform::mbOK);
    }
    std::vector<ParsedTrackPoint> points;
    // The cap shortens only the copy; track 1 keeps all its points. Conversion works on q for the
    // same reason, leaving the stored positions in their own datum.
    for (const TTrackPointRec* p = TrackTable[1].Head; p && int(points.size()) < n; p = p->Next) {
        ParsedTrackPoint q;
        q.Lat = p->Lat, q.Lon = p->Lon;
        geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, core::TheMapSession().GpsDatumIndex, q.Lat,
                              q.Lon);
        points.push_back(q);
    }
    data::StoreStatus().SetStatusText(0, core::ResourceString("Track Sent") + " (" + std::to_string(points.size()) +
                                             ") " + core::ResourceString("Points"));
    return FormatGdmText(points);
}

}  // namespace data
