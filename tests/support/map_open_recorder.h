// Test stand-in for every window map opening asks: records the calls that matter to the
// tests, and offers folders standing in for optical media. It stands in for the track and
// point lists that a map opening refreshes too (tests/support/store_window_stand_ins.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/map_open_hooks.h"

namespace testing_support {

class MapOpenRecorder : public data::MapOpenView, public data::MapOpenShell, public data::MapImagePlaces {
public:
    MapOpenRecorder();  // installs itself
    ~MapOpenRecorder() override;

    std::vector<std::string> calls;
    std::vector<std::string> opticalRoots;
    std::string zoomText = "100";
    std::function<void(const std::string&)> onCall;  // runs at each recorded call; may throw

    // ---- MapOpenView
    void BeginMapOpen() override {}
    void EndMapOpen() override {}
    void UnlockMapUpdates() override {}
    std::string ZoomText() override { return zoomText; }
    void SetZoomText(const std::string&) override {}
    bool SelectAndApplyZoom(const std::string& text) override;
    void ResetScrollPositions() override {}
    void ScrollMapTo(int x, int y) override;
    bool MapNoScroll() override { return false; }
    void SetMapCursorForMode() override {}
    void RepositionKeptObjectControls() override {}
    void CreateMapFeatureControl(int feature) override;
    void CreateMapCommentControl(int comment) override;
    void BuildGridClipPolygon(bool, bool) override {}
    // ---- MapOpenShell
    void SetMainCaption(const std::string&) override {}
    void AddRecentMapFile(const std::string&) override {}
    void ForgetPlottedPosition() override {}
    void ClearMapSelections() override {}
    void AfterMapOpened() override {}
    void MapCalibrationChanged() override {}
    void MapObjectsReplaced() override {}
    void HideZoomWindowUnlessShown() override {}
    void MarkMapIndexOutOfDate() override { Record("MarkMapIndexOutOfDate"); }
    void LoadedMapLeaving() override {}
    // ---- MapImagePlaces
    std::vector<std::string> OpticalMediaRoots() override { return opticalRoots; }
    std::string DriveRoot(char) override { return {}; }
    bool Called(const std::string& call) const;

private:
    void Record(const std::string& call);
};

// A fresh temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    void Write(const std::string& name, const std::string& bytes) const;

private:
    std::string path_;
};

std::string ReadFileBytes(const std::string& path);

}  // namespace testing_support
