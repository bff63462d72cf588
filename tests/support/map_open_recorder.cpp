// Recording map-opening hooks and temporary folders for the map file tests.
#include "tests/support/map_open_recorder.h"

#include "tests/support/store_window_stand_ins.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/globals.h"

namespace testing_support {

// Puts the recorder in the place of the map view, the shell and the image places for as long as it
// lives, so that opening a map leaves a list of text entries in call order. The overrides format
// their arguments and pass them through Record, and Called looks an entry up by its whole text.
// The folder and file helpers supply real files on disk.
MapOpenRecorder::MapOpenRecorder()
{
    data::InstallMapViewHooks(this);
    data::InstallMapShellHooks(this);
    data::InstallMapImagePlaces(this);
    testsupport::JoinStoresWithoutWindows();
}

MapOpenRecorder::~MapOpenRecorder()
{
    data::InstallMapViewHooks(nullptr);
    data::InstallMapShellHooks(nullptr);
    data::InstallMapImagePlaces(nullptr);
    testsupport::LeaveStoresWithoutWindows();
}

void MapOpenRecorder::Record(const std::string& call)
{
    calls.push_back(call);
    // Runs after the entry is stored, so a call whose hook throws is still in the list.
    if (onCall) onCall(call);
}

bool MapOpenRecorder::SelectAndApplyZoom(const std::string& text)
{
    Record("Zoom " + text);
    return true;
}

void MapOpenRecorder::ScrollMapTo(int x, int y)
{
    Record("ScrollMapTo " + std::to_string(x) + "," + std::to_string(y));
}

void MapOpenRecorder::CreateMapFeatureControl(int feature) { Record("MF " + std::to_string(feature)); }
void MapOpenRecorder::CreateMapCommentControl(int comment) { Record("MC " + std::to_string(comment)); }

bool MapOpenRecorder::Called(const std::string& call) const
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "trovim-map-XXXXXX").string();
    // mkdtemp replaces the X's in pattern itself; on failure the path stays empty and the
    // destructor removes nothing.
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
}

TempFolder::~TempFolder()
{
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const
{
    std::filesystem::create_directories(std::filesystem::path(File(name)).parent_path());
    std::ofstream(File(name), std::ios::binary) << bytes;
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace testing_support
