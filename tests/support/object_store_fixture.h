// Test support for the object stores: a fake on-map control, hooks that record what the
// stores ask of the windows, and a fixture that starts every test from empty tables
// with a loaded map, scripted dialogs and a temporary folder.
#pragma once

#include "data/object_stores.h"
#include "data/map_object_control.h"
#include "platform/clock.h"
#include "platform/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

class FakeControl final : public data::MapObjectControl {
public:
    FakeControl(data::MapObjectKind kind, int tag, int* releases = nullptr)
        : kind_(kind), tag_(tag), releases_(releases) {}
    data::MapObjectKind Kind() const override { return kind_; }
    int Tag() const override { return tag_; }
    void SetHint(const std::string& h) override { hint = h; }
    void SetVisible(bool v) override { visible = v; }
    bool Visible() const override { return visible; }
    int Width() const override { return width; }
    int Height() const override { return height; }
    void SetPosition(int l, int t) override { left = l, top = t; }
    void SetCaptionVisible(bool v) override { captionVisible = v; }
    void RefreshCaption() override { ++captionRefreshes; }
    data::TTrackPointRec* TrackPoint() const override { return nullptr; }
    data::PointRecord* Point() const override { return nullptr; }
    void Release() override
    {
        if (releases_) ++*releases_;
        released = true;
    }

    std::string hint;
    bool visible = true, captionVisible = true, released = false;
    int width = 17, height = 17, left = 0, top = 0, captionRefreshes = 0;

private:
    data::MapObjectKind kind_;
    int tag_;
    int* releases_;
};

// Every store interface at once, recording what the stores ask of the windows.
class RecordingHooks final : public data::StoreStatusHooks,
                             public data::StoreMapHooks,
                             public data::StoreListHooks,
                             public data::StoreShellHooks {
public:
    std::map<int, std::string> status;  // last text of each panel
    std::vector<std::string> calls;
    std::map<data::DataFileKind, data::FileButtonColour> buttonColour;
    std::map<data::DataFileKind, std::string> buttonHint;
    std::vector<int> waypointControlsCreated, eventControlsCreated;

    void SetStatusText(int panel, const std::string& text) override { status[panel] = text; }
    void ShowFileButton(data::DataFileKind kind, data::FileButtonColour colour, const std::string& hint) override
    {
        buttonColour[kind] = colour;
        buttonHint[kind] = hint;
    }
    void ProcessMessages() override {}
    void SetBusyCursor(bool) override {}
    void RepaintMap() override {}
    void RedrawMapObjects() override {}
    void RefreshWaypointList() override {}
    bool MapCreationEditing() override { return false; }
    void MarkMapCreationPointsChanged() override {}
    void RefreshRouteList(bool show, int) override { calls.push_back(show ? "RefreshRouteList(show)" : "RefreshRouteList"); }
    void ShowRoutesOnMap() override { calls.push_back("ShowRoutesOnMap"); }
    void Beep() override { calls.push_back("Beep"); }
    void CreateWaypointControl(int n) override { waypointControlsCreated.push_back(n); }
    void CreateEventControl(int n) override { eventControlsCreated.push_back(n); }
};

// Installs the recorder as every store interface it implements; nullptr uninstalls.
void InstallRecordingHooks(RecordingHooks* hooks);

class ObjectStoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A path in this test's temporary folder.
    std::string TempPath(const std::string& name) const { return (folder / name).string(); }
    static std::string ReadFile(const std::string& path);
    static void WriteFile(const std::string& path, const std::string& bytes);
    static std::string Fixture(const std::string& name);  // bytes of tests/fixtures/data/<name>

    platform::ScriptedDialogs dialogs;
    platform::FakeClock clock;
    RecordingHooks hooks;
    std::filesystem::path folder;
};

}  // namespace testsupport
