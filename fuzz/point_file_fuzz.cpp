// Feeds arbitrary bytes to the point file readers (user set, map set, track and waypoint
// files as points).
#include "app/core/globals.h"
#include "data/point_file.h"
#include "data/point_sets.h"
#include "geodesy/datums.h"
#include "platform/scripted_dialogs.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static platform::ScriptedDialogs dialogs;
    static const std::string path = "/tmp/point_fuzz_" + std::to_string(::getpid()) + ".pnt";
    app::MapLoaded = app::ImageLoaded = true;
    app::SourceDatumIndex = geodesy::Wgs84DatumIndex;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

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
