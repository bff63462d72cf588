// Entries of the symbol lists by symbol set.
#include "windows/symbol_lists.h"

#include "data/symbols.h"

namespace windows {
namespace {

SymbolNameSource& NameSource()
{
    static SymbolNameSource source;
    return source;
}

bool NamedSet(const std::string& set) { return set == "garmin" || set == "garmin3"; }

}  // namespace

void InstallSymbolNameSource(SymbolNameSource source) { NameSource() = std::move(source); }

int SymbolEntryCount(const std::string& symbolSet)
{
    if (NamedSet(symbolSet) && NameSource()) return static_cast<int>(NameSource()(symbolSet).size());
    return data::SymbolSetEntryCount(symbolSet);
}

std::vector<std::string> SymbolEntryTexts(const std::string& symbolSet)
{
    if (NamedSet(symbolSet) && NameSource()) return NameSource()(symbolSet);
    std::vector<std::string> texts;
    for (int n = 0; n < SymbolEntryCount(symbolSet); ++n) texts.push_back(std::to_string(n));
    return texts;
}

}  // namespace windows
