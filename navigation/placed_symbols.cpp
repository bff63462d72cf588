// The placed symbols' list.
#include "navigation/placed_symbols.h"
#include "core/unknown_values.h"

#include "core/string_helpers.h"
#include "platform/state_reset.h"

namespace navigation {

namespace {
// Holds the symbols in one vector whose index is the number handed to callers. Moving a symbol or
// changing its bitmap goes through FindAvlObject, so names act as keys without regard to letter
// case. A new position or a new map drops the cached pixels, which marks them as not worked out.
TAvlState avlState;
}  // namespace

TAvlState& AvlStateOf() { return avlState; }
void ResetAvlState() { avlState = {}; }
const platform::StateReset placedSymbolsReset{"navigation/placed_symbols", ResetAvlState};

int NewAvlObject(const std::string& name, const std::string& labelText)
{
    if (core::IsBlank(name)) return -1;
    TAvlRecord record;
    record.Name = name;
    record.LabelText = labelText;
    avlState.AvlObjectList.push_back(std::move(record));
    // Duplicate names are not checked here; AddAvlObject does that first.
    return static_cast<int>(avlState.AvlObjectList.size()) - 1;
}

int FindAvlObject(const std::string& name)
{
    const std::string key = core::UpperCaseText(name);
    // Starts at 1 because entry 0 is a placeholder; of equal names the first wins.
    for (std::size_t n = 1; n < avlState.AvlObjectList.size(); ++n)
        if (core::UpperCaseText(avlState.AvlObjectList[n].Name) == key) return static_cast<int>(n);
    return -1;
}

int AddAvlObject(const std::string& name, const std::string& labelText)
{
    const int found = FindAvlObject(name);
    // An existing symbol keeps its old label; labelText counts just for a new one.
    return found > 0 ? found : NewAvlObject(name, labelText);
}

int MoveAvlObject(const std::string& name, double lat, double lon)
{
    const int n = FindAvlObject(name);
    if (n < 1) return -1;
    TAvlRecord& record = avlState.AvlObjectList[static_cast<std::size_t>(n)];
    record.Lat = lat;
    record.Lon = lon;
    record.PixelX = record.PixelY = core::NoPixel;
    return n;
}

int SetAvlObjectSymbol(const std::string& name, const std::string& symbolName)
{
    const int n = FindAvlObject(name);
    if (n < 1) return -1;
    avlState.AvlObjectList[static_cast<std::size_t>(n)].SymbolName = symbolName;
    return n;
}

// Entry 0 has to survive, or the next symbol would get number 0, which the callers treat as not
// found.
void ClearAvlObjects() { avlState.AvlObjectList.resize(1); }

void InvalidateAvlObjectPositions()
{
    if (!avlState.AvlActive) return;
    for (TAvlRecord& record : avlState.AvlObjectList) record.PixelX = record.PixelY = core::NoPixel;
}

bool IsBareFileName(const std::string& name)
{
    if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
    return true;
}

}  // namespace navigation
