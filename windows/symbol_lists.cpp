// Entries of the symbol lists by symbol set, and the Garmin symbols a set offers.
#include "windows/symbol_lists.h"

#include "core/garmin_symbol_sets_file.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/symbol_sets.h"
#include "gps/garmin_symbols.h"

namespace windows {

// Supplies the texts of the symbol lists and decides which Garmin symbols they offer. The two
// routines meet in the Shown flags of the shared Garmin table: applying the configured set
// rewrites the flags, and the texts for that table come from the rows flagged 1. The set therefore
// has to be applied before the texts are built.
std::vector<std::string> SymbolEntryTexts(const std::string& symbolSet)
{
    const core::SymbolSet& set = core::FindSymbolSet(symbolSet);
    std::vector<std::string> texts;
    if (set.numbering == core::SymbolNumbering::GarminTable) {
        for (const gps::TGarminSymbolRow& row : gps::GarminSymbolTable())
            if (row.Shown == 1) texts.push_back(row.Name);
    } else if (set.numbering == core::SymbolNumbering::Garmin3Table) {
        for (const gps::TGarmin3Symbol& row : gps::Garmin3SymbolTable()) texts.emplace_back(row.Name);
    } else {
        for (int n = 0; n < set.entries; ++n) texts.push_back(std::to_string(n));
    }
    return texts;
}

void ApplyGarminSymbolSet()
{
    std::vector<gps::TGarminSymbolRow>& table = gps::GarminSymbolTable();
    std::string& setName = core::TheSettings().SymbolSetName;
    const char* modelCaption = core::FindSymbolSet(setName).garminModelEntry;
    const bool ownSymbols = modelCaption || setName.starts_with("*");
    for (gps::TGarminSymbolRow& row : table) row.Shown = ownSymbols ? 0 : 1;
    if (ownSymbols) {
        const std::vector<int> codes = modelCaption
                                           ? *gps::OfferedGarminModelSymbolCodes(modelCaption)
                                           : core::ConfiguredGarminSymbolSetCodes(
                                                 core::GarminSymbolSetsPath(), core::Truncated(setName.substr(1), 200));
        // A code without a row in the table gives a negative index and is passed over.
        for (int code : codes)
            if (const int index = gps::GarminSymbolTableIndex(code); index >= 0)
                table[static_cast<std::size_t>(index)].Shown = 1;
        // From here on the choice lives only in the Shown flags; applying the set again under this
        // name would offer every entry.
        setName = "garmin";
    }
    gps::PublishGarminSymbolTable();
}

}  // namespace windows
