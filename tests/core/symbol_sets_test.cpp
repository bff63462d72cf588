// Each symbol set's row against the answers the program used to give by comparing set
// names: the list sizes, the numbering, the picture strips and the Garmin model sets.
#include "core/symbol_sets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using N = core::SymbolNumbering;

struct SetCase {
    const char* name;
    int entries;
    N numbering;
    std::vector<std::string> pictureFiles;
    bool fuchsia;
    const char* garminModelEntry;  // "" for none
};

TEST(SymbolSets, EachSetAnswersAsItsNameDid)
{
    const SetCase cases[] = {
        {"garmin", 119, N::GarminTable, {"garmin1.bmp", "garmin2.bmp", "garmin3.bmp"}, true, ""},
        {"garmin3", 47, N::Garmin3Table, {"garicons3.bmp"}, false, ""},
        {"garmin16", 16, N::Limited, {"garmin16.bmp"}, false, ""},
        {"garmin3+", 71, N::Plain, {}, false, "Garmin III+"},
        {"garmin12map", 28, N::Plain, {}, false, "Garmin 12Map"},
        {"garminemap", 28, N::Plain, {}, false, "Garmin eMap"},
        {"garminetrex", 28, N::Plain, {}, false, "Garmin eTrex"},
        {"garminsp", 28, N::Plain, {}, false, "Garmin Street Pilot"},
        {"magellan", 20, N::Plain, {}, false, ""},
        {"magellan42", 42, N::Plain, {}, false, ""},
        {"nav6000", 19, N::Plain, {}, false, ""},
        {"meridianxl", 10, N::Plain, {}, false, ""},
        {"trailxl", 19, N::Plain, {}, false, ""},
        {"lei15", 22, N::Plain, {}, false, ""},
        {"lei28", 28, N::Plain, {}, false, ""},
        {"lei42", 42, N::Plain, {}, false, ""},
        {"mlr10", 10, N::Plain, {}, false, ""},
        {"mlr20", 20, N::Plain, {}, false, ""},
        // Names not in the table: a user's set, a caption, a wrong case, nothing.
        {"*Hiking", 28, N::Plain, {}, false, ""},
        {"Garmin Symbols", 28, N::Plain, {}, false, ""},
        {"GARMIN", 28, N::Plain, {}, false, ""},
        {"", 28, N::Plain, {}, false, ""},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.name);
        const core::SymbolSet& set = core::FindSymbolSet(c.name);
        EXPECT_EQ(set.entries, c.entries);
        EXPECT_EQ(set.numbering, c.numbering);
        EXPECT_EQ(std::vector<std::string>(set.pictureFiles.begin(), set.pictureFiles.end()), c.pictureFiles);
        EXPECT_EQ(set.picturesOnFuchsia, c.fuchsia);
        EXPECT_EQ(std::string(set.garminModelEntry ? set.garminModelEntry : ""), c.garminModelEntry);
    }
}

}  // namespace
