#include "windows/list_hooks.h"

namespace objectlists {
namespace {
// The list windows on their own: no map window, no menus, no other windows.
class NoListHooks final : public ListHooks {
public:
    void PositionWaypointControl(int) override {}
    void SetWaypointCaptionVisible(int) override {}
    void RedrawWaypointSymbol(int) override {}
    void RedrawEventSymbol(int) override {}
    void PlaceEventControl(int) override {}
    void RenumberWaypointControl(int) override {}
    bool ShowObjectProperties(data::MapObjectKind, int) override { return false; }
    bool FindMapFor(const char*, double, double) override { return false; }
    bool CentreMapOn(double, double) override { return false; }
    bool SendWaypointsToGps() override { return false; }
    bool MenuItemChecked(const char*) override { return false; }
    void SetMenuItemChecked(const char*, bool) override {}
    void FunctionKey(int) override {}
    bool ElevationFeet(double, double, double&) override { return false; }
};
NoListHooks noHooks;
ListHooks* installed = &noHooks;
}  // namespace

ListHooks& TheListHooks() { return *installed; }
void InstallListHooks(ListHooks* hooks) { installed = hooks ? hooks : &noHooks; }

}  // namespace objectlists
