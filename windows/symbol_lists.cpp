// Entries of the symbol lists by symbol set, and the Garmin symbols a set offers.
#include "windows/symbol_lists.h"

#include "core/garmin_symbol_sets_file.h"
#include "core/globals.h"
#include "data/symbols.h"
#include "gps/garmin_symbols.h"

namespace windows {
namespace {

// The model sets by their names in the settings and their captions in the symbol-set list.
const char* ModelSetCaption(const std::string& setName)
{
    static constexpr std::pair<const char*, const char*> kModelSets[] = {
        {"garmin12map", "Garmin 12Map"}, {"garmin3+", "Garmin III+"},        {"garminemap", "Garmin eMap"},
        {"garminetrex", "Garmin eTrex"}, {"garminsp", "Garmin Street Pilot"},
    };
    for (const auto& [name, caption] : kModelSets)
        if (setName == name) return caption;
    return nullptr;
}

}  // namespace

int SymbolEntryCount(const std::string& symbolSet)
{
    if (symbolSet == "garmin" || symbolSet == "garmin3") return static_cast<int>(SymbolEntryTexts(symbolSet).size());
    return data::SymbolSetEntryCount(symbolSet);
}

std::vector<std::string> SymbolEntryTexts(const std::string& symbolSet)
{
    std::vector<std::string> texts;
    if (symbolSet == "garmin") {
        for (const gps::TGarminSymbolRow& row : gps::GarminSymbolTable())
            if (row.Shown == 1) texts.push_back(row.Name);
    } else if (symbolSet == "garmin3") {
        for (const gps::TGarmin3Symbol& row : gps::Garmin3SymbolTable()) texts.emplace_back(row.Name);
    } else {
        for (int n = 0; n < data::SymbolSetEntryCount(symbolSet); ++n) texts.push_back(std::to_string(n));
    }
    return texts;
}

void ApplyGarminSymbolSet()
{
    std::vector<gps::TGarminSymbolRow>& table = gps::GarminSymbolTable();
    std::string& setName = core::TheSettings().SymbolSetName;
    const char* modelCaption = ModelSetCaption(setName);
    const bool ownSymbols = modelCaption || setName.starts_with("*");
    for (gps::TGarminSymbolRow& row : table) row.Shown = ownSymbols ? 0 : 1;
    if (ownSymbols) {
        const std::string choice = modelCaption ? std::string(modelCaption) : setName;
        for (int code : gps::GarminSymbolSetCodes(choice, core::GarminSymbolSetsPath()))
            if (const int index = gps::GarminSymbolTableIndex(code); index >= 0)
                table[static_cast<std::size_t>(index)].Shown = 1;
        setName = "garmin";
    }
    gps::PublishGarminSymbolTable();
}

}  // namespace windows
