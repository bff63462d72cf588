// The regional map window's link to the main window and its map pane.
#include "app/ui/regional_map_link.h"

#include "core/ui/form_registry.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/units.h"
#include "data/map_pixel.h"
#include "mapview/ui/map_frame.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/map_scroll_box.h"
#include "navigation/ui/regional_map_window.h"

namespace app {

// The window is only looked up here, not created, so calls made on every scroll cost nothing while
// it is absent. A caller that wants it to exist must first go through core::GetForm, as the
// command below does.
void UpdateRegMapForm(double lat, double lon)
{
    auto* regional = dynamic_cast<navigation::TfmRegMap*>(core::FindForm("fmRegMap"));
    if (!regional) return;
    if (lat == 0 && lon == 0) {
        const mapview::MapPane* pane = mapview::ActiveMapPane();
        if (!pane) return;
        const mapview::PaneView view = pane->View();
        // Scroll offset plus half the client width is the centre in zoomed pixels; 100 /
        // ZoomPercent turns it into image pixels at zoom 100. At 50 percent, h = 300 and
        // clientWidth = 800 give 2 * (300 + 400) = 1400.
        const int x = core::RoundHalfEven(100 / core::TheMapSession().ZoomPercent * (view.h + view.clientWidth / 2));
        const int y = core::RoundHalfEven(100 / core::TheMapSession().ZoomPercent * (view.v + view.clientHeight / 2));
        lat = data::MapPixelToLat(x, y);
        lon = data::MapPixelToLon(x, y);
    }
    regional->CentreOnPosition(core::TheMapSession().SourceDatumIndex, lat, lon);
}

void InstallRegionalMapLink()
{
    core::RegisterCommand("RegionalMap1Click", [] {
        QWidget* regional = core::GetForm("fmRegMap");
        if (!regional) return;
        regional->show();
        UpdateRegMapForm(0, 0);
    });
}

}  // namespace app
