// Feeds arbitrary bytes to the Lowrance data file commands: both imports read the record
// areas, and both exports write what was imported back into the same file.
#include "core/globals.h"
#include "data/lowrance_data_file.h"
#include "data/object_stores.h"
#include "fuzz/data_fuzz_input.h"
#include "platform/clock.h"
#include "platform/scripted_dialogs.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static platform::ScriptedDialogs dialogs;
    // The exports give each record 20 ms: a clock that only moves when waited on.
    static platform::FakeClock clock;
    static const bool clockInstalled = (platform::InstallClock(&clock), true);
    (void)clockInstalled;
    const std::string path = FuzzDataFile(data, size, ".lwr");
    if (path.empty()) return 0;

    core::MapSession& session = core::TheMapSession();
    session.WaypointsSaved = session.EventsSaved = true;
    data::ClearWaypoints(true);
    data::ClearEvents();
    for (bool (*command)() : {data::ImportLowranceWaypointFile, data::ImportLowranceEventFile,
                              data::ExportLowranceWaypointFile, data::ExportLowranceEventFile}) {
        session.WaypointsSaved = session.EventsSaved = true;
        dialogs.AcceptFile(path);
        command();
    }
    dialogs.fileAnswers.clear();
    dialogs.asked.clear();
    return 0;
}
