#include "mapview/ui/pane_store_views.h"

#include "core/ui/form_registry.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "mapview/ui/map_frame.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/overview_window.h"

#include <memory>

namespace mapview {

namespace {

// What the stores ask of the map window: controls are items of the pane.
class PaneStoreHooks final : public data::StoreMapHooks {
public:
    explicit PaneStoreHooks(MapPane& pane) : pane_(pane) {}
    void RepaintMap() override
    {
        pane_.Frame().map2a->update();
        pane_.Frame().Map3->update();
    }
    void RedrawMapObjects() override
    {
        // Objects read from a file get their controls here.
        for (int n = 1; n <= data::WaypointSlots; ++n)
            if (data::IsUsedSlot(data::WaypointTable[std::size_t(n)]) && !data::WaypointTable[std::size_t(n)].Control)
                pane_.Objects().CreateWaypointControl(n);
        for (int n = 1; n <= data::EventSlots; ++n)
            if (data::IsUsedSlot(data::EventTable[std::size_t(n)]) && !data::EventTable[std::size_t(n)].Control)
                pane_.Objects().CreateEventControl(n);
        pane_.Objects().RepositionAll();
        RepaintMap();
    }
    void CreateWaypointControl(int n) override { pane_.Objects().CreateWaypointControl(n); }
    void CreateEventControl(int n) override { pane_.Objects().CreateEventControl(n); }

private:
    MapPane& pane_;
};

// What the stores ask of the overview window: its object symbols and its guide box.
class OverviewStoreHooks final : public data::StoreOverviewHooks {
public:
    void RefreshOverview() override
    {
        if (auto* overview = dynamic_cast<TfmMapView*>(core::FindForm("fmMapView"))) overview->RefreshGpsBox();
    }
    void UpdateGuideBox() override { UpdateOverviewGuideBox(); }
    void PlotEventOnOverview(int n) override
    {
        if (auto* overview = dynamic_cast<TfmMapView*>(core::FindForm("fmMapView"))) overview->PlotEvent(n);
    }
};

}  // namespace

void InstallPaneStoreViews(MapPane& pane)
{
    // No reset: an adapter made once, which keeps no values; the seams that reach it are emptied
    static std::unique_ptr<PaneStoreHooks> storeHooks;
    // No reset: an adapter made once, which keeps no values; the seams that reach it are emptied
    static OverviewStoreHooks overviewHooks;
    storeHooks = std::make_unique<PaneStoreHooks>(pane);
    data::InstallStoreMapHooks(storeHooks.get());
    data::InstallStoreOverviewHooks(&overviewHooks);
    QObject::connect(&pane, &QObject::destroyed, [] {
        data::InstallStoreMapHooks(nullptr);
        data::InstallStoreOverviewHooks(nullptr);
    });
}

void UpdateOverviewGuideBox()
{
    MapPane* pane = ActiveMapPane();
    auto* overview = dynamic_cast<TfmMapView*>(core::FindForm("fmMapView"));
    if (pane && overview && overview->isVisible()) overview->UpdateGuideBox(pane->ViewState());
}

}  // namespace mapview
