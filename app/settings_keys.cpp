// The configuration window's keys of the settings file and their reading and writing.
#include "app/settings_keys.h"

#include "core/receiver_tables.h"
#include "core/settings_keys.h"
#include "core/string_helpers.h"
#include "core/unknown_values.h"
#include "platform/profile_file.h"
#include "platform/program_folder.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

using platform::ProfileDocument;

// Ties each key of the settings file to a place in memory by one table, which serves both
// directions. ConfigurationKeys builds the rows with section, name, kind, default, field and an
// optional mirror. ReadKey fetches a value or its default and puts it in the field and the mirror,
// and WriteKey turns the field back into the file's form. The kind decides the conversion, so a
// new setting usually needs just a row, while a new kind needs a case in both switches.
constexpr const char* kSystem = "System";
constexpr const char* kMapImages = "Map Images";
constexpr const char* kMaps = "Maps";
constexpr const char* kNavigation = "Navigation";
constexpr const char* kGps = "GPS";
// This section and the next use some of the same key names, such as Com Port and Parity, so a key
// is identified by section and name together.
constexpr const char* kGpsCom = "GPS Communication";
constexpr const char* kApCom = "AutoPilot Communication";

// Program folder + "/" + sub when that folder exists, else the program folder.
std::string DefaultSubFolder(const std::string& sub)
{
    // The disk is looked at each time the table is built. Because the found path is tested as a
    // directory, a plain file named DATA also leads to the program folder.
    const std::string found = platform::FindFileNoCase(core::TheProgramFiles().ProgramFolder, sub);
    return core::DirectoryExists(found) ? found : core::TheProgramFiles().ProgramFolder;
}

// A row whose key other windows use too: its section, name and default are the shared
// key's.
SettingKey Shared(const core::NumberKey& key, KeyKind kind, KeyField field, KeyField mirror)
{
    // The rows made this way are of kind Integer or ItemIndex, for which ReadKey takes the default
    // out of the variant as an int.
    return {key.section, key.name, kind, key.def, field, mirror};
}

// A text row of a shared key whose default is worked out here.
SettingKey Shared(const core::TextKey& key, const std::string& def, KeyField field)
{
    // The empty last member leaves the row without a mirror, so Store fills the field alone.
    return {key.section, key.name, KeyKind::Text, def, field, {}};
}

// T has to be exactly the type the field points to: std::get throws std::bad_variant_access for
// another one, for example when a row of kind Integer names a double field. The compiler does not
// catch such a row.
template <class T>
void Store(const SettingKey& key, const T& value)
{
    *std::get<T*>(key.field) = value;
    // Monostate means no mirror. Where there is one, it needs the field's type, and both hold the
    // same value after a read, so the box and the running setting agree.
    if (!std::holds_alternative<std::monostate>(key.mirror)) *std::get<T*>(key.mirror) = value;
}

// Gives the field and never the mirror. A change made only to a mirrored setting is therefore not
// what gets written; it has to reach the box first.
template <class T>
const T& Held(const SettingKey& key)
{
    return *std::get<T*>(key.field);
}

}  // namespace

// The rows hold plain pointers into the boxes passed in, so they may be used only while that
// object lives and stays where it is. Default texts are looked up on each call, not kept from an
// earlier one.
std::vector<SettingKey> ConfigurationKeys(ConfigBoxes& b)
{
    using enum KeyKind;
    // These are the live program-wide objects: reading a row whose field or mirror points into
    // them changes the running program at once, with no separate step to apply it.
    core::Settings& s = core::TheSettings();
    core::MapSession& m = core::TheMapSession();
    // The type of each default has to fit its kind: bool for Flag, int for Integer and ItemIndex,
    // double for Tenths and the Fixed kinds, string for the rest. A row whose field is itself a
    // setting, such as Window Top or the compass rose rows, has no box and needs no mirror.
    return {
        {kSystem, "Load Last Map", Flag, false, &b.LoadLastMapChk, &s.LoadLastMap},
        {kSystem, "Load Last Zoom", Flag, false, &b.cbLastZoom, &s.LoadLastZoom},
        {kSystem, "Show Map View", Flag, true, &b.ShowMapViewChk, &m.ShowMapView},
        {kSystem, "Show Zoom Window", Flag, true, &b.cbZoomWindow, &m.ShowZoomWindow},
        {kSystem, "Ask Before Quitting", Flag, false, &b.cAskQuit, &s.AskBeforeQuitting},
        {kSystem, "Data File Datum", Text, "WGS 84", &b.DataFileDatumCombo, {}},
        Shared(core::keys::DataFilePath, DefaultSubFolder("DATA"), &b.DataFilePathEdit),
        {kSystem, "Map File Path", Text, DefaultSubFolder("MAPS"), &b.MapFilePathEdit, {}},
        {kSystem, "Alternate Grid", ItemIndex, 0, &b.rgAltGrid, {}},
        {kSystem, "Window Position", ItemIndex, 0, &b.cbWindowPosition, {}},
        {kSystem, "Window Top", Integer, 40, &s.MainWindowTop, {}},
        {kSystem, "Window Left", Integer, 40, &s.MainWindowLeft, {}},
        {kSystem, "Window Width", Integer, 500, &s.MainWindowWidth, {}},
        {kSystem, "Window Height", Integer, 430, &s.MainWindowHeight, {}},
        {kSystem, "Map Scroll Increment", Integer, 100, &b.cScrollIncrement, &s.MapScrollIncrement},

        {kMapImages, "Check CD for Map Image", Flag, true, &b.cCheckCD4Image, &s.CheckCdForMapImage},
        {kMapImages, "Image File Path 1", Text, "", &b.cImagePath[0], {}},
        {kMapImages, "Image File Path 2", Text, "", &b.cImagePath[1], {}},
        {kMapImages, "Image File Path 3", Text, "", &b.cImagePath[2], {}},
        {kMapImages, "Image File Path 4", Text, "", &b.cImagePath[3], {}},
        {kMapImages, "Check Drives", DriveLetters, "", &b.cDriveList, &s.CheckDriveLetters},
        {kMapImages, "Image File Path 1 Active", Flag, true, &b.cImagePathActive[0], &s.ImageFilePathActive[0]},
        {kMapImages, "Image File Path 2 Active", Flag, true, &b.cImagePathActive[1], &s.ImageFilePathActive[1]},
        {kMapImages, "Image File Path 3 Active", Flag, true, &b.cImagePathActive[2], &s.ImageFilePathActive[2]},
        {kMapImages, "Image File Path 4 Active", Flag, true, &b.cImagePathActive[3], &s.ImageFilePathActive[3]},

        {kMaps, "MapView Thumbnail", Flag, false, &b.cbThumbnail, &m.MapViewThumbnail},
        {kMaps, "Map Distance", Text, core::ResourceString("Kilometers"), &b.cbMapDistance, {}},
        {kMaps, "Map Speed", Text, core::ResourceString("KPH"), &b.cbMapSpeed, {}},
        {kMaps, "Altitude Unit", Text, core::ResourceString("Feet"), &b.cAltitudeUnit, {}},
        {kMaps, "Bearing Unit", Text, core::ResourceString("True"), &b.cBearingUnit, {}},
        {kMaps, "Distance Calc", Text, core::ResourceString("Ellipsoid"), &b.sphereORellipse, {}},
        {kMaps, "Lat/Long Display Format", Text, core::ResourceString("Deg, Min"), &b.cbLLdisplayFormat, {}},
        {kMaps, "Map Region", Text, core::FixedItemText(" North & West (NW)"), &b.cbMapRegion, {}},
        {kMaps, "Keep Map Objects", Flag, true, &b.cbKeepMapGpsObjects, &m.KeepMapObjects},
        {kMaps, "Keep Zoom Level", Flag, true, &b.cbKeepMapZoom, &m.KeepZoomLevel},
        {kMaps, "User Grid Lat0", Fixed9, core::ParamUnset, &m.UserGridLat0, {}},
        {kMaps, "User Grid Lon0", Fixed9, core::ParamUnset, &m.UserGridLon0, {}},
        {kMaps, "User Grid K0", Fixed9, core::ParamUnset, &m.UserGridK0, {}},
        {kMaps, "User Grid X0", Fixed2, core::ParamUnset, &m.UserGridX0, {}},
        {kMaps, "User Grid Y0", Fixed2, core::ParamUnset, &m.UserGridY0, {}},
        {kMaps, "Use Map User Grid", Flag, true, &b.cbUseMapUserGrid, &m.UseMapUserGrid},
        {kMaps, "Blank Map Datum", Text, "WGS 84", &b.cbDefaultBlankMapDatum, {}},

        {kNavigation, "NMEA Update Rate", Integer, 1, &b.NavNMEAupdateRate, &s.NmeaUpdateRate},
        {kNavigation, "Track Log Distance", Text, "50", &b.cTrackUpdateDistance, {}},
        {kNavigation, "Track Log Units", Text, core::ResourceString("Meters"), &b.cTrackPunit, {}},
        {kNavigation, "Dock Controls", Flag, true, &b.cfgmmControlsLocked, &s.DockControls},
        {kNavigation, "Current Map Dir", Flag, false, &b.cmmCurrentMapDir, &s.CurrentMapDirOnly},
        {kNavigation, "Ignore Map With Error", Flag, false, &b.cIgnoreMapError, &s.IgnoreMapWithError},
        {kNavigation, "Track Tail Length", Integer, 0, &b.TrackTailLength, &s.TrackTailLength},
        {kNavigation, "Scroll Method", ItemIndex, 0, &b.cbScrollMethod, &s.ScrollMethod},
        {kNavigation, "Default Pointer", ItemIndex, 0, &b.mmPointer, {}},
        {kNavigation, "Default Pointer Scale", Tenths, 1.5, &b.mmScale, &s.PointerScale},
        {kNavigation, "Pointer Color", Integer, 255, &b.mmPColor, &s.PointerColor},
        {kNavigation, "Pointer Solid Color", Flag, false, &b.cbmmPointerSolid, &s.PointerSolidColor},
        {kNavigation, "Project Track Line", Flag, true, &b.cbmmProjectLine, &m.ProjectTrackLine},
        {kNavigation, "Project Track Line Width", Integer, 1, &b.spinmmProjectLineWidth, &m.ProjectTrackLineWidth},
        {kNavigation, "Project Track Line Color", Integer, 255, &b.ccmmProjectLineColor, &m.ProjectTrackLineColor},
        {kNavigation, "Show Compass Rose", Flag, false, &m.CompassRose.Shown, {}},
        {kNavigation, "Compass Rose Size", Integer, 120, &m.CompassRose.Size, {}},
        {kNavigation, "Compass Rose Circle Color", Integer, 255, &m.CompassRose.CircleColor, {}},
        {kNavigation, "Compass Rose Line Color", Integer, 16711680, &m.CompassRose.LineColor, {}},
        {kNavigation, "Compass Rose Circle Width", Integer, 0, &m.CompassRose.CircleWidth, {}},
        {kNavigation, "Compass Rose Line Width", Integer, 1, &m.CompassRose.LineWidth, {}},
        {kNavigation, "Compass Rose Cross Length", Integer, 50, &m.CompassRose.CrossLength, {}},
        {kNavigation, "Compass Rose Direction", Text, core::ResourceString("True North"), &m.CompassRose.Direction, {}},
        {kNavigation, "Check NMEA Check Sum", Flag, false, &b.mmCSnmea, &s.CheckNmeaChecksum},
        {kNavigation, "Use Depth Sentence", Flag, false, &b.cUseDepthSentence, &s.UseDepthSentence},
        {kNavigation, "Always Check for New Map", Flag, true, &b.cbAlwaysCheck4NewMap, &s.AlwaysCheckForNewMap},
        {kNavigation, "Always Check Map Interval", Integer, 120, &b.spinAlwaysCheckMapInterval,
         &s.AlwaysCheckMapInterval},
        {kNavigation, "Show Leg Details", Flag, true, &b.cbLegDetails, &s.ShowLegDetails},
        {kNavigation, "Show Line From Position", Flag, true, &b.cbLinePosition, &s.ShowLineFromPosition},
        {kNavigation, "Distance Color", Integer, 65535, &b.DistColorCombo, &s.LegDistanceColor},
        {kNavigation, "Route Waypoint Proximity Distance", Text, "300", &b.txtRouteWpProximity, {}},
        {kNavigation, "Alarm Duration", Integer, 20, &b.txtAlarmDuration, &s.AlarmDuration},

        {kGps, "GPS Make", Text, "Magellan", &b.cGpsMake, {}},
        {kGps, "GPS Model", Text, "315", &b.cGPSModel, {}},
        {kGps, "GPS Symbol Set", Text, "magellan", &b.cGpsSymbolSet, {}},
        {kGps, "Number of Waypoints", NumberText, "250", &b.NumWp, {}},
        {kGps, "Waypoint Name Length", NumberText, "8", &b.WpNameLengthEdit, {}},
        {kGps, "Number of Events", NumberText, "500", &b.NumEv, {}},
        {kGps, "Number of Plot Trails", NumberText, "1", &b.NumPlotTrails, {}},
        {kGps, "Number of Plot Points", NumberText, "2000", &b.NumPlotPoints, {}},
        {kGps, "Number of Routes", NumberText, "20", &b.NumRoutesEdit, {}},
        {kGps, "Number of Waypoints per Route", NumberText, "50", &b.NumWpRoutesEdit, {}},
        {kGps, "GPS Datum", Text, "WGS 84", &b.cmGpsUDdatum, {}},
        {kGps, "GPS NMEA Output Datum", Text, "WGS 84", &b.cmGpsNMEAdatum, {}},
        {kGps, "Garmin Warning", Flag, true, &b.cbGarminWarning, &s.GarminWarning},
        {kGps, "GPS Debug", Flag, false, &b.cGpsDebug, &s.GpsDebug},

        {"Waypoints", "Reserved Waypoint Lower", Integer, 0, &b.LowReservedWpSpin, {}},
        {"Waypoints", "Reserved Waypoint Upper", Integer, 0, &b.HighReservedWpSpin, {}},
        {"Routes", "Route Line Width", Integer, 2, &b.cRouteWidth, {}},
        Shared(core::keys::TrailPlotColor, Integer, &b.TrailColorCombo, &s.TrackColor),
        Shared(core::keys::TrailPlotWidth, Integer, &b.TrailPlotWidth, {}),
        Shared(core::keys::TrackControlSize, ItemIndex, &b.cbTrackControlSize, &s.TrackControlSize),
        {"GPS Simulator", "Units", Text, core::ResourceString("Kilometers"), &b.Units, {}},
        {"GPS Simulator", "Initial Zoom Range", Text, "100", &b.ZoomRange, {}},
        {"GPS Simulator", "Waypoint Show Format", ItemIndex, 0, &b.GPSwptShowCombo, &s.SimWaypointShowFormat},

        {kGpsCom, "Com Port", Text, "1", &b.configComPort, {}},
        {kGpsCom, "Baud Rate", Text, "9600", &b.configBaudRate, {}},
        {kGpsCom, "NMEA Baud Rate", Text, "4800", &b.configNMEAbaudrate, {}},
        {kGpsCom, "Parity", Text, core::ResourceString("None"), &b.configParity, {}},
        {kGpsCom, "Stopbits", Text, "1", &b.cStopBits, {}},
        {kGpsCom, "Use PVT", Flag, false, &b.cUsePvt, &s.UsePvt},
        {kGpsCom, "Serial Driver", Integer, 1, &b.cDriver, {}},

        {kApCom, "Active", Flag, false, &b.cfgapActive, &s.ApActive},
        {kApCom, "Com Port", Text, "1", &b.cfgapComPort, {}},
        {kApCom, "Baud Rate", Text, "4800", &b.cfgapBaudRate, {}},
        {kApCom, "Parity", Text, core::ResourceString("None"), &b.cfgapParity, {}},
        {kApCom, "Output Interval", Integer, 1, &b.cApOutputInterval, &s.ApOutputInterval},
        {kApCom, "APB Out", Flag, true, &b.cAPBout, &s.ApSendSentence[0]},
        {kApCom, "RMB Out", Flag, true, &b.cRMBout, &s.ApSendSentence[1]},
        {kApCom, "RMC Out", Flag, true, &b.cRMCout, &s.ApSendSentence[2]},
        {kApCom, "BWC Out", Flag, true, &b.cBWCout, &s.ApSendSentence[3]},
    };
}

// A kind without a case here would leave its field untouched, with no error. A default of the
// wrong type throws even when the file holds the key, because it is taken out of the variant
// before the lookup.
void ReadKey(const ProfileDocument& doc, const SettingKey& key)
{
    const char* section = key.section;
    const char* name = key.key;
    switch (key.kind) {
        case KeyKind::Flag:
            Store(key, doc.ReadBool(section, name, std::get<bool>(key.def)));
            break;
        // Both are plain integers when read, and a negative number from the file passes through as
        // it is. They part ways in WriteKey, where an item index is kept from going below 0.
        case KeyKind::Integer:
        case KeyKind::ItemIndex:
            Store(key, doc.ReadInteger(section, name, std::get<int>(key.def)));
            break;
        // A NumberText value is not checked on reading: letters in the file reach the box as they
        // stand, and the number is enforced when the key is written.
        case KeyKind::Text:
        case KeyKind::NumberText:
            Store(key, doc.ReadString(section, name, std::get<std::string>(key.def)));
            break;
        // The file holds whole tenths: the default 1.5 becomes 15 for the lookup, and 15 from
        // either source becomes 1.5 again. Rounding keeps the cast from cutting a product that
        // falls just below a whole number.
        case KeyKind::Tenths:
            Store(key,
                  doc.ReadInteger(section, name, static_cast<int>(std::lround(std::get<double>(key.def) * 10))) * 0.1);
            break;
        case KeyKind::Fixed9:
        case KeyKind::Fixed2:
            // The default is used only when the key is absent, and then as the exact double,
            // without a trip through decimal text. A key that is there but empty is converted like
            // other text and does not bring the default back. Once WriteKey has written the key,
            // the default no longer applies.
            Store(key, doc.ValueExists(section, name) ? core::TextToFloat(doc.ReadString(section, name, ""))
                                                      : std::get<double>(key.def));
            break;
        case KeyKind::DriveLetters: {
            // A stored letter ticks the drives of the list it names; the letters that name
            // one are the mirror's.
            auto& drives = *std::get<std::vector<ConfigBoxes::DriveEntry>*>(key.field);
            // Store cannot serve this kind: the field is a list of drives and the mirror a string.
            // The mirror is therefore required here, as taking it from a row without one would
            // throw.
            std::string found;
            // Ticks are only added below, so those left from an earlier read have to go first. The
            // list itself stays; just its ticks change.
            for (auto& entry : drives) entry.Checked = false;
            // With drives C and D listed, a stored CX ticks C and gives the mirror C; the X names
            // no listed drive and is dropped. The mirror keeps the order of the file.
            for (char letter : doc.ReadString(section, name, std::get<std::string>(key.def))) {
                for (auto& entry : drives) {
                    // Only the first character of the entry counts, and case matters: a stored c
                    // does not tick an entry that starts with C. The empty test guards the index.
                    if (!entry.Text.empty() && entry.Text[0] == letter) {
                        entry.Checked = true;
                        // The search goes on after a match, so two entries with the same first
                        // letter are both ticked and the letter is added twice.
                        found += letter;
                    }
                }
            }
            *std::get<std::string*>(key.mirror) = found;
            break;
        }
    }
}

// Writes whatever the field holds, even a value equal to the default, so a default taken by
// ReadKey becomes a stored value here. Later changes to the defaults in the table then have no
// effect on that key.
void WriteKey(ProfileDocument& doc, const SettingKey& key)
{
    const char* section = key.section;
    const char* name = key.key;
    switch (key.kind) {
        case KeyKind::Flag:
            doc.WriteBool(section, name, Held<bool>(key));
            break;
        case KeyKind::Integer:
            doc.WriteInteger(section, name, Held<int>(key));
            break;
        case KeyKind::ItemIndex:
            // An index of -1, a list with nothing selected, is written as 0 and so comes back as
            // the first item; 3 stays 3. Only the stored number is raised, the field keeps its
            // value.
            doc.WriteInteger(section, name, std::max(0, Held<int>(key)));
            break;
        case KeyKind::Text:
            doc.WriteString(section, name, Held<std::string>(key));
            break;
        case KeyKind::NumberText:
            // Text that is not a whole number is written as 0. The box keeps what was typed, so it
            // can differ from the file until the key is read again.
            doc.WriteString(section, name, std::to_string(core::StrToIntDef(Held<std::string>(key), 0)));
            break;
        case KeyKind::Tenths:
            // Anything finer than a tenth is lost. In the default rounding mode a half goes to the
            // even neighbour: 1.25 gives 12.5, is written as 12 and reads back as 1.2, where the
            // lround in ReadKey would have made 13.
            doc.WriteInteger(section, name, static_cast<int>(std::nearbyint(Held<double>(key) * 10)));
            break;
        case KeyKind::Fixed9:
            // Nine decimals keep the small fractions of the Lat0, Lon0 and K0 rows: 0.9996 is
            // written as 0.999600000.
            doc.WriteString(section, name, core::FormatFixed(Held<double>(key), 16, 9));
            break;
        case KeyKind::Fixed2:
            // Two decimals are kept for the X0 and Y0 rows, so 500000.126 comes back as 500000.13.
            doc.WriteString(section, name, core::FormatFixed(Held<double>(key), 16, 2));
            break;
        case KeyKind::DriveLetters: {
            std::string letters;
            // Letters come out in list order, whatever order the file had: a stored DC is written
            // as CD when C is listed first. A stored letter that matched no drive on reading has
            // no tick, so this write removes it from the key.
            for (const auto& entry : Held<std::vector<ConfigBoxes::DriveEntry>>(key))
                if (entry.Checked && !entry.Text.empty()) letters += entry.Text[0];
            doc.WriteString(section, name, letters);
            break;
        }
    }
}

}  // namespace app
