// Keyword translation and the language-dependent defaults under a language whose texts
// differ from the built-in English ones.
#include "core/keyword_translation.h"

#include "core/globals.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace app;

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetResourceStringHook([this](const std::string& english) {
            const auto it = texts.find(english);
            return it == texts.end() ? english : it->second;
        });
    }
    void TearDown() override
    {
        SetResourceStringHook(nullptr);
        InitGlobals();
    }
    std::map<std::string, std::string> texts{{"W", "O"}, {"10 Min", "10 min"}, {"No Grid", "Ingen"},
                                             {"No Labels", "Ingen"}, {"Kilometers", "Kilometer"}};
};

TEST(KeywordTranslation, BuiltInTextsTranslateToThemselves)
{
    for (const char* text : {"N", "S", "E", "W", "x"}) {
        EXPECT_EQ(TranslateNSToCanonical(text), text);
        EXPECT_EQ(TranslateEWToLocal(text), text);
    }
    EXPECT_EQ(TranslateGridIntervalToCanonical("30 Deg"), "30 Deg");
    EXPECT_EQ(TranslateGridIntervalToLocal("No Labels"), "No Labels");
}

TEST_F(LanguageTest, TranslationsFollowTheLanguage)
{
    EXPECT_EQ(TranslateEWToCanonical("O"), "W");
    EXPECT_EQ(TranslateEWToCanonical("W"), "W");
    EXPECT_EQ(TranslateEWToCanonical("Q"), "Q");
    EXPECT_EQ(TranslateEWToLocal("W"), "O");
    EXPECT_EQ(TranslateEWToLocal("O"), "O");
    EXPECT_EQ(TranslateNSToCanonical("n"), "n");  // case-sensitive
    EXPECT_EQ(TranslateGridIntervalToCanonical("10 min"), "10 Min");
    EXPECT_EQ(TranslateGridIntervalToCanonical("12 Min"), "12 Min");
    EXPECT_EQ(TranslateGridIntervalToLocal("12 Min"), "12 Min");
    EXPECT_EQ(TranslateGridIntervalToLocal("10 Min"), "10 min");
    // Two keywords with one text: the later keyword wins.
    EXPECT_EQ(TranslateGridIntervalToCanonical("Ingen"), "No Labels");
}

TEST_F(LanguageTest, LocalizedDefaultsAndGridResets)
{
    LoadLocalizedDefaults();
    EXPECT_EQ(TheSettings().DistanceUnit, "Kilometer");
    EXPECT_EQ(TheMapSession().MapViewSize, "normal");
    EXPECT_EQ(TheSettings().RegionHemisphereEW, "O");
    EXPECT_EQ(GridIntervalNames[10], "10 min");
    EXPECT_EQ(GridIntervalNames[18], "30 Deg");

    int freed = 0;
    SetClearMapObjectListsHook([&] { ++freed; });
    TheMapSession().LatLonGridSettings.GridOn = true;
    TheMapSession().OtherGridSettings.LabelFontSize = 20;
    TheMapSession().MapObjectsVisible = false;
    ClearMapObjectLists();
    SetClearMapObjectListsHook(nullptr);
    EXPECT_EQ(freed, 1);
    EXPECT_TRUE(TheMapSession().MapObjectsVisible);
    EXPECT_FALSE(TheMapSession().LatLonGridSettings.GridOn);
    EXPECT_EQ(TheMapSession().LatLonGridSettings.LineIntervalText, "Ingen");
    EXPECT_EQ(TheMapSession().LatLonGridSettings.LabelFontSize, 7);
    EXPECT_EQ(TheMapSession().OtherGridSettings.LabelFontSize, 8);
    EXPECT_EQ(TheMapSession().SavedOtherGridSettings.LabelIntervalText, "Ingen");
}

TEST(Globals, StartValuesAndTables)
{
    InitGlobals();
    EXPECT_EQ(TheProgramFiles().IniFileName, "trovim.ini");
    EXPECT_EQ(TheMapSession().SourceDatumIndex, 118);
    EXPECT_EQ(TheSettings().WaypointCapacity, 250);
    EXPECT_EQ(TheMapSession().UserGridK0, 777.0);
    EXPECT_TRUE(TheSettings().WaypointNameChars.test('-'));
    EXPECT_FALSE(TheSettings().WaypointNameChars.test('a'));
    EXPECT_DOUBLE_EQ(GridIntervalDegrees[1] * 3600, 1.0);
    EXPECT_DOUBLE_EQ(GridIntervalDegrees[11], 0.25);
    EXPECT_EQ(MetricGridLabelIntervals[18], 500000.0);
    SelWaypointList[3] = new TSelwaypoints{"A", 1.0, 2.0, ""};
    FreeWaypointPickerRecords();
    EXPECT_EQ(SelWaypointList[3], nullptr);
}

}  // namespace
