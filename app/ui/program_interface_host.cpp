// The main window's side of the program interface commands.
#include "app/ui/program_interface_host.h"

#include "app/gps_commands.h"
#include "app/ui/find_map_window.h"
#include "core/ui/form_registry.h"
#include "app/ui/main_form.h"
#include "app/ui/status_bar.h"
#include "app/ui/track_control_host.h"
#include "core/command_registry.h"
#include "data/place_names.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/map_scroll_box.h"
#include "navigation/navigation.h"
#include "navigation/program_interface_commands.h"
#include "navigation/ui/vehicle_window.h"

#include <QTimer>

#include <memory>

namespace app {

namespace {

class MainWindowSide final : public navigation::ProgramInterfaceWindows {
public:
    explicit MainWindowSide(TfmMainForm& form) : form_(form) {}
    // After the command's reply and result have gone out: the program ends without asking
    // about unsaved work (nothing would answer the client while a question waits).
    void Quit() override
    {
        QTimer::singleShot(0, &form_, [form = &form_] { form->EndWithoutQuestions(); });
    }
    void Maximise() override { form_.showMaximized(); }
    void Minimise() override { form_.showMinimized(); }
    void ShowToolBar(bool shown) override
    {
        if (shown)
            form_.bShowBarClick();
        else
            form_.bHideBarClick();
    }
    bool ListMapsAtPosition(double lat, double lon) override
    {
        auto* window = core::GetForm<TfmGetMap1>("fmGetMap1");
        // While the window serves another request (a question or message of it waits for the
        // user) the client's fails at once: waiting would leave it waiting for that user.
        return window && !window->Serving() && window->ShowMapsForPosition("cu", lat, lon, {}, true, mapview::IndexRequest::Program);
    }
    void CentreMapOnPosition(double lat, double lon) override
    {
        data::NameSearchMapHooks().CentreMapOnPosition(lat, lon);
    }
    void ToggleMarkerWaypointTool() override { core::RunCommand("MarkerWpClick"); }
    void ShowTracksButtons(bool down) override { ShowTracksState(form_, down); }
    void ShowNavigating(bool navigating) override { navigation::NavigationStateChanged(navigating); }

private:
    TfmMainForm& form_;
};

// No reset: set by each start-up to what it makes for the main window
std::unique_ptr<MainWindowSide> side;

}  // namespace

void InstallProgramInterfaceHost(TfmMainForm& form)
{
    side = std::make_unique<MainWindowSide>(form);
    navigation::InstallProgramInterfaceCommands(side.get());
    navigation::VehicleWindowLinks links;
    links.Window = [](bool create) { return create ? core::GetForm("fmMultiTrack") : core::FindForm("fmMultiTrack"); };
    links.DockPanel = [&form] { return form.RightPanel; };
    links.MapHeight = [&form] { return form.ScrollBox1 ? form.ScrollBox1->height() : 0; };
    links.Objects = []() -> mapview::MapObjectsLayer* {
        mapview::MapPane* pane = mapview::ActiveMapPane();
        return pane ? &pane->Objects() : nullptr;
    };
    links.CentreMapOnPosition = [](double lat, double lon) {
        data::NameSearchMapHooks().CentreMapOnPosition(lat, lon);
    };
    links.PanelWidth = [&form](int panel) { return form.StatusPanels[std::size_t(panel)]->width(); };
    links.SetPanelWidth = [&form](int panel, int width) {
        form.StatusPanels[std::size_t(panel)]->setFixedWidth(width);
    };
    navigation::InstallVehicleWindow(std::move(links));
}

void UninstallProgramInterfaceHost()
{
    navigation::UninstallVehicleWindow();
    if (&navigation::ProgramInterfaceWindowsOf() == side.get()) navigation::InstallProgramInterfaceCommands(nullptr);
    side.reset();
}

}  // namespace app
