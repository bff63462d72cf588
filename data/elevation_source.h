// What the map window and the object lists need of the elevation data: the ground
// elevation at a position, and the elevation read-out window under the mouse. The
// elevation subsystem lives above them; the program installs its implementation here.
#pragma once

#include <string>

#include "core/unknown_values.h"
#include "data/object_tables.h"

namespace data {

// No elevation at the position (no data, elevation use off, void or unreadable file).
inline constexpr float kNoElevation = core::NoAltitude;

struct ElevationReading {
    float Elevation = kNoElevation;
    int Kind = 0;            // data-set kind of the file used; 0 when none covered the position
    std::string FileName;    // the file shown to the user
    std::string Resolution;  // "90 m", "30 secs"
};

class ElevationSource {
public:
    virtual ~ElevationSource() = default;
    // Elevation at lat/lon (degrees on datum index `datum`), in feet for units 'f', else metres.
    virtual ElevationReading Elevation(double lat, double lon, int datum, char units) = 0;
    // The elevation window is open: the map's mouse moves feed it.
    virtual bool DisplayOn() const = 0;
    // Looks the position up and shows it in the elevation window.
    virtual void ShowElevationAt(double lat, double lon, int datum) = 0;
};

// The installed source, or nullptr (no elevation subsystem: no elevation anywhere).
ElevationSource* InstalledElevationSource();
void InstallElevationSource(ElevationSource* source);

}  // namespace data
