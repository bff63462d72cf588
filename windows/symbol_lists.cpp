// Entries of the symbol lists by symbol set.
#include "windows/symbol_lists.h"

#include <map>

namespace objectlists {
namespace {

SymbolNameSource& NameSource()
{
    static SymbolNameSource source;
    return source;
}

const std::map<std::string, int>& EntryCounts()
{
    static const std::map<std::string, int> counts = {
        {"garmin", 119},   {"garmin3", 47},   {"garmin16", 16}, {"garmin3+", 71}, {"magellan", 20},
        {"magellan42", 42}, {"nav6000", 19},  {"meridianxl", 10}, {"trailxl", 19}, {"lei15", 22},
        {"lei28", 28},     {"lei42", 42},     {"mlr10", 10},    {"mlr20", 20},
    };
    return counts;
}

bool NamedSet(const std::string& set) { return set == "garmin" || set == "garmin3"; }

}  // namespace

void InstallSymbolNameSource(SymbolNameSource source) { NameSource() = std::move(source); }

int SymbolEntryCount(const std::string& symbolSet)
{
    if (NamedSet(symbolSet) && NameSource()) return static_cast<int>(NameSource()(symbolSet).size());
    const auto found = EntryCounts().find(symbolSet);
    return found == EntryCounts().end() ? 28 : found->second;
}

std::vector<std::string> SymbolEntryTexts(const std::string& symbolSet)
{
    if (NamedSet(symbolSet) && NameSource()) return NameSource()(symbolSet);
    std::vector<std::string> texts;
    for (int n = 0; n < SymbolEntryCount(symbolSet); ++n) texts.push_back(std::to_string(n));
    return texts;
}

}  // namespace objectlists
