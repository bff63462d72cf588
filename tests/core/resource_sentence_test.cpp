// Sentences with values: the language's sentence is the one filled, in its own order of the
// places, and a value is put in as it stands.
#include "core/globals.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

struct ResourceSentence : ::testing::Test {
    std::map<std::string, std::string> texts{
        {"Point %1 of %2", "%2 pisteesta %1."},
        {"Cannot open file %1", "Tiedostoa %1 ei voi avata"},
    };
    void SetUp() override
    {
        core::SetResourceStringHook([this](const std::string& english) {
            const auto it = texts.find(english);
            return it == texts.end() ? english : it->second;
        });
    }
    void TearDown() override { core::SetResourceStringHook(nullptr); }
};

TEST_F(ResourceSentence, TheLanguagesSentenceTakesTheValuesInItsOwnOrder)
{
    EXPECT_EQ(core::ResourceString("Point %1 of %2", {"3", "13"}), "13 pisteesta 3.");
    EXPECT_EQ(core::ResourceString("Cannot open file %1", {"/a/b.wpt"}), "Tiedostoa /a/b.wpt ei voi avata");
    // Without a translation the English sentence is filled.
    EXPECT_EQ(core::ResourceString("Waypoint %1 Processed", {"7"}), "Waypoint 7 Processed");
}

TEST_F(ResourceSentence, ValuesAndSignsThatAreNoPlaceStayAsTheyAre)
{
    const struct {
        const char* sentence;
        std::vector<std::string> values;
        const char* shown;
    } cases[] = {
        {"Cannot open file %1", {"100%2 %1 done.plt"}, "Tiedostoa 100%2 %1 done.plt ei voi avata"},
        {"%1%2", {"a", "b"}, "ab"},
        {"50% of %1", {"x"}, "50% of x"},
        {"%0 %3 %a %", {"x", "y"}, "%0 %3 %a %"},  // no such value: the sign is kept
        {"%1 and %1", {"z"}, "z and z"},
        {"no places", {"unused"}, "no places"},
        {"%9", {}, "%9"},
    };
    for (const auto& c : cases) EXPECT_EQ(core::ResourceString(c.sentence, c.values), c.shown) << c.sentence;
}

}  // namespace
