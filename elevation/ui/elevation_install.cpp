// The program's elevation source: the DEM lookup on the settings, shown in the elevation window.
#include "elevation/ui/elevation_install.h"

#include "data/elevation_source.h"
#include "elevation/elevation_lookup.h"
#include "elevation/ui/dem_scan_window.h"
#include "elevation/ui/elevation_display_window.h"

namespace elevation {
namespace {

class DemElevationSource final : public data::ElevationSource {
public:
    data::ElevationReading Elevation(double lat, double lon, int datum, char units) override
    {
        data::ElevationReading r;
        r.Elevation = GetElevation(r.Kind, datum, units, lat, lon, r.FileName, r.Resolution, true);
        return r;
    }
    bool DisplayOn() const override { return ElevationDisplay() != nullptr; }
    void ShowElevationAt(double lat, double lon, int datum) override
    {
        if (!ElevationDisplay()) return;
        const data::ElevationReading r = Elevation(lat, lon, datum, 'm');
        // Looking up may have shown the scan window; the display may be gone since.
        if (auto* display = ElevationDisplay()) display->ShowElevation(r.FileName, r.Resolution, r.Elevation);
    }
};

// No reset: the elevation source start-up installs, which keeps no values
DemElevationSource source;

}  // namespace

void InstallElevation()
{
    data::InstallElevationSource(&source);
    InstallDemScanRunner(RunDemScan);
}

}  // namespace elevation
