// The numbered key commands: the table of about eighty main-window actions with their
// stable codes and glyphs, the dispatcher that runs them (function keys, user tool bar),
// the lookups by code and name, the receiver get/send rule, and the user tool bar's
// settings and layout.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class ProfileDocument;
}

namespace core {

struct TKeyCommandRec {
    int Available = 1;  // 1 = offered for the tool bar and the function keys
    std::string Name;   // resource text
    int Code = 0;       // stored in the settings
    int ImageList = 0;  // 0 none, 1 "MENULIST1", 2 "MENULIST2"
    int Glyph = -1;
    std::string Handler;  // the command run (see command_registry.h)
};

inline constexpr int KeyCommandCount = 80;
// Entries 1..80; 0 unused.
extern std::array<TKeyCommandRec, KeyCommandCount + 1> KeyCommandTable;
// Fills the table with the names in the language in use (start-up and tests).
void InitKeyCommandTable();
// Marks the entries of these codes available (the 3D commands once the viewer is found).
void MarkKeyCommandsAvailable(const std::vector<int>& codes);

int FindKeyCommand(int code);  // entry 1..80; -1 when none
int KeyCommandCodeByName(const std::string& name);  // 0 when none
std::string KeyCommandNameByCode(int code);  // "Unassigned" when none
// The hint of a tool bar button: the name after its first " - ", else the whole name.
std::string KeyCommandHint(const std::string& name);

// The command an entry runs ("" for none).
std::string KeyCommandHandler(int entry);
// Runs the action of the code; a code not in the table does nothing.
void ExecuteKeyCommand(int code);
// F2..F12 (2..12).
void RunFunctionKeyCommand(int key);
// Virtual key codes F2 (0x71) .. F12 (0x7B); any other key does nothing.
void HandleFunctionKey(int virtualKey);

// The handlers that a receiver get/send code (53..60) runs, in the order of the makes:
// Lowrance file, Lowrance, Garmin, Magellan, MLR, Brunton/Silva. menuVisible tells
// whether a receiver menu is shown.
std::vector<std::string> ReceiverCommandHandlers(int code, const std::function<bool(const std::string&)>& menuVisible,
                                                 const std::string& gpsModel);

// ---- user tool bar
inline constexpr int UserToolbarSlots = 120;
// The places of the bar: the fixed keyword the settings keep, and the resource text the
// customisation window's list shows for it (Left has one of its own).
struct UserToolbarPlace {
    const char* Keyword;
    const char* ListText;
};
inline constexpr UserToolbarPlace UserToolbarPlaces[] = {
    {"Top", "Top"}, {"Bottom", "Bottom"}, {"Left", "Left "}, {"Right", "Right"}};
struct UserToolbarSettings {
    std::string Position = "Top";  // the keyword: "Top", "Bottom", "Left", "Right"
    bool Flow = true;
    bool Flat = true;
    std::vector<int> Entries;  // key-command entries of the slots in order
};
// [Toolbar] read as the tool bar builds it: the position's keyword from the keyword or from
// the language's text for it (also the list's text, which was kept before), an unknown
// position becomes "Top"; slots
// stop at the first missing key, -1, or a code no entry has; none: entry 40 alone.
UserToolbarSettings ReadUserToolbarSettings(const platform::ProfileDocument& ini);

struct ToolbarPlacement {
    int Left = 0, Top = 0;
};
struct UserToolbarLayout {
    std::vector<ToolbarPlacement> Controls;  // one per slot
    int Width = 0, Height = 0;  // the bar's size across its flow (height for Top/Bottom)
    bool LineShown = false;     // the divider between two rows or columns
};
// limit: the room along the bar (pixels).
UserToolbarLayout LayoutUserToolbar(const UserToolbarSettings& settings, int limit);

}  // namespace core
