// Do-nothing implementations of the window interfaces, for test fakes that answer only
// the few calls their test is about (override those, inherit the rest).
#pragma once

#include "data/map_open_hooks.h"
#include "data/object_stores.h"
#include "images/map_image_loader.h"

#include <string>

namespace testing_support {

class IdleImageHost : public images::MapImageHost {
public:
    void SetStatusText(const std::string&) override {}
    void ProcessMessages() override {}
    void EnableImageMenus(bool) override {}
    void MakeLastFixStale() override {}
    void ResetViewCache() override {}
    void RefreshZoomWindow() override {}
    void RefreshElevationDisplay() override {}
    void FillZoomCombo(bool, bool) override {}
    void LoadOverviewImage(const std::string&, const std::string&) override {}
    void SetScrollRanges(int, int) override {}
    void SetNoScroll(bool) override {}
    void RepaintImage() override {}
    void InstallLoadSubmenu() override {}
    void ReapplyColourMode() override {}
    images::ColourMode CurrentColourMode() override { return {}; }
    std::string MapCode() override { return {}; }
    bool PixelToSwedishGrid(int, int, double&, double&) override { return false; }
    void EnsureMapViewImage(const images::MapViewImageJob&) override {}
};

class IdleMapView : public data::MapOpenView {
public:
    void BeginMapOpen() override {}
    void EndMapOpen() override {}
    void UnlockMapUpdates() override {}
    std::string ZoomText() override { return "100"; }
    void SetZoomText(const std::string&) override {}
    bool SelectAndApplyZoom(const std::string&) override { return true; }
    void ResetScrollPositions() override {}
    void ScrollMapTo(int, int) override {}
    bool MapNoScroll() override { return false; }
    void SetMapCursorForMode() override {}
    void RepositionKeptObjectControls() override {}
    void CreateMapFeatureControl(int) override {}
    void CreateMapCommentControl(int) override {}
    void BuildGridClipPolygon(bool, bool) override {}
};

class IdleStoreStatus : public app::StoreStatusHooks {
public:
    void SetStatusText(int, const std::string&) override {}
    void ShowFileButton(app::DataFileKind, app::FileButtonColour, const std::string&) override {}
    void ProcessMessages() override {}
    void Beep() override {}
    void SetBusyCursor(bool) override {}
};

}  // namespace testing_support
