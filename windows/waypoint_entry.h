// The engine half of the waypoint edit dialog: the texts of its fields for a new or an
// existing waypoint, reading a position typed in degrees and minutes or in any grid in a
// chosen datum, and storing the dialog's values into a waypoint slot.
#pragma once

#include <string>

namespace windows {

// The dialog's field texts. Format "DEG" uses the degree fields, any other format the grid
// of PositionFormat with Zone (zone, square, MGRS zone and square, or Maidenhead locator),
// Hemisphere, Easting and Northing.
struct WaypointEntry {
    std::string Name;
    std::string Description;
    std::string Altitude;  // in AltitudeUnit; blank = none
    int SymbolIndex = 0;   // position in the symbol list
    std::string LatDeg, LatMin, LatNS, LongDeg, LongMin, LongEW;
    std::string MinutesCaption;  // caption of the minutes fields by LatLonFormat
    std::string Zone, Hemisphere, Easting, Northing;
    int DatumIndex = 0;  // datum the position is typed in
};

// Fields of a new waypoint: empty, hemispheres of the map region, the default symbol.
WaypointEntry NewWaypointEntry(int datumIndex);
// Fields of waypoint slot n, shown in the working datum.
WaypointEntry WaypointEntryFromSlot(int n);

enum class EntryOutcome {
    Stored,
    Cancelled,  // a grid entry without easting or northing: nothing stored, no message
    Invalid,    // "All the Position Fields are not entered correctly" was shown
    AtOrigin,   // "A Waypoint cannot be placed at Latitude 0, Longitude 0" was shown
    NoAltitudeNumber,  // the altitude holds no number; AltitudeBoxFeet's message was shown
};

// The text of an altitude box (as core::TypedNumberString gives it), in metres or in feet,
// as feet: core::NoAltitude when blank or beyond a float. False, with a message shown, when
// the text is no number (a lone sign or point, text after the number), which is no
// altitude of 0 nor the number it begins with.
bool AltitudeBoxFeet(const std::string& text, bool inMetres, float& feet);

// Reads the typed position and converts it to the working datum. A minutes field left
// blank beside a degrees value counts as 0 minutes.
EntryOutcome ReadEntryPosition(const WaypointEntry& entry, const std::string& format, double& lat, double& lon);

// Reads and stores the entry in slot n (isNew: a free slot given the defaults of a new
// waypoint and its on-map control). Anything but Stored leaves the slot as it was.
EntryOutcome StoreWaypointEntry(bool isNew, int n, const WaypointEntry& entry, const std::string& format);

}  // namespace windows
