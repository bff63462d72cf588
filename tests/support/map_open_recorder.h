// Test stand-in for every window map opening asks: records every call, "opens"
// images of a fixed size, and offers folders standing in for optical media.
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
    int imageWidth = 4000, imageHeight = 3000;
    std::function<void(const std::string&)> onLoadImage;  // may throw to test failures
    std::string zoomText = "100";

    bool LoadMapImage(const std::string& name, bool loadOverview) override;
    std::string ZoomText() override { return zoomText; }
    bool SelectAndApplyZoom(const std::string& text) override;
    void ScrollMapTo(int x, int y) override;
    void CreateMapFeatureControl(int feature) override;
    void CreateMapCommentControl(int comment) override;
    void MarkMapIndexOutOfDate() override { calls.push_back("MarkMapIndexOutOfDate"); }
    std::vector<std::string> OpticalMediaRoots() override { return opticalRoots; }
    bool Called(const std::string& call) const;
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
