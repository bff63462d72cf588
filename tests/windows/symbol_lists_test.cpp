// Entries of the symbol lists by symbol set.
#include "windows/symbol_lists.h"

#include <gtest/gtest.h>

namespace windows {
namespace {

TEST(SymbolLists, EachSetOffersItsCountOfEntries)
{
    const std::pair<const char*, int> sets[] = {
        {"garmin", 119},    {"garmin3", 47}, {"garmin16", 16},   {"garmin3+", 71}, {"magellan", 20},
        {"magellan42", 42}, {"nav6000", 19}, {"meridianxl", 10}, {"trailxl", 19},  {"lei15", 22},
        {"lei28", 28},      {"lei42", 42},   {"mlr10", 10},      {"mlr20", 20},    {"unknown", 28},
    };
    for (const auto& [set, count] : sets) {
        EXPECT_EQ(SymbolEntryCount(set), count) << set;
        EXPECT_EQ(SymbolEntryTexts(set).size(), std::size_t(count)) << set;
    }
    EXPECT_EQ(SymbolEntryTexts("lei15")[21], "21");

    // The Garmin sets name their entries once the receiver side gives the names.
    InstallSymbolNameSource([](const std::string& set) {
        return set == "garmin3" ? std::vector<std::string>{"Airport", "Ball Park"} : std::vector<std::string>{};
    });
    EXPECT_EQ(SymbolEntryCount("garmin3"), 2);
    EXPECT_EQ(SymbolEntryTexts("garmin3")[1], "Ball Park");
    EXPECT_EQ(SymbolEntryCount("garmin"), 0);  // a user set with no symbol available
    EXPECT_EQ(SymbolEntryCount("lei28"), 28);
    InstallSymbolNameSource({});
}

}  // namespace
}  // namespace windows
