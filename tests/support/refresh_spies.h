// Spies on the overview's and the simulated receiver's refreshes: each counts what it is
// told and passes it on to the program's own, which still does its work.
#pragma once

#include "data/object_stores.h"

namespace testsupport {

struct OverviewSpy : data::StoreOverviewHooks {
    explicit OverviewSpy(data::StoreOverviewHooks& real) : real(real) {}
    void RefreshOverview() override
    {
        ++refreshes;
        real.RefreshOverview();
    }
    void UpdateGuideBox() override { real.UpdateGuideBox(); }
    void PlotEventOnOverview(int event) override { real.PlotEventOnOverview(event); }
    data::StoreOverviewHooks& real;
    int refreshes = 0;
};

struct SimulatorSpy : data::StoreSimulatorHooks {
    explicit SimulatorSpy(data::StoreSimulatorHooks& real) : real(real) {}
    void SimGpsRefresh() override
    {
        ++refreshes;
        real.SimGpsRefresh();
    }
    void SimGpsPlotEvent(int event) override { real.SimGpsPlotEvent(event); }
    data::StoreSimulatorHooks& real;
    int refreshes = 0;
};

// Both spies installed for the scope, the program's own hooks back after it.
struct RefreshSpies {
    RefreshSpies() : overview(data::StoreOverview()), simulator(data::StoreSimulator())
    {
        data::InstallStoreOverviewHooks(&overview);
        data::InstallStoreSimulatorHooks(&simulator);
    }
    ~RefreshSpies()
    {
        data::InstallStoreOverviewHooks(&overview.real);
        data::InstallStoreSimulatorHooks(&simulator.real);
    }
    RefreshSpies(const RefreshSpies&) = delete;
    RefreshSpies& operator=(const RefreshSpies&) = delete;
    OverviewSpy overview;
    SimulatorSpy simulator;
};

}  // namespace testsupport
