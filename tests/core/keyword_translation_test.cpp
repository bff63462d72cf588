// Keyword translation and the language-dependent defaults under a language whose texts
// differ from the built-in English ones.
#include "core/keyword_translation.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "tests/support/hemisphere_words.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

using namespace core;

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::SetResourceStringHook([this](const std::string& english) {
            const auto it = texts.find(english);
            return it == texts.end() ? english : it->second;
        });
    }
    void TearDown() override
    {
        core::SetResourceStringHook(nullptr);
        core::InitGlobals();
    }
    std::map<std::string, std::string> texts{{"W", "O"}, {"10 Min", "10 min"}, {"No Grid", "Ingen"},
                                             {"No Labels", "Ingen"}, {"Kilometers", "Kilometer"}};
};

TEST(KeywordTranslation, BuiltInTextsTranslateToThemselves)
{
    for (const char* text : {"N", "S", "E", "W", "x"}) {
        EXPECT_EQ(core::TranslateNSToCanonical(text), text);
        EXPECT_EQ(core::TranslateEWToLocal(text), text);
    }
    EXPECT_EQ(core::TranslateGridIntervalToCanonical("30 Deg"), "30 Deg");
    EXPECT_EQ(core::TranslateGridIntervalToLocal("No Labels"), "No Labels");
}

TEST_F(LanguageTest, TranslationsFollowTheLanguage)
{
    EXPECT_EQ(core::TranslateEWToCanonical("O"), "W");
    EXPECT_EQ(core::TranslateEWToCanonical("W"), "W");
    EXPECT_EQ(core::TranslateEWToCanonical("Q"), "Q");
    EXPECT_EQ(core::TranslateEWToLocal("W"), "O");
    EXPECT_EQ(core::TranslateEWToLocal("O"), "O");
    EXPECT_EQ(core::TranslateNSToCanonical(" n"), "N");  // read as a box's text is read for its value
    EXPECT_EQ(core::TranslateGridIntervalToCanonical("10 min"), "10 Min");
    EXPECT_EQ(core::TranslateGridIntervalToCanonical("12 Min"), "12 Min");
    EXPECT_EQ(core::TranslateGridIntervalToLocal("12 Min"), "12 Min");
    EXPECT_EQ(core::TranslateGridIntervalToLocal("10 Min"), "10 min");
    // Two keywords with one text: the later keyword wins.
    EXPECT_EQ(core::TranslateGridIntervalToCanonical("Ingen"), "No Labels");
}

// A setting keeps a text cut to its length: the cut form stands for its keyword, a text cut to
// another length does not, and a whole name is taken before a cut one it begins.
TEST_F(LanguageTest, KeywordsKeptWholeOrCutToASettingsLength)
{
    texts.insert({{"Nautical Miles", "Millas nauticas internacionales"},
                  {"Meters", "Kilometros, no: metros"},
                  {"True", "Verdadero norte"},
                  {"30 Sec", "30 segundos de arco"}});
    EXPECT_TRUE(core::IsKeyword("Nautical Miles", "Nautical Miles"));
    EXPECT_TRUE(core::IsKeyword("Millas nauticas internacionales", "Nautical Miles"));
    EXPECT_FALSE(core::IsKeyword("Millas nauticas", "Nautical Miles"));
    EXPECT_TRUE(core::IsKeptKeyword("Millas nauticas", "Nautical Miles"));      // 15
    EXPECT_FALSE(core::IsKeptKeyword("Millas nautica", "Nautical Miles"));      // 14: no setting's length
    EXPECT_FALSE(core::IsKeptKeyword("Millas nauticaz", "Nautical Miles"));
    EXPECT_TRUE(core::IsUnit("Verdadero ", "True"));                           // 10, the bearing unit
    EXPECT_DOUBLE_EQ(core::UnitToMeters("Millas nauticas", 2), 3704);
    texts["Kilometers"] = "Kilometros";  // the metres cut to 10 too
    EXPECT_DOUBLE_EQ(core::UnitToMeters("Kilometros", 1), 1000);
    EXPECT_EQ(core::TranslateGridIntervalToCanonical("30 segundo"), "30 Sec");  // cut to 10
    EXPECT_EQ(core::TranslateGridIntervalToCanonical("30 segund"), "30 segund");
    EXPECT_EQ(core::TranslateGridIntervalToCanonical("30 segu"), "30 segu");
    EXPECT_EQ(core::TranslateGridIntervalToCanonical("30 segun"), "30 Sec");  // cut to 8, as the interval names
}

// A hemisphere text from a box (the language's letter) or from a file or setting (the fixed
// letter) reads as the same hemisphere; where the language gives a fixed letter to the other
// hemisphere, the language's reading wins.
TEST_F(LanguageTest, HemisphereTextsReadInEitherForm)
{
    texts["S"] = "Zuid";
    EXPECT_EQ(core::HemisphereLetter("W"), "O");
    EXPECT_EQ(core::HemisphereLetter("S"), "Z");
    EXPECT_EQ(core::HemisphereLetter("N"), "N");
    const std::pair<const char*, const char*> ew[] = {{"O", "W"}, {"o", "W"}, {" W ", "W"}, {"w", "W"},
                                                      {"E", "E"}, {"Q", ""},  {"", ""},     {"OW", ""}};
    for (const auto& [text, keyword] : ew) EXPECT_EQ(core::EWKeyword(text), keyword) << text;
    const std::pair<const char*, const char*> ns[] = {{"Z", "S"}, {"zuid", "S"}, {"S", "S"}, {"n", "N"}, {"E", ""}};
    for (const auto& [text, keyword] : ns) EXPECT_EQ(core::NSKeyword(text), keyword) << text;
    texts = {{"E", "O"}};  // East written "O", as in German
    EXPECT_EQ(core::EWKeyword("O"), "E");
    EXPECT_EQ(core::EWKeyword("W"), "W");
    texts = {{"S", "E"}};  // South written "E": a box's "E" in a latitude is South
    EXPECT_EQ(core::NSKeyword("E"), "S");
    EXPECT_EQ(core::EWKeyword("E"), "E");
}

// A language whose hemisphere words begin with the fixed letter of another hemisphere (North
// "Sever"): a box's text is read as the language's first, a file's as the fixed letter first,
// and a letter written from a box to a file and read back comes to the box as it was.
TEST_F(LanguageTest, CollidingLettersGoByWhereTheTextComesFrom)
{
    texts = {{"N", "Sever"}, {"S", "Jug"}, {"E", "Vzhod"}, {"W", "Zahod"}};
    struct Case {
        const char *text, *box, *file;
    };
    const Case ns[] = {{"S", "N", "S"},    {"J", "S", "S"},   {"N", "N", "N"}, {"Sever", "N", "N"},
                       {"jug ", "S", "S"}, {"Zahod", "", ""}, {"V", "", ""},   {"", "", ""}};
    for (const Case& c : ns) {
        EXPECT_EQ(core::NSKeyword(c.text), c.box) << c.text;
        EXPECT_EQ(core::StoredNSKeyword(c.text), c.file) << c.text;
    }
    const Case ew[] = {{"Z", "W", "W"}, {"V", "E", "E"}, {"W", "W", "W"}, {"E", "E", "E"}, {"S", "", ""}};
    for (const Case& c : ew) {
        EXPECT_EQ(core::EWKeyword(c.text), c.box) << c.text;
        EXPECT_EQ(core::StoredEWKeyword(c.text), c.file) << c.text;
    }
    EXPECT_EQ(core::TranslateNSToCanonical("S"), "N");
    EXPECT_EQ(core::TranslateNSToCanonical("Sever"), "N");
    EXPECT_EQ(core::TranslateNSToCanonical("J"), "S");
    EXPECT_EQ(core::TranslateEWToCanonical("Z"), "W");
    EXPECT_EQ(core::TranslateNSToLocal("S"), "J");
    EXPECT_EQ(core::TranslateNSToLocal("N"), "S");
    EXPECT_EQ(core::TranslateNSToLocal("Jug"), "J");  // a file that kept the language's text
    EXPECT_EQ(core::TranslateEWToLocal("W"), "Z");
    for (const char* keyword : {"N", "S"}) {
        const std::string box = core::HemisphereLetter(keyword);
        EXPECT_EQ(core::TranslateNSToLocal(core::TranslateNSToCanonical(box)), box) << keyword;
        EXPECT_EQ(core::TranslateNSToCanonical(core::TranslateNSToLocal(keyword)), keyword);
    }
    for (const char* keyword : {"E", "W"}) {
        const std::string box = core::HemisphereLetter(keyword);
        EXPECT_EQ(core::TranslateEWToLocal(core::TranslateEWToCanonical(box)), box) << keyword;
        EXPECT_EQ(core::TranslateEWToCanonical(core::TranslateEWToLocal(keyword)), keyword);
    }
}

// A language whose two hemispheres of an axis begin with one letter (compared without case)
// shows the fixed letters of that axis, and a box's text reads by what it shows: the shared
// letter stands for neither hemisphere, the whole words still read, and a letter written from
// a box to a file and read back comes to the box as it was. A language whose letters of one
// axis are those of the other axis's hemispheres (East "D" beside South "D") shows its own
// letters, and each box reads by its own axis's letters only.
TEST_F(LanguageTest, SharedLettersShowTheFixedOnes)
{
    using Reader = std::string (*)(const std::string&);
    struct Read {
        Reader reader;
        const char *text, *keyword;
    };
    struct Language {
        const char* what;
        std::map<std::string, std::string> texts;
        const char* letters;  // shown for N, S, E and W
        std::vector<Read> reads;
    };
    const Language languages[] = {
        {"North and South share a letter no hemisphere has",
         {{"N", "pln."}, {"S", "pld."}, {"E", "wsch."}, {"W", "zach."}},
         "NSwz",
         {{NSKeyword, "S", "S"},
          {NSKeyword, "n", "N"},
          {NSKeyword, "p", ""},
          {NSKeyword, "pld.", "S"},
          {NSKeyword, " PLN. ", "N"},
          {StoredNSKeyword, "p", ""},
          {EWKeyword, "w", "E"},
          {EWKeyword, "W", "E"},  // the axis that does not share keeps the language's letters
          {EWKeyword, "Z", "W"},
          {TranslateNSToCanonical, "S", "S"},
          {TranslateNSToCanonical, "p", "p"},
          {TranslateNSToLocal, "S", "S"},
          {TranslateNSToLocal, "pld.", "S"},  // a file that kept the language's text
          {TranslateEWToLocal, "E", "w"}}},
        {"both axes share, North and South the fixed South's letter",
         {{"N", "Sever"}, {"S", "Sud"}, {"E", "Ost"}, {"W", "Ouest"}},
         "NSEW",
         {{NSKeyword, "S", "S"},
          {NSKeyword, "s", "S"},
          {NSKeyword, "N", "N"},
          {NSKeyword, "Sever", "N"},
          {NSKeyword, "sud", "S"},
          {NSKeyword, "O", ""},
          {StoredNSKeyword, "S", "S"},
          {EWKeyword, "O", ""},
          {EWKeyword, "W", "W"},
          {EWKeyword, "ost", "E"},
          {EWKeyword, "Ouest", "W"},
          {EWKeyword, "E", "E"},
          {TranslateNSToCanonical, "S", "S"},
          {TranslateNSToCanonical, "Sever", "N"},
          {TranslateEWToCanonical, "O", "O"},
          {TranslateNSToLocal, "S", "S"},
          {TranslateEWToLocal, "W", "W"}}},
        {"the letters differ only in case", {{"N", "Pln."}, {"S", "pld."}}, "NSEW", {{NSKeyword, "P", ""}}},
        {"East written with South's letter, West with North's",
         {{"N", "N"}, {"S", "S"}, {"E", "Sunrise"}, {"W", "Nightfall"}},
         "NSSN",
         {{EWKeyword, "S", "E"},
          {EWKeyword, "n", "W"},
          {EWKeyword, "E", "E"},
          {EWKeyword, "W", "W"},
          {EWKeyword, "nightfall", "W"},
          {NSKeyword, "S", "S"},
          {NSKeyword, "N", "N"},
          {NSKeyword, "Sunrise", ""},
          {StoredEWKeyword, "W", "W"},
          {StoredEWKeyword, "S", "E"},  // a file that kept the language's letter
          {TranslateEWToCanonical, "N", "W"},
          {TranslateEWToLocal, "W", "N"},
          {TranslateNSToLocal, "S", "S"}}},
        {"Welsh: North and West \"G\", South and East \"D\"",
         {{"N", "Gogledd"}, {"S", "De"}, {"E", "Dwyrain"}, {"W", "Gorllewin"}},
         "GDDG",
         {{NSKeyword, "G", "N"},
          {NSKeyword, "d", "S"},
          {NSKeyword, "Dwyrain", ""},
          {EWKeyword, "D", "E"},
          {EWKeyword, "g", "W"},
          {EWKeyword, "GORLLEWIN", "W"},
          {EWKeyword, "De", ""},
          {TranslateEWToCanonical, "G", "W"},
          {TranslateNSToCanonical, "G", "N"},
          {TranslateEWToLocal, "E", "D"},
          {TranslateNSToLocal, "S", "D"}}},
    };
    for (const Language& l : languages) {
        SCOPED_TRACE(l.what);
        texts = l.texts;
        std::string shown;
        for (const char* keyword : {"N", "S", "E", "W"}) shown += HemisphereLetter(keyword);
        EXPECT_EQ(shown, l.letters);
        for (const Read& r : l.reads) EXPECT_EQ(r.reader(r.text), r.keyword) << r.text;
        for (const auto& [keyword, ns] : {std::pair{"N", true}, {"S", true}, {"E", false}, {"W", false}}) {
            const std::string box = HemisphereLetter(keyword);
            const auto toCanonical = ns ? TranslateNSToCanonical : TranslateEWToCanonical;
            const auto toLocal = ns ? TranslateNSToLocal : TranslateEWToLocal;
            EXPECT_EQ((ns ? NSKeyword : EWKeyword)(box), keyword);
            EXPECT_EQ(HemisphereKeyword(ns ? Axis::Latitude : Axis::Longitude, box), keyword);
            EXPECT_EQ(toLocal(toCanonical(box)), box) << keyword;
            EXPECT_EQ(toCanonical(toLocal(keyword)), keyword);
        }
    }
}

// Under each language of the position tests, each hemisphere of each axis, written as its
// box shows it, as its whole word in any case, or as a file's fixed letter, reads back as
// that hemisphere on its own axis.
TEST_F(LanguageTest, EveryHemisphereReadsBackOnItsOwnAxis)
{
    for (const auto& [name, words] : testsupport::AllHemisphereWords) {
        SCOPED_TRACE(name);
        texts = {{"N", words.north}, {"S", words.south}, {"E", words.east}, {"W", words.west}};
        const struct {
            Axis axis;
            const char *keyword, *word;
        } hemispheres[] = {{Axis::Latitude, "N", words.north},
                           {Axis::Latitude, "S", words.south},
                           {Axis::Longitude, "E", words.east},
                           {Axis::Longitude, "W", words.west}};
        for (const auto& h : hemispheres) {
            SCOPED_TRACE(h.keyword);
            const bool latitude = h.axis == Axis::Latitude;
            const std::string word = h.word;
            for (const std::string& text : {HemisphereLetter(h.keyword), word, UpperCaseText(word), " " + word + " "})
                EXPECT_EQ(HemisphereKeyword(h.axis, text), h.keyword) << text;
            EXPECT_EQ((latitude ? StoredNSKeyword : StoredEWKeyword)(h.keyword), h.keyword);
            EXPECT_EQ((latitude ? TranslateNSToCanonical : TranslateEWToCanonical)(HemisphereLetter(h.keyword)),
                      h.keyword);
        }
    }
}

TEST_F(LanguageTest, LocalizedDefaultsAndGridResets)
{
    core::LoadLocalizedDefaults();
    EXPECT_EQ(core::TheSettings().DistanceUnit, "Kilometer");
    EXPECT_EQ(core::TheMapSession().MapViewSize, "normal");
    EXPECT_EQ(core::TheSettings().RegionHemisphereEW, "W");  // a fixed letter: boxes translate it
    EXPECT_EQ(core::GridIntervalNames[10], "10 min");
    EXPECT_EQ(core::GridIntervalNames[18], "30 Deg");

    core::TheMapSession().LatLonGridSettings.GridOn = true;
    core::TheMapSession().OtherGridSettings.LabelFontSize = 20;
    core::TheMapSession().MapObjectsVisible = false;
    core::ClearMapObjectLists();
    EXPECT_TRUE(core::TheMapSession().MapObjectsVisible);
    EXPECT_FALSE(core::TheMapSession().LatLonGridSettings.GridOn);
    EXPECT_EQ(core::TheMapSession().LatLonGridSettings.LineIntervalText, "Ingen");
    EXPECT_EQ(core::TheMapSession().LatLonGridSettings.LabelFontSize, 7);
    EXPECT_EQ(core::TheMapSession().OtherGridSettings.LabelFontSize, 8);
    EXPECT_EQ(core::TheMapSession().SavedOtherGridSettings.LabelIntervalText, "Ingen");
}

TEST(Globals, StartValuesAndTables)
{
    core::InitGlobals();
    EXPECT_EQ(core::TheProgramFiles().IniFileName, "trovim.ini");
    EXPECT_EQ(core::TheMapSession().SourceDatumIndex, 118);
    EXPECT_EQ(core::TheSettings().WaypointCapacity, 250);
    EXPECT_EQ(core::TheMapSession().UserGridK0, 777.0);
    EXPECT_TRUE(core::TheSettings().WaypointNameChars.test('-'));
    EXPECT_FALSE(core::TheSettings().WaypointNameChars.test('a'));
    EXPECT_DOUBLE_EQ(core::GridIntervalDegrees[1] * 3600, 1.0);
    EXPECT_DOUBLE_EQ(core::GridIntervalDegrees[11], 0.25);
    EXPECT_EQ(core::MetricGridLabelIntervals[18], 500000.0);
}

}  // namespace
