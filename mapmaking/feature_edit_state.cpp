// The feature editor's state and its window interface (see the header).
#include "mapmaking/feature_edit_state.h"
#include "platform/hook.h"

#include "core/string_helpers.h"
#include "geodesy/datums.h"
#include "platform/state_reset.h"

namespace mapmaking {

namespace {
FeatureEditState state;
// A run without the window: no view, nothing shown.
class IdleNotifications final : public FeatureEditNotifications {
public:
    bool ViewCentre(double&, double&) override { return false; }
    bool ViewScroll(int&, int&, int&, int&) override { return false; }
    void SetRowStatus(int, const std::string&) override {}
    void ShowFeatureLabels(const std::string&, const std::string&) override {}
    void PressShowTracks() override {}
    void PressOpenPointProperties() override {}
};
IdleNotifications defaultNotifications;
FeatureEditNotifications* installed = &defaultNotifications;
}  // namespace

RegionGrid FeatureEditState::Grid() const
{
    // The grid is a copy, so one taken earlier does not follow later changes to the state.
    RegionGrid grid;
    grid.originEast = RegionOriginEasting;
    grid.originNorth = RegionOriginNorthing;
    grid.cellWidth = CellWidth;
    grid.cellHeight = CellHeight;
    grid.rows = RegionRows;
    grid.cols = RegionCols;
    return grid;
}

FeatureEditState& FeatureEdit() { return state; }

void ResetFeatureEditState()
{
    state = FeatureEditState{};
    // Must come after the assignment, which puts the fixed index 118 back.
    state.MapCreateDatum = geodesy::FindDatumIndex("WGS 84");
}
const platform::StateReset featureEditStateReset{"mapmaking/feature_edit_state", ResetFeatureEditState};

bool FeatureListRow::IsNameFeature() const
{
    return core::UpperCaseText(featureName).find("NAMES") != std::string::npos;
}

FeatureEditNotifications& FeatureEditWindow() { return *installed; }

namespace {
const platform::HostWatch watchedFeatureEditNotifications{"InstallFeatureEditNotifications", installed,
                                                           &defaultNotifications};
}  // namespace
void InstallFeatureEditNotifications(FeatureEditNotifications* notifications)
{
    installed = notifications ? notifications : &defaultNotifications;
}

}  // namespace mapmaking
