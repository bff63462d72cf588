// Feeds arbitrary bytes to the point file readers (user set, map set, track and waypoint
// files as points).
#include "data/point_file.h"
#include "data/point_sets.h"
#include "fuzz/data_fuzz_input.h"
#include "platform/scripted_dialogs.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static platform::ScriptedDialogs dialogs;
    const std::string path = FuzzDataFile(data, size, ".pnt");
    if (path.empty()) return 0;

    data::ReadPointFile(2, path, false);
    data::ReadMapPointFile(1, path);
    dialogs.AcceptFile(path);
    data::ReadTrackFileAsPoints(3);
    data::ReadWaypointFileAsPoints(4, path, false);
    dialogs.asked.clear();

    data::ClearAllPointSets(false);
    data::ClearAllMapPointSets();
    return 0;
}
