// Lists of the tool bar customisation window.
#include "core/toolbar_lists.h"

#include "core/globals.h"
#include "core/key_commands.h"
#include "core/settings_keys.h"
#include "core/string_helpers.h"
#include "platform/profile_file.h"

#include <algorithm>

namespace core {

// Holds two lists of indexes into KeyCommandTable and edits them through one selected position in
// each. Read fills both lists and clears the selections, Add and Remove carry entries across, Up
// and Down reorder the bar, and Write stores the result. Entry 1, the separator, is the exception
// throughout: it stays in Available and may stand in Current several times.
std::string ToolbarLists::DisplayText(int entry)
{
    const std::string name = TrimBlanks(KeyCommandTable[entry].Name);
    // The leading blank sorts the separator ahead of names that begin with a letter.
    return name == ResourceString("Unassigned") ? " " + ResourceString("Separator") : name;
}

// Reorders the entries without touching AvailableIndex, so a caller has to set the selection again
// afterwards.
void ToolbarLists::SortAvailable()
{
    std::stable_sort(Available.begin(), Available.end(), [](int a, int b) {
        return UpperCaseText(DisplayText(a)) < UpperCaseText(DisplayText(b));
    });
}

void ToolbarLists::Read(const platform::ProfileDocument& ini)
{
    // Read as the bar itself is built, so closing the window unchanged keeps the same bar.
    const UserToolbarSettings settings = ReadUserToolbarSettings(ini);
    Position = settings.Position;
    Flow = settings.Flow;
    Flat = settings.Flat;
    Current = settings.Entries;
    // The separator is offered whatever its table row says and even if the bar already has one;
    // the loop therefore starts at 2.
    Available = {1};
    for (int e = 2; e <= KeyCommandCount; ++e)
        if (KeyCommandTable[e].Available == 1 && std::find(Current.begin(), Current.end(), e) == Current.end())
            Available.push_back(e);
    SortAvailable();
    AvailableIndex = CurrentIndex = -1;
}

void ToolbarLists::Write(platform::ProfileDocument& ini) const
{
    // Without this, a bar cut from 10 buttons to 7 would keep its old keys 8 to 10.
    ini.EraseSection(keys::ToolbarSection);
    WriteSetting(ini, keys::ToolbarPosition, Position);
    WriteSetting(ini, keys::ToolbarFlow, Flow);
    WriteSetting(ini, keys::ToolbarFlat, Flat);
    int n = 0;
    for (int entry : Current) {
        if (++n > UserToolbarSlots) break;
        // Keys count from 1, and the value is the command's Code, not its index in the table.
        ini.WriteInteger(keys::ToolbarSection, std::to_string(n), KeyCommandTable[entry].Code);
    }
}

void ToolbarLists::Add()
{
    if (AvailableIndex < 0 || AvailableIndex >= static_cast<int>(Available.size())) return;
    const int entry = Available[AvailableIndex];
    // Inserts before the selected button, or at the end if none is selected. With Current {5, 7}
    // and CurrentIndex 1, adding 9 gives {5, 9, 7} and leaves 9 selected.
    const int at = CurrentIndex >= 0 && CurrentIndex < static_cast<int>(Current.size()) ? CurrentIndex
                                                                                          : static_cast<int>(Current.size());
    Current.insert(Current.begin() + at, entry);
    CurrentIndex = at;
    if (entry != 1) {
        Available.erase(Available.begin() + AvailableIndex);
        // The index now points at the entry that followed; it moves back by one only if the last
        // entry was taken.
        AvailableIndex = std::min(AvailableIndex, static_cast<int>(Available.size()) - 1);
    }
}

void ToolbarLists::Remove()
{
    if (CurrentIndex < 0 || CurrentIndex >= static_cast<int>(Current.size())) return;
    const int entry = Current[CurrentIndex];
    Current.erase(Current.begin() + CurrentIndex);
    // Becomes -1 when the last remaining button goes, which is the value for no selection.
    CurrentIndex = std::min(CurrentIndex, static_cast<int>(Current.size()) - 1);
    if (entry == 1) return;
    Available.push_back(entry);
    SortAvailable();
    // Sorting may have put the entry anywhere, so it is searched for; it was just added, so the
    // search finds it.
    AvailableIndex = static_cast<int>(std::find(Available.begin(), Available.end(), entry) - Available.begin());
}

void ToolbarLists::Up()
{
    if (CurrentIndex <= 0 || CurrentIndex >= static_cast<int>(Current.size())) return;
    std::swap(Current[CurrentIndex], Current[CurrentIndex - 1]);
    --CurrentIndex;
}

void ToolbarLists::Down()
{
    if (CurrentIndex < 0 || CurrentIndex + 1 >= static_cast<int>(Current.size())) return;
    std::swap(Current[CurrentIndex], Current[CurrentIndex + 1]);
    ++CurrentIndex;
}

}  // namespace core
