// The symbol sets' rows.
#include "core/symbol_sets.h"

#include "core/globals.h"

namespace core {

// Looks up a row in a fixed table by exact, case-sensitive name; a miss gives a fallback row
// instead of an error, so callers need no check.
const SymbolSet& FindSymbolSet(const std::string& name)
{
    using N = SymbolNumbering;
    // Built on the first call and never changed afterwards, so a returned reference stays valid
    // until the program ends.
    static const std::vector<SymbolSet> sets = {
        {"garmin", 119, N::GarminTable, {"garmin1.bmp", "garmin2.bmp", "garmin3.bmp"}, true, nullptr},
        {"garmin3", 47, N::Garmin3Table, {"garicons3.bmp"}, false, nullptr},
        {"garmin16", 16, N::Limited, {"garmin16.bmp"}, false, nullptr},
        {"garmin3+", 71, N::Plain, {}, false, "Garmin III+"},
        {"garmin12map", 28, N::Plain, {}, false, "Garmin 12Map"},
        {"garminemap", 28, N::Plain, {}, false, "Garmin eMap"},
        {"garminetrex", 28, N::Plain, {}, false, "Garmin eTrex"},
        {"garminsp", 28, N::Plain, {}, false, "Garmin Street Pilot"},
        {"magellan", 20, N::Plain, {}, false, nullptr},
        {"magellan42", 42, N::Plain, {}, false, nullptr},
        {"nav6000", 19, N::Plain, {}, false, nullptr},
        {"meridianxl", 10, N::Plain, {}, false, nullptr},
        {"trailxl", 19, N::Plain, {}, false, nullptr},
        {"lei15", 22, N::Plain, {}, false, nullptr},
        {"lei28", 28, N::Plain, {}, false, nullptr},
        {"lei42", 42, N::Plain, {}, false, nullptr},
        {"mlr10", 10, N::Plain, {}, false, nullptr},
        {"mlr20", 20, N::Plain, {}, false, nullptr},
    };
    // Its empty name tells a caller that the lookup missed; entries and numbering are still
    // usable.
    static const SymbolSet unknown{"", 28, N::Plain, {}, false, nullptr};
    for (const SymbolSet& set : sets)
        if (name == set.name) return set;
    return unknown;
}

// Searches anew at each call, so a changed setting shows at the next call, while a reference kept
// from before still names the old row.
const SymbolSet& ConfiguredSymbolSet() { return FindSymbolSet(TheSettings().SymbolSetName); }

}  // namespace core
