// The simulated receiver screens wired into the main window.
#include "app/ui/sim_gps_command_handlers.h"

#include "app/ui/main_form.h"
#include "core/command_registry.h"
#include "data/object_stores.h"
#include "gps/ui/sim_gps_windows.h"
#include "mapview/map_click_actions.h"
#include "mapview/ui/object_symbols.h"

#include <QAbstractButton>
#include <QPointer>

namespace app {

namespace {

// Stateless: both calls pass straight to the gps functions, so one shared instance is enough.
class SimulatorHooks final : public data::StoreSimulatorHooks {
public:
    void SimGpsRefresh() override { gps::SimGpsRefresh(); }
    void SimGpsPlotEvent(int event) override { gps::SimGpsPlotEvent(event); }
};

}  // namespace

void RegisterSimGpsCommands(TfmMainForm& form)
{
    // Static because the store is given its address, which must stay valid after this function
    // returns.
    static SimulatorHooks hooks;
    data::InstallStoreSimulatorHooks(&hooks);
    gps::SetSimSymbolSource(mapview::SymbolBitmap);
    mapview::ClickHooks().CentreSimulatedScreen = gps::SimGpsCentreAt;
    // The two lambdas below can outlive the form; QPointer turns null when it is destroyed, and
    // each checks that first.
    QPointer<TfmMainForm> main(&form);
    gps::SetSimScreenClosedHook([main] {
        if (!main) return;
        if (QAbstractButton* b = main->Button("bShowGPS")) b->setDown(false);
    });
    core::RegisterCommand("SimulatedGPS1Click", [main] {
        if (!main) return;
        // setDown changes only the pressed look, not the checked state. The button is pressed
        // before the screen is shown, and the closed hook above releases it.
        if (QAbstractButton* b = main->Button("bShowGPS")) b->setDown(true);
        gps::SimGpsShow(main);
    });
}

}  // namespace app
