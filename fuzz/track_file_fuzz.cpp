// Feeds arbitrary bytes to the track file readers (user track, appended track, map track).
#include "data/track_file.h"
#include "data/track_store.h"
#include "fuzz/data_fuzz_input.h"
#include "platform/scripted_dialogs.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static platform::ScriptedDialogs dialogs;
    const std::string path = FuzzDataFile(data, size, ".plt");
    if (path.empty()) return 0;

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
