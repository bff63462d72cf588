// Fuzz target: the field reading of the program interface commands. The first byte picks
// a command that takes text (copied data, or the clipboard of a posted code), the rest is
// the client's text; vehicle reports run with tracking on in a scratch folder. The codes
// that open, save or search files by a name in the text run only when the text names no
// folder, drive or parent, from inside the scratch folder: nothing is read, written or
// indexed outside it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/globals.h"
#include "fuzz/idle_store_hooks.h"
#include "data/track_store.h"
#include "navigation/moving_map_seams.h"
#include "navigation/placed_symbols.h"
#include "navigation/program_interface_commands.h"
#include "navigation/vehicle_tracking.h"
#include "platform/scripted_dialogs.h"

namespace {

constexpr int kCopyDataCodes[] = {61,   62,   72,   91,   92,   96,   97,   113,  114,  115,  124,  126,  150,
                                  180,  202,  220,  311,  312,  313,  314,  353,  363,  503,  1002, 5003, 5004,
                                  5006, 6003, 6005, 6006, 6009, 6010, 6011, 6012, 6013, 6014, 6015, 10001,
                                  70,   71,   73,   74,   101,  102,  110,  116,  120,  121,  130,  6007};
constexpr int kPostedCodes[] = {61, 96, 124, 126, 150, 180, 202, 220, 311, 312, 313, 353, 503, 101, 102, 110, 120};

bool NamesFile(int code)
{
    for (int c : {101, 102, 110, 116, 120, 121, 130, 6007})
        if (c == code) return true;
    return false;
}

// A name that stays inside the current folder: no separator, drive or parent.
bool StaysInFolder(const std::string& text)
{
    return text.find_first_of("/\\:") == std::string::npos && text.find("..") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static platform::ScriptedDialogs dialogs;
    static const std::string folder = [] {
        const std::string f = "/tmp/trovim_fuzz_api_" + std::to_string(::getpid());
        std::filesystem::create_directories(f);
        return f;
    }();
    static std::string clipboard;
    static bool started = false;
    if (!started) {
        FillIdleStoreHooks();
        core::TheProgramFiles().ProgramFolder = core::TheProgramFiles().MapFilePath = folder;
        std::filesystem::current_path(folder);
        navigation::InstallProgramInterfaceCommands(nullptr);
        navigation::ProgramInterfaceHooks& api = navigation::ProgramInterface();
        api.SendApiReply = [](int, const std::string&) {};
        api.ReadClipboard = [] { return clipboard; };
        api.WriteClipboard = [](const std::string& text) { clipboard = text; };
        navigation::MultiTrackStateOf().LogVehiclesToFile = false;
        navigation::MultiTrackStateOf().LoadVehicleList = false;
        navigation::StartMultiTrack();
        started = true;
    }
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const unsigned pick = data[0];
    constexpr unsigned copyCount = sizeof kCopyDataCodes / sizeof kCopyDataCodes[0];
    constexpr unsigned postedCount = sizeof kPostedCodes / sizeof kPostedCodes[0];
    const int code = pick % 2 == 0 ? kCopyDataCodes[(pick / 2) % copyCount] : kPostedCodes[(pick / 2) % postedCount];
    if (NamesFile(code) && !StaysInFolder(text)) return 0;
    if (pick % 2 == 0) {
        navigation::RunApiCommand(code, text);
    } else {
        clipboard = text;
        navigation::RunApiPostedMessage(code);
    }
    dialogs.asked.clear();
    navigation::ClearAvlObjects();
    for (int t = 1; t <= data::TrackCount; ++t) data::ClearTrack(t, false);
    return 0;
}
