// Fields, position reading and storing of the waypoint edit dialog.
#include "windows/waypoint_entry.h"
#include "core/units.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/keyword_translation.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/symbols.h"
#include "data/comma_fields.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "geodesy/grid_dispatch.h"
#include "geodesy/maidenhead.h"
#include "geodesy/mgrs.h"
#include "geodesy/national_grids.h"
#include "geodesy/position_text.h"
#include "geodesy/transverse_mercator.h"
#include "platform/dialogs.h"
#include "windows/list_hooks.h"

#include <charconv>
#include <cmath>
#include <map>
#include <stdexcept>

namespace windows {
namespace {

// Carries waypoint values between the dialog's texts and the waypoint table, in both directions.
// NewWaypointEntry and WaypointEntryFromSlot fill a WaypointEntry; StoreWaypointEntry takes one
// back through ReadEntryPosition and AltitudeBoxFeet and writes the slot only after both have
// succeeded. Grid texts are read by the function that GridInverses holds for the session's
// PositionFormat, so that setting must be the same when the texts are filled and when they are
// stored. The table keeps positions in the session's source datum and altitudes in feet, whatever
// the dialog shows.
constexpr double FeetPerMetre = 3.2808398950131233596;

// The whole text as a number (a comma may stand for the point); throws otherwise.
double StrictNumber(const std::string& text)
{
    // Trimming is needed because from_chars skips no leading blanks and the end test below refuses
    // trailing ones. "12,5" reads as 12.5, while "1,234.5" becomes "1.234.5", stops at the second
    // point and throws.
    std::string t = core::TrimBlanks(text);
    for (char& ch : t)
        if (ch == ',') ch = '.';
    double value = 0;
    const char* end = t.data() + t.size();
    const auto [ptr, ec] = std::from_chars(t.data(), end, value);
    // from_chars also accepts words such as "inf" and "nan", hence the finite test; ptr short of
    // end means that text follows the number.
    if (t.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        throw core::ConversionError(text, core::ConversionError::Kind::FloatingPoint);
    return value;
}

// One coordinate of the degree fields; blank minutes beside a degrees value are 0 minutes.
double DegreesField(core::Axis axis, const std::string& degrees, const std::string& minutes,
                    const std::string& hemisphere)
{
    // Minutes are filled in only beside a degrees value, so a wholly empty coordinate reaches the
    // parser as it was typed.
    const bool noMinutes = core::IsBlank(minutes) && !core::IsBlank(degrees);
    return geodesy::DegMinEditsToDegrees(axis, degrees, noMinutes ? "0" : minutes, hemisphere);
}

// The inverse of one grid: the typed fields -> position on datum; false for a reference
// that names no place.
using GridInverse = bool (*)(const WaypointEntry&, double e, double n, int datum, double& lat, double& lon);

// Needs a whole zone number from 1 to 60 and a hemisphere text that NSKeyword recognises;
// otherwise it returns false before any conversion.
bool UtmInverse(const WaypointEntry& f, double e, double n, int datum, double& lat, double& lon)
{
    int zone = 0;
    if (!core::TryStrToInt(core::TrimBlanks(f.Zone), zone) || zone < 1 || zone > 60) return false;
    const std::string h = core::NSKeyword(f.Hemisphere);
    if (h.empty()) return false;
    // The call's success is judged by its output alone: a latitude or longitude that is not finite
    // counts as no place.
    geodesy::UtmToLatLon(std::to_string(zone), h, lat, e, n, lon, datum);
    return std::isfinite(lat) && std::isfinite(lon);
}

// Adapts converters that need neither zone nor hemisphere to the GridInverse signature. The
// converter is a template argument, so each instance is a plain function whose pointer fits the
// table.
template <bool (*Fn)(double&, double&, int, double, double)>
bool PlainInverse(const WaypointEntry&, double e, double n, int datum, double& lat, double& lon)
{
    return Fn(lat, lon, datum, e, n);
}

bool SwedishInverse(const WaypointEntry&, double e, double n, int datum, double& lat, double& lon)
{
    geodesy::SwedishGridToLatLon(lat, lon, datum, e, n);
    // A result of exactly 0, 0 counts as a failed conversion, as does a value that is not finite.
    return std::isfinite(lat) && std::isfinite(lon) && (lat != 0 || lon != 0);
}

// Keyed by the PositionFormat codes that WaypointEntryFromSlot passes to LatLonToGrid, since one
// setting drives both directions. A code without an entry makes ReadEntryPosition report invalid
// fields. The table is built once, on the first call.
const std::map<std::string, GridInverse>& GridInverses()
{
    static const std::map<std::string, GridInverse> table = {
        {"utm", UtmInverse},
        {"bng",
         [](const WaypointEntry& f, double e, double n, int d, double& lat, double& lon) {
             return geodesy::BngToLatLon(core::UpperCaseText(core::TrimBlanks(f.Zone)), lat, lon, e, n, d);
         }},
        {"ig",
         [](const WaypointEntry& f, double e, double n, int d, double& lat, double& lon) {
             return geodesy::IrishGridToLatLon(core::UpperCaseText(core::TrimBlanks(f.Zone)), lat, lon, e, n, d);
         }},
        {"nzg", [](const WaypointEntry&, double e, double n, int, double& lat,
                   double& lon) { return geodesy::NzmgToLatLon(lat, lon, e, n); }},
        {"sg", SwedishInverse},
        {"sw", PlainInverse<geodesy::SwissGridToLatLon>},
        {"user",
         [](const WaypointEntry&, double e, double n, int d, double& lat, double& lon) {
             // The user grid's parameters are read at each call, not when the table is built, so
             // later changes to them take effect.
             return geodesy::UserTmToLatLon(lat, lon, d, core::TheMapSession().UserGridLat0,
                                            core::TheMapSession().UserGridLon0, core::TheMapSession().UserGridK0,
                                            core::TheMapSession().UserGridX0, core::TheMapSession().UserGridY0, e, n);
         }},
        {"f1", PlainInverse<geodesy::FrenchLambertIToLatLon>},
        {"f2", PlainInverse<geodesy::FrenchLambertIIToLatLon>},
        {"f3", PlainInverse<geodesy::FrenchLambertIIIToLatLon>},
        {"f4", PlainInverse<geodesy::FrenchLambertIVToLatLon>},
        {"mgrs",
         [](const WaypointEntry& f, double e, double n, int d, double& lat, double& lon) {
             return geodesy::MgrsToLatLon(core::UpperCaseText(core::TrimBlanks(f.Zone)), lat, lon, e, n, d);
         }},
        {"mh", [](const WaypointEntry& f, double e, double n, int d, double& lat,
                  double& lon) { return geodesy::MaidenheadToLatLon(f.Zone, lat, lon, e, n, d); }},
        {"italy1", PlainInverse<geodesy::Italy1ToLatLon>},
        {"italy2", PlainInverse<geodesy::Italy2ToLatLon>},
        {"vicmap", PlainInverse<geodesy::VicmapToLatLon>},
        {"vicgrid", PlainInverse<geodesy::VicgridToLatLon>},
    };
    return table;
}

// Shows the message and returns the matching outcome, so a failed check can end its caller in one
// statement.
EntryOutcome Invalid()
{
    platform::MessageDlg(core::ResourceString("All the Position Fields are not entered correctly"),
                         platform::MsgDlgType::Warning, platform::mbOK);
    return EntryOutcome::Invalid;
}

// Position fields whose minutes box has its column header: the position's format
// replaces the window's "Minutes" only where there is a caption to replace.
geodesy::TLatLonEdits CaptionedEdits()
{
    geodesy::TLatLonEdits edits;
    edits.MinutesLabel = core::ResourceString("Minutes");
    return edits;
}

}  // namespace

WaypointEntry NewWaypointEntry(int datumIndex)
{
    WaypointEntry entry;
    geodesy::TLatLonEdits edits = CaptionedEdits();
    // The value 0 is formatted only to obtain the minutes caption; the other texts it produces are
    // dropped, which leaves the new entry's position boxes empty.
    geodesy::ShowLatLonInEdits("lat", edits, 0);
    entry.MinutesCaption = edits.MinutesLabel;
    entry.SymbolIndex = data::SymbolToIconIndex(core::TheSettings().DefaultWaypointSymbol);
    entry.LatNS = entry.Hemisphere = core::HemisphereLetter(core::TheSettings().RegionHemisphereNS);
    entry.LongEW = core::HemisphereLetter(core::TheSettings().RegionHemisphereEW);
    entry.DatumIndex = datumIndex;
    return entry;
}

// The slot number indexes the table directly, so it must be valid. Degree and grid texts are both
// filled, which lets either format be shown from one entry.
WaypointEntry WaypointEntryFromSlot(int n)
{
    const data::WayPoints& w = data::WaypointTable[n];
    WaypointEntry entry;
    entry.DatumIndex = core::TheMapSession().SourceDatumIndex;
    entry.Name = w.Name;
    entry.Description = w.Description;
    // The table keeps feet: 1000 feet become 304.8 metres and show as 305.
    if (w.Altitude != core::NoAltitude) {
        const double shown =
            core::IsUnit(core::TheSettings().AltitudeUnit, "Meters") ? w.Altitude * 0.3048 : w.Altitude;
        entry.Altitude = core::TrimBlanks(core::FormatFixed(shown, 10, 0));
    }
    entry.SymbolIndex = data::SymbolToIconIndex(w.Symbol);
    // Only the latitude edits carry a caption, because MinutesCaption is taken from them alone.
    geodesy::TLatLonEdits lat = CaptionedEdits(), lon;
    geodesy::ShowLatLonInEdits("lat", lat, w.Lat);
    geodesy::ShowLatLonInEdits("lon", lon, w.Lon);
    entry.LatDeg = lat.Degrees;
    entry.LatMin = lat.Minutes;
    entry.LatNS = lat.Hemisphere;
    entry.MinutesCaption = lat.MinutesLabel;
    entry.LongDeg = lon.Degrees;
    entry.LongMin = lon.Minutes;
    entry.LongEW = lon.Hemisphere;

    const std::string& code = core::TheMapSession().PositionFormat;
    std::string zone;
    double easting = 0, northing = 0;
    // When the conversion reports failure, Zone, Easting and Northing stay empty.
    if (geodesy::LatLonToGrid(code, zone, easting, w.Lat, w.Lon, northing, core::TheMapSession().SourceDatumIndex)) {
        if (code == "utm") {
            std::string digits;
            // Keeps what stands before the first capital letter, at most five characters, because
            // UtmInverse reads Zone as a bare integer: "32U" gives "32".
            for (char ch : zone) {
                if (ch >= 'A' && ch <= 'Z') break;
                if (digits.size() < 5) digits += ch;
            }
            entry.Zone = digits;
        } else if (code == "bng" || code == "ig" || code == "mgrs" || code == "mh") {
            entry.Zone = core::TrimBlanks(zone);
        }
        // The boxes hold whole units, so storing an untouched grid entry can shift the waypoint by
        // a fraction of a unit.
        entry.Easting = std::to_string(std::llrint(easting));
        entry.Northing = std::to_string(std::llrint(northing));
    }
    entry.Hemisphere = core::HemisphereLetter(w.Lat < 0 ? "S" : "N");
    return entry;
}

// Stored means here only that lat and lon hold a usable position in the source datum; the table is
// not touched. After any other outcome they may be partly written and must not be used.
EntryOutcome ReadEntryPosition(const WaypointEntry& entry, const std::string& format, double& lat, double& lon)
{
    // A negative index means no datum was chosen, and the position is then taken as WGS 84.
    const int datum = entry.DatumIndex >= 0 ? entry.DatumIndex : geodesy::FindDatumIndex("WGS 84");
    if (format == "DEG") {
        try {
            lat = DegreesField(core::Axis::Latitude, entry.LatDeg, entry.LatMin, entry.LatNS);
            lon = DegreesField(core::Axis::Longitude, entry.LongDeg, entry.LongMin, entry.LongEW);
        } catch (const core::ConversionError&) {
            return Invalid();
        }
        // Tested after degrees and minutes are joined, so a latitude of 90 degrees 30 minutes
        // (90.5) is refused while exactly 90 passes.
        if (std::fabs(lat) > 90 || std::fabs(lon) > 180) return Invalid();
    } else {
        const std::string& code = core::TheMapSession().PositionFormat;
        const bool maidenhead = code == "mh";
        // A Maidenhead locator sits wholly in Zone, so the easting and northing boxes are ignored
        // for it and e and n stay 0.
        if (maidenhead ? core::IsBlank(entry.Zone) : (core::IsBlank(entry.Easting) || core::IsBlank(entry.Northing)))
            return EntryOutcome::Cancelled;
        const auto inverse = GridInverses().find(code);
        if (inverse == GridInverses().end()) return Invalid();
        double e = 0, n = 0;
        try {
            if (!maidenhead) {
                e = StrictNumber(entry.Easting);
                n = StrictNumber(entry.Northing);
            }
        } catch (const core::ConversionError&) {
            return Invalid();
        }
        lat = lon = 0;
        if (!inverse->second(entry, e, n, datum, lat, lon)) return Invalid();
    }
    // Conversion comes before the origin test because the converted position is the one that gets
    // stored, and 0, 0 in the table stands for an unused slot.
    geodesy::ConvertDatum(datum, core::TheMapSession().SourceDatumIndex, lat, lon);
    if (!data::IsUsedPosition(lat, lon)) {
        platform::MessageDlg(core::ResourceString("A Waypoint cannot be placed at Latitude 0, Longitude 0"),
                             platform::MsgDlgType::Warning, platform::mbOK);
        return EntryOutcome::AtOrigin;
    }
    return EntryOutcome::Stored;
}

// With inMetres set, 100 gives about 328.08 feet. When the text is no number, feet keeps its
// former value.
bool AltitudeBoxFeet(const std::string& text, bool inMetres, float& feet)
{
    if (core::IsBlank(text)) {
        feet = core::NoAltitude;
        return true;
    }
    double value = 0;
    if (!core::TryTextToNumber(text, value)) {
        platform::MessageDlg(core::NotANumberMessage("Altitude", text), platform::MsgDlgType::Warning, platform::mbOK);
        return false;
    }
    feet = data::SingleOrDefault(inMetres ? value * FeetPerMetre : value, core::NoAltitude);
    return true;
}

// Position and altitude are both checked before the first write, which is what keeps a rejected
// entry from changing the slot. The first failure returns, so the user sees one message at a time.
EntryOutcome StoreWaypointEntry(bool isNew, int n, const WaypointEntry& entry, const std::string& format)
{
    if (n < 1 || n > data::WaypointSlots) return EntryOutcome::Cancelled;
    double lat = 0, lon = 0;
    const EntryOutcome outcome = ReadEntryPosition(entry, format, lat, lon);
    if (outcome != EntryOutcome::Stored) return outcome;
    float altitude = core::NoAltitude;
    if (!AltitudeBoxFeet(entry.Altitude, core::IsUnit(core::TheSettings().AltitudeUnit, "Meters"), altitude))
        return EntryOutcome::NoAltitudeNumber;

    // The defaults go in first so that the entry's own values, written below, are the ones that
    // remain.
    if (isNew) data::InitWaypointDisplay(n);
    data::WayPoints& w = data::WaypointTable[n];
    w.Lat = lat;
    w.Lon = lon;
    // A blank name is replaced by a unique one built on the slot number, so slot 12 starts from
    // "12".
    w.Name = core::IsBlank(entry.Name) ? data::MakeUniqueWaypointName(std::to_string(n)) : entry.Name;
    w.Description = entry.Description;
    w.Altitude = altitude;
    w.Symbol = static_cast<std::int16_t>(data::SymbolListIndexToCode(entry.SymbolIndex));
    w.Date = core::LocalTimeNow();
    // Both calls receive only the slot number, so they must come after the position, name and
    // symbol are in the table.
    if (isNew)
        data::StoreMapView().CreateWaypointControl(n);
    else
        TheListHooks().PositionWaypointControl(n);
    data::UpdateWaypointFileButton(false);
    return EntryOutcome::Stored;
}

}  // namespace windows
