// Fuzz target: the field reading of the program interface commands. The first byte picks
// a command that takes text (copied data, or the clipboard of a posted code), the rest is
// the client's text; vehicle reports run with tracking on in a scratch folder. The codes
// that open, save or search files by a name in the text run only when the text names no
// folder, drive or parent, from inside the scratch folder: nothing is read, written or
// indexed outside it. What follows the text after "\n@@\n" is the content of the file the
// code reads: the map, waypoint, route, track or point file it names, or a map in the
// folder whose best map code 6007 looks for. The text, and the clipboard of a posted code,
// reach the commands as the link delivers them (the terminator a C client counts dropped). A
// failing command shows why in a message box: a box that shows, in its text, the text of an
// exception the program did not throw for the user (an access out of range, any library's
// failure) stops the run as a crash would. So does a box that refuses a name for the NUL that
// only ended the text, a create that failed and left an object made, and a file name that a
// command kept holding a NUL (the system would read another name).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/globals.h"
#include "data/object_tables.h"
#include "core/string_helpers.h"
#include "fuzz/foreign_exception_text.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/idle_store_hooks.h"
#include "fuzz/small_bitmap.h"
#include "data/track_store.h"
#include "mapview/map_index.h"
#include "navigation/moving_map.h"
#include "navigation/moving_map_seams.h"
#include "navigation/placed_symbols.h"
#include "navigation/program_interface_commands.h"
#include "navigation/vehicle_tracking.h"
#include "platform/api_link.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/program_folder.h"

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

// The tab field of the text that names the file a code reads (0: the whole text), -1 for
// codes that read no file by name.
int ReadFileField(int code, bool posted)
{
    switch (code) {
        case 101:
        case 110: return posted ? 0 : 1;
        case 116: return posted ? -1 : 1;
        case 120: return 2;
        case 130: return posted ? -1 : 2;
        default: return -1;
    }
}

// Writes the file the code reads.
void WriteReadFile(int code, bool posted, const std::string& text, std::string_view content)
{
    if (code == 6007) {
        if (WriteFuzzFile("fuzz.map", content)) mapview::MarkMapIndexOutOfDate();  // as after any map the program writes
        return;
    }
    const int field = ReadFileField(code, posted);
    if (field < 0) return;
    const std::string name = field == 0 ? core::TrimBlanks(text) : core::GetTabField(text, field, "");
    if (!core::IsBlank(name)) WriteFuzzFile(name, content);
}

// The user: the default button of every box, every dialog cancelled; each box is checked.
class CheckedDialogs final : public platform::DialogService {
public:
    CheckedDialogs() { platform::InstallDialogs(this); }
    ~CheckedDialogs() override { platform::InstallDialogs(nullptr); }
    CheckedDialogs(const CheckedDialogs&) = delete;
    CheckedDialogs& operator=(const CheckedDialogs&) = delete;
    platform::ModalResult MessageDlg(const std::string& text, platform::MsgDlgType, unsigned buttons,
                                     const std::string&) override
    {
        StopOnForeignExceptionText(text);
        shown.push_back(text);
        if (buttons & platform::mbCancel) return platform::ModalResult::Cancel;
        if (buttons & platform::mbNo) return platform::ModalResult::No;
        return platform::ModalResult::Ok;
    }
    void ShowMessage(const std::string& text) override
    {
        StopOnForeignExceptionText(text);
        shown.push_back(text);
    }
    platform::FileDialogAnswer RunFileDialog(const platform::FileDialog&) override { return {}; }
    bool SelectFolder(const std::string&, std::string&) override { return false; }
    bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
    std::vector<std::string> shown;  // the texts of the boxes of this input
};

void Stop(const char* why)
{
    std::fprintf(stderr, "program_interface_fuzz: %s\n", why);
    std::abort();
}

bool HoldsNul(const std::string& text) { return text.find('\0') != std::string::npos; }

// A text whose one NUL ends it, as a C client counts it, names its last field without it: no
// box may refuse that field for the NUL.
void StopOnRefusedTerminator(const std::string& sent, const std::vector<std::string>& shown)
{
    if (!sent.ends_with('\0') || sent.find('\0') != sent.size() - 1) return;
    const std::string last = sent.substr(sent.rfind('\t') == std::string::npos ? 0 : sent.rfind('\t') + 1);
    for (const std::string& name : {last, core::TrimBlanks(last)})
        if (std::find(shown.begin(), shown.end(), platform::PathHoldsNul(name).what()) != shown.end())
            Stop("a name was refused for the NUL that ends the text");
}

// Which slots of the waypoint, map feature and map comment tables are used, in that order.
std::vector<bool> UsedSlots()
{
    std::vector<bool> used;
    for (int i = 1; i <= data::WaypointSlots; ++i) used.push_back(data::IsUsedSlot(data::WaypointTable[std::size_t(i)]));
    for (int i = 1; i <= data::MapFeatureSlots; ++i)
        used.push_back(data::IsUsedSlot(data::MapFeatureTable[std::size_t(i)]));
    for (int i = 1; i <= data::MapCommentSlots; ++i)
        used.push_back(data::IsUsedSlot(data::MapCommentTable[std::size_t(i)]));
    return used;
}

// The file names that the objects made since before, the vehicles and the placed symbols keep
// from the commands' texts.
bool KeptNameHoldsNul(const std::vector<bool>& before)
{
    for (int i = 1; i <= data::WaypointSlots; ++i) {
        const data::WayPoints& wp = data::WaypointTable[std::size_t(i)];
        if (!before[std::size_t(i - 1)] && data::IsUsedSlot(wp) &&
            (HoldsNul(wp.AttachmentFile) || HoldsNul(wp.ProximityFile) || HoldsNul(wp.ProximitySymbolFile)))
            return true;
    }
    for (int i = 1; i <= data::MapFeatureSlots; ++i) {
        const data::MapFeatures& mf = data::MapFeatureTable[std::size_t(i)];
        if (!before[std::size_t(data::WaypointSlots + i - 1)] && data::IsUsedSlot(mf) &&
            (HoldsNul(mf.AttachedFile) || HoldsNul(mf.SymbolFile)))
            return true;
    }
    for (const auto& vehicle : navigation::MultiTrackStateOf().Vehicles)
        if (HoldsNul(vehicle.SymbolFileName)) return true;
    for (const auto& placed : navigation::AvlStateOf().AvlObjectList)
        if (HoldsNul(placed.SymbolName)) return true;
    return false;
}

bool MakesFromText(int code)
{
    for (int c : {91, 92, 96, 97, 503, 5006})
        if (c == code) return true;
    return false;
}

// A name that stays inside the current folder: no separator, drive or parent.
bool StaysInFolder(const std::string& text)
{
    return text.find_first_of("/\\:") == std::string::npos && text.find("..") == std::string::npos;
}

// Stops the run when a command left another folder current: the files that later
// commands name would be written and read there, outside the scratch folder.
void StopOutsideFolder(const std::string& folder)
{
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (!error && std::filesystem::equivalent(current, folder, error)) return;
    std::fprintf(stderr, "program_interface_fuzz: the current folder is %s, not the scratch folder %s\n",
                 current.c_str(), folder.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CheckedDialogs dialogs;
    static std::string clipboard;
    static bool started = false;
    // Each input starts in the scratch folder emptied, with the map image the maps of the
    // inputs name: nothing an earlier input wrote or indexed is found, so that an input
    // runs as it does replayed alone.
    const std::string folder = FuzzScratchSubfolder("api");
    std::filesystem::current_path(folder);
    WriteFuzzFile(folder + "/map.bmp", SmallBitmapBytes());
    mapview::MarkMapIndexOutOfDate();
    if (!started) {
        // The program's folders, its data and map folders and its track log start from the
        // executable's folder, which the data-file commands also make current: it is the
        // scratch folder, or the files an input names would go beside the binary.
        platform::SetExecutableFolder(folder);
        core::InitGlobals();
        FillIdleStoreHooks();
        navigation::InstallProgramInterfaceCommands(nullptr);
        navigation::ProgramInterfaceHooks& api = navigation::ProgramInterface();
        api.SendApiReply = [](int, const std::string&) {};
        api.SendApiNotification = [](int, const std::string&) {};
        api.ReadClipboard = [] { return clipboard; };
        api.WriteClipboard = [](const std::string& text) { clipboard = text; };
        api.WriteClipboardPath = [](const std::string& path) { clipboard = path; };
        navigation::MultiTrackStateOf().LogVehiclesToFile = false;
        navigation::MultiTrackStateOf().LoadVehicleList = false;
        // The receiver link's start-up join: a followed vehicle off the map searches for a better one.
        navigation::ConnectMovingMap();
        navigation::StartMultiTrack();
        started = true;
    }
    if (size == 0) return 0;
    const std::vector<std::string_view> parts = FuzzParts(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    const std::string sent(parts[0]);
    const std::string text = platform::ApiPayloadText(sent);
    const unsigned pick = data[0];
    const bool posted = pick % 2 == 1;
    constexpr unsigned copyCount = sizeof kCopyDataCodes / sizeof kCopyDataCodes[0];
    constexpr unsigned postedCount = sizeof kPostedCodes / sizeof kPostedCodes[0];
    const int code = posted ? kPostedCodes[(pick / 2) % postedCount] : kCopyDataCodes[(pick / 2) % copyCount];
    if (NamesFile(code) && !StaysInFolder(text)) return 0;
    if (parts.size() > 1) WriteReadFile(code, posted, text, parts[1]);
    dialogs.shown.clear();
    const std::vector<bool> before = UsedSlots();
    bool done = false;
    if (!posted) {
        done = navigation::RunApiCommand(code, text);
    } else {
        clipboard = text;
        done = navigation::RunApiPostedMessage(code);
    }
    StopOnRefusedTerminator(sent, dialogs.shown);
    if (MakesFromText(code)) {
        if (!done && UsedSlots() != before) Stop("a create that failed left an object made");
        if (KeptNameHoldsNul(before)) Stop("a command kept a file name holding a NUL");
    }
    navigation::ClearAvlObjects();
    for (int t = 1; t <= data::TrackCount; ++t)
        if (const auto& slot = data::TrackTable[std::size_t(t)]; slot.Head || !slot.TrackFile.empty())
            data::ClearTrack(t, false);
    StopOutsideFolder(folder);
    return 0;
}
