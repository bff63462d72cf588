// Entries of the symbol lists by symbol set, and the Garmin symbols a model's or a
// user's set offers.
#include "windows/symbol_lists.h"

#include "core/globals.h"
#include "gps/garmin_symbols.h"
#include "tests/support/settings_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace windows {
namespace {

class SymbolListsTest : public SettingsFolderTest {
protected:
    void SetUp() override
    {
        SettingsFolderTest::SetUp();
        core::TheProgramFiles().ProgramFolder = folder;
    }
    void TearDown() override
    {
        SettingsFolderTest::TearDown();
    }
    // The Garmin codes of the offered entries.
    static std::set<int> OfferedCodes()
    {
        std::set<int> codes;
        for (const gps::TGarminSymbolRow& row : gps::GarminSymbolTable())
            if (row.Shown == 1) codes.insert(row.Code);
        return codes;
    }
    static std::vector<std::string> Applied(const std::string& setName)
    {
        core::TheSettings().SymbolSetName = setName;
        ApplyGarminSymbolSet();
        return SymbolEntryTexts(core::TheSettings().SymbolSetName);
    }
};

TEST_F(SymbolListsTest, EachSetOffersItsCountOfEntries)
{
    const std::pair<const char*, int> sets[] = {
        {"garmin", 119},    {"garmin3", 47}, {"garmin16", 16},   {"garmin3+", 71}, {"magellan", 20},
        {"magellan42", 42}, {"nav6000", 19}, {"meridianxl", 10}, {"trailxl", 19},  {"lei15", 22},
        {"lei28", 28},      {"lei42", 42},   {"mlr10", 10},      {"mlr20", 20},    {"unknown", 28},
    };
    for (const auto& [set, count] : sets) EXPECT_EQ(SymbolEntryTexts(set).size(), std::size_t(count)) << set;
    EXPECT_EQ(SymbolEntryTexts("lei15")[21], "21");
    // The Garmin sets name their entries from their tables.
    EXPECT_EQ(SymbolEntryTexts("garmin3")[0], "Airport");
    EXPECT_EQ(SymbolEntryTexts("garmin3")[46], "Waypoint");
    EXPECT_EQ(SymbolEntryTexts("garmin")[1], "Amusement Park");
    EXPECT_EQ(SymbolEntryTexts("garmin")[118], "Zoo");
}

TEST_F(SymbolListsTest, AModelSetOffersItsOwnSymbolsAndBecomesGarmin)
{
    struct Case {
        const char* set;
        std::size_t offered;
        std::vector<int> someCodes;  // offered
        std::vector<int> notOffered;
    };
    // The model lists as the receivers define them; the street pilot's lists 8208 twice.
    const Case cases[] = {
        {"garmin3+", 74, {0, 21, 8246, 16402}, {8204, 8255}},
        {"garmin12map", 74, {0, 21, 8246, 16402}, {8204, 8255}},
        {"garminemap", 77, {18, 8219, 8255, 8256}, {1, 9}},
        {"garminetrex", 29, {178, 16395}, {1, 8204}},
        {"garminsp", 49, {16384, 8219}, {8255, 178}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> texts = Applied(c.set);
        EXPECT_EQ(core::TheSettings().SymbolSetName, "garmin") << c.set;
        EXPECT_EQ(texts.size(), c.offered) << c.set;
        const std::set<int> codes = OfferedCodes();
        for (int code : c.someCodes) EXPECT_TRUE(codes.count(code)) << c.set << " " << code;
        for (int code : c.notOffered) EXPECT_FALSE(codes.count(code)) << c.set << " " << code;
    }
    // The eTrex list in table order: Airport (16384) comes first, Marina (Anchor) (0) later.
    EXPECT_EQ(Applied("garminetrex").front(), "Airport");

    // Any other set offers every Garmin symbol again and keeps its name.
    EXPECT_EQ(Applied("garmin").size(), 119u);
    EXPECT_EQ(Applied("garmin3").size(), 47u);
    EXPECT_EQ(core::TheSettings().SymbolSetName, "garmin3");
    EXPECT_EQ(OfferedCodes().size(), 119u);
}

TEST_F(SymbolListsTest, AUserSetOffersTheSymbolsOfItsLinesInTheFile)
{
    WriteFile("GarminSymbolSets.dat",
              ";Trovimapper\r\n;Garmin Symbol sets\r\nname = Other\r\n6,13,\r\n########\r\n"
              "name = My Set\r\n16384,169,\r\n8204,\r\n########\r\nname = Last\r\n7,8");
    EXPECT_EQ(Applied("*My Set"), (std::vector<std::string>{"Airport", "Amusement Park", "Ball Park"}));
    EXPECT_EQ(core::TheSettings().SymbolSetName, "garmin");
    // The last line of the file belongs to its set.
    EXPECT_EQ(Applied("*Last"), (std::vector<std::string>{"Fishing Area", "Gas Station"}));
    // Names compare with their case; a set not in the file offers nothing.
    EXPECT_TRUE(Applied("*MY SET").empty());
    EXPECT_EQ(core::TheSettings().SymbolSetName, "garmin");

    // Only an unindented name line ends a set: the lines past an indented one and past a
    // separator still list its codes; the first set of the name counts.
    WriteFile("GarminSymbolSets.dat",
              "name = Mine\r\n6,\r\n  name = Inner\r\n13,\r\n########\r\n7,8,x,9\r\n"
              "name = Next\r\n16384\r\n  name = Mine\r\n169\r\n");
    EXPECT_EQ(Applied("*Mine"), (std::vector<std::string>{"Bank", "Bar", "Fishing Area", "Gas Station"}));
    EXPECT_EQ(Applied("*Inner"), (std::vector<std::string>{"Bar", "Fishing Area", "Gas Station"}));
}

}  // namespace
}  // namespace windows
