// Feeds arbitrary bytes to the track file readers (user track, appended track, map track).
#include "app/core/globals.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "geodesy/datums.h"
#include "platform/scripted_dialogs.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static platform::ScriptedDialogs dialogs;
    static const std::string path = "/tmp/track_fuzz_" + std::to_string(::getpid()) + ".plt";
    app::MapLoaded = app::ImageLoaded = true;
    app::SourceDatumIndex = geodesy::Wgs84DatumIndex;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    data::ReadTrackFile(2, path, false);
    if (data::TrackTable[2].Head) data::TrackLength(2);
    data::ReadMapTrackFile(1, path);
    // Appending reads the compact dates of " CE " files.
    data::AddTrackPoint(1, 0, 0, 0, 1, 1);
    data::TrackTable[1].PointCount = 1;
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    dialogs.AcceptFile(path);
    data::AppendTrackFromFile();
    dialogs.asked.clear();

    data::ClearAllTracks(false);
    data::ClearAllMapTracks();
    return 0;
}
