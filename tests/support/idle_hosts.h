// Do-nothing implementations of the window interfaces, for test fakes that answer only
// the few calls their test is about (override those, inherit the rest).
#pragma once

#include "data/map_open_hooks.h"
#include "data/object_stores.h"
#include "images/map_image_loader.h"
#include "mapview/night_vision.h"
#include "windows/list_hooks.h"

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

class IdleNightVisionHost : public mapview::NightVisionHost {
public:
    mapview::SystemColours GetSystemColours() override { return {}; }
    void SetSystemColours(const mapview::SystemColours&) override {}
    void RestoreSystemColours() override {}
    images::Bitmap* OverviewImage() override { return nullptr; }
    void ReloadOverviewImage() override {}
    void RefreshMapFromReader() override {}
    void CheckIntensityItem(int) override {}
};

class IdleListHooks : public objectlists::ListHooks {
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

}  // namespace testing_support
