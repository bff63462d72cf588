// CompeGPS track reading.
#include "data/compegps_track.h"
#include "core/unknown_values.h"

#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "data/comma_fields.h"
#include "data/data_file_fields.h"
#include "data/file_command_scope.h"
#include "data/track_dates.h"
#include "data/track_store.h"
#include "geodesy/datums.h"
#include "geodesy/transverse_mercator.h"
#include "platform/cp1252.h"
#include "platform/ascii.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/hook.h"

#include <algorithm>

namespace data {

namespace {

constexpr double FeetPerMetre = 3.2808398950131233596;
constexpr const char* Section = "CompeGPS Track";

platform::Hook<bool(const std::string&, const std::string&, std::string&)> datumQuestion{"SetCompeGpsDatumQuestion"};

// A UTM zone word: zone number 1..60 and one latitude band letter.
bool IsUtmZone(const std::string& word)
{
    std::size_t digits = 0;
    while (digits < word.size() && word[digits] >= '0' && word[digits] <= '9') ++digits;
    // At most two digits reach std::stoi, so it cannot throw; "31T" passes, while "31", "T" and
    // "131T" fail here.
    if (digits == 0 || digits > 2 || word.size() != digits + 1) return false;
    const int zone = std::stoi(word.substr(0, digits));
    const char band = platform::AsciiUpper(word[digits]);
    return zone >= 1 && zone <= 60 && band >= 'C' && band <= 'X' && band != 'I' && band != 'O';
}

}  // namespace

std::string CompeGpsDatumText(std::string_view bytes)
{
    LineCursor lines(bytes);
    std::string_view first;
    lines.Next(first);
    // A line of one character or none has nothing after its first character and gives an empty
    // text.
    return first.size() > 1 ? core::TrimBlanks(std::string(first.substr(1))) : std::string();
}

std::string CompeGpsPreselectedDatum(const std::string& datumText)
{
    std::string datum = "WGS 84";
    // Later matches overwrite earlier ones, so the order of these tests sets the precedence: a
    // text holding both "1979" and "84" ends as "WGS 84".
    if (datumText.find("1979") != std::string::npos) datum = "European 1979";
    if (datumText.find("50") != std::string::npos) datum = "European 1950 (Spain and Portugal)";
    if (datumText.find("84") != std::string::npos) datum = "WGS 84";
    return datum;
}

CompeGpsParse ParseCompeGpsTrack(std::string_view bytes, int fileDatum, double now)
{
    CompeGpsParse out;
    LineCursor lines(bytes);
    std::string_view view;
    lines.Next(view);  // the datum line
    // Pending segment mark: it starts at 1 so that the first accepted point opens a segment.
    int segment = 1;
    while (lines.Next(view)) {
        if (view.empty()) continue;
        const std::string line(view);
        if (line[0] == 'P') {
            out.Name = core::Truncated(core::TrimBlanks(core::Truncated(line.substr(1), 250)), TrackNameLength);
            continue;
        }
        if (line[0] != 'T') continue;
        const std::string zone = core::GetWordField(line, 2, "");
        // The zone is checked before any conversion, so UtmToLatLon is given only a well-formed
        // zone word.
        if (!IsUtmZone(zone)) {
            ++out.BadLines;
            continue;
        }
        ParsedTrackPoint p;
        p.Date = ParseDateWithMonthName(core::GetWordField(line, 5, ""), core::GetWordField(line, 6, ""), now);
        // A missing word reads as "x" and so starts no segment.
        if (core::GetWordField(line, 7, "x") == "N") segment = 1;
        const std::string altitude = core::GetWordField(line, 8, "-777");
        const double metres = std::clamp(core::TextToFloat(altitude), -1e6, 1e6);
        // The no-altitude marker is tested before scaling, since multiplying it would turn it into
        // an ordinary height; 100 m becomes about 328.08 ft.
        p.Altitude = metres == core::NoAltitude ? core::NoAltitude : static_cast<float>(metres * FeetPerMetre);
        geodesy::UtmToLatLon(zone, "", p.Lat, core::TextToFloat(core::GetWordField(line, 3, "0")),
                             core::TextToFloat(core::GetWordField(line, 4, "0")), p.Lon, fileDatum);
        // A refused point skips the reset of segment below, so its segment mark passes on to the
        // next accepted point.
        if (!out.OffEarth.Accept(p.Lat, p.Lon)) continue;
        p.NewSegment = segment;
        segment = 0;
        out.Points.push_back(p);
    }
    return out;
}

void SetCompeGpsDatumQuestion(CompeGpsDatumQuestion question) { datumQuestion = std::move(question); }

bool ReadCompeGpsTrackFile(int slot)
{
    if (slot < 1 || slot > TrackCount || !data::CheckMapLoaded()) return false;
    platform::FileDialog& dialog = core::FileDialogs().LoadCompeGpsTrack;
    dialog.SetInitialDir(core::UserFilesFolder({core::ReadIniString(Section, "Path", "")}));
    if (slot == 1) TrackHooks().TurnOffActiveTrackPoints();
    dialog.FileName.clear();
    // Runs on every return from here on, cancelled dialogs and failed reads included.
    struct Done {
        ~Done() { MakeProgramFolderCurrent(); }
    } done;
    if (!dialog.Execute()) return false;
    const std::string path = dialog.FileName;
    data::StoreStatus().ProcessMessages();
    std::string bytes;
    if (!ReadDataFileOrReport(path, bytes)) return false;

    // The datum of the file, confirmed by the user.
    const std::string datumText = CompeGpsDatumText(bytes);
    std::string datum = CompeGpsPreselectedDatum(datumText);
    // The answer replaces the suggestion in datum; cancelling returns before the folder is
    // remembered or the slot is changed.
    if (!datumQuestion("Select the Datum of the points in the File", datumText, datum)) return false;
    const int fileDatum = geodesy::FindDatumIndex(core::TrimBlanks(datum));

    core::RememberSetting(Section, "Path", core::ExtractFileDir(path));
    const BusyCursor busy;
    const CompeGpsParse parsed = ParseCompeGpsTrack(bytes, fileDatum, platform::GetClock().UtcNow());
    bool loaded = false;
    if (parsed.Points.empty()) {
        ShowFileError(core::ResourceString("No track points found in %1", {platform::PathInMessage(path)}));
    } else {
        ReportSkippedLines(path, {{parsed.BadLines, "without a UTM zone"}, {parsed.OffEarth.count, OffEarthReason}});
        // Without a "P" name the track is named from its path.
        loaded = InstallParsedTrack(slot, parsed.Points, fileDatum,
                                    parsed.Name.empty() ? TrackNameFromPath(path) : parsed.Name, LoadedTrackState::Saved);
    }
    return loaded;
}

}  // namespace data
