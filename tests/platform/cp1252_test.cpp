// Code page conversion: every byte survives a round trip; known characters map to their
// Unicode code points.
#include "platform/cp1252.h"
#include "platform/api_paths.h"
#include "tests/support/names_beyond_ascii.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

using platform::Cp1252ToUtf8;
using platform::Utf8ToCp1252;

TEST(Cp1252, EveryByteRoundTrips)
{
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, KnownCharacters)
{
    EXPECT_EQ(Cp1252ToUtf8("\xB0"), "\xC2\xB0");          // degree sign
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");      // euro sign
    EXPECT_EQ(Utf8ToCp1252("\xE2\x80\x94"), "\x97");      // em dash
    EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "?");         // outside the code page
    EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");               // truncated sequence
}

// A path is the file system's bytes (UTF-8); in a message and in a file's own text it is
// written in the code page where it can be, and a file's text reads back as the same path,
// whether another program wrote it in the code page or this one kept it in UTF-8.
TEST(Cp1252, PathsCrossIntoTextAndFilesAndBack)
{
    struct Case {
        const char* path;      // on the disk
        const char* fileText;  // in a file's own text
        const char* shown;     // in a message
    };
    const Case cases[] = {
        {"/maps/demo.png", "/maps/demo.png", "/maps/demo.png"},
        {"/maps/caf\xC3\xA9 \xC3\xB8.png", "/maps/caf\xE9 \xF8.png", "/maps/caf\xE9 \xF8.png"},
        {"/maps/\xE2\x82\xAC.png", "/maps/\x80.png", "/maps/\x80.png"},
        // Cyrillic has no bytes in the code page: the file keeps the UTF-8 name whole.
        // Its code-page bytes (C9 96) would read back as U+0256: kept in UTF-8.
        {"/maps/CAF\xC3\x89\xE2\x80\x93"
         "1.png",
         "/maps/CAF\xC3\x89\xE2\x80\x93"
         "1.png",
         "/maps/CAF\xC9\x96"
         "1.png"},
        {"/\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD1\x8B/\xC3\xA9.map",
         "/\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD1\x8B/\xC3\xA9.map", "/?\?\?\?\?/\xE9.map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(platform::PathToFileText(c.path), c.fileText);
        EXPECT_EQ(platform::PathFromFileText(c.fileText), c.path);
        EXPECT_EQ(platform::PathAsText(c.path), c.shown);
    }
    // A name on the disk that is no UTF-8 (an old 8-bit name) is kept as it is.
    EXPECT_EQ(platform::PathToFileText("/maps/caf\xE9.png"), "/maps/caf\xE9.png");
    EXPECT_EQ(platform::PathAsText("/maps/caf\xE9.png"), "/maps/caf\xE9.png");
    // Overlong and cut sequences are no UTF-8: taken as the code page.
    EXPECT_EQ(platform::PathFromFileText("a\xC0\xAF"), "a\xC3\x80\xC2\xAF");
    EXPECT_EQ(platform::PathFromFileText("a\xC3"), "a\xC3\x83");
}

// A path inside a message keeps every letter to the window that shows it: the code page's
// letters as its bytes, any other as the mark 0x1A and its UTF-8 bytes, the path's own mark
// doubled; the text around the path is the code page's, shown in its letters.
TEST(Cp1252, APathInAMessageIsShownInAllItsLetters)
{
    struct Case {
        const char* path;
        const char* held;  // the message's engine text
    };
    const Case cases[] = {
        {"/maps/demo.png", "/maps/demo.png"},
        {"/maps/caf\xC3\xA9 \xE2\x82\xAC.png", "/maps/caf\xE9 \x80.png"},
        {"/\xD0\x9A\xD0\xB0/\xC3\xA9.map", "/\x1A\xD0\x9A\x1A\xD0\xB0/\xE9.map"},  // Cyrillic Ka, a
        {"/maps/\xF0\x9F\x97\xBA", "/maps/\x1A\xF0\x9F\x97\xBA"},                  // U+1F5FA, four bytes
        {"/a\x1A\xD0\x9A", "/a\x1A\x1A\x1A\xD0\x9A"},                              // a mark of the path's own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(platform::PathInMessage(c.path), c.held);
        const std::string message = "Cannot open \x93" + platform::PathInMessage(c.path) + "\x94";
        EXPECT_EQ(platform::ShownTextToUtf8(message),
                  std::string("Cannot open \xE2\x80\x9C") + c.path + "\xE2\x80\x9D");  // U+201C, U+201D
    }
    // A name that is no UTF-8 is held and shown as the code page's, as it always was.
    EXPECT_EQ(platform::PathInMessage("/caf\xE9"), "/caf\xE9");
    EXPECT_EQ(platform::ShownTextToUtf8("/caf\xE9"), "/caf\xC3\xA9");
    // A mark not followed by a kept letter is text as any other: before a code-page letter,
    // before the bytes of a letter the code page holds (which are its letters "Ã©"), at the end.
    EXPECT_EQ(platform::ShownTextToUtf8("\x1A\xE9"), "\x1A\xC3\xA9");
    EXPECT_EQ(platform::ShownTextToUtf8("\x1A\xC3\xA9"), "\x1A\xC3\x83\xC2\xA9");
    EXPECT_EQ(platform::ShownTextToUtf8("a\x1A"), "a\x1A");
}

// A name in the engine's text becomes a file name in the letters the user sees: each code-page
// byte as the character the code page gives it, in UTF-8.
TEST(Cp1252, TextBecomesAPathInTheSameLetters)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Van 7", "Van 7"},
        {"Caf\xE9", "Caf\xC3\xA9"},               // U+00E9
        {"Stra\xDF" "e", "Stra\xC3\x9F" "e"},        // U+00DF
        {"\x80 5", "\xE2\x82\xAC 5"},              // U+20AC
        {"Jos\xE9\x92s", "Jos\xC3\xA9\xE2\x80\x99s"},  // U+2019
        {"", ""},
    };
    for (const auto& [text, path] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(platform::TextAsPath(text), path);
        EXPECT_EQ(platform::PathAsText(platform::TextAsPath(text)), text);
    }
}

// A name cut to a number of letters keeps each letter whole, whatever its length in bytes.
TEST(Cp1252, APathNameIsCutBetweenLetters)
{
    struct Case {
        const char* name;
        std::size_t letters;
        const char* cut;
    };
    const Case cases[] = {
        {"abc", 2, "ab"},
        {"abc", 3, "abc"},
        {"abc", 9, "abc"},
        {"a\xC3\xA9" "b", 2, "a\xC3\xA9"},                          // é: two bytes
        {"a\xE2\x82\xAC" "b", 1, "a"},                              // €: three bytes
        {"\xF0\x9F\x97\xBA\xD0\xBA", 1, "\xF0\x9F\x97\xBA"},        // four bytes, then Cyrillic
        {"\xD0\xBA\xD0\xB0\xD1\x80", 2, "\xD0\xBA\xD0\xB0"},
        {"", 3, ""},
        {"abc", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::CutPathName(c.name, c.letters), c.cut);
    }
}

// Well-formed UTF-8 only, by the table of well-formed byte sequences: no other sequence
// decodes, so none becomes '/', '.' or NUL on its way into a file's text.
TEST(Cp1252, OnlyWellFormedUtf8IsTakenAsUtf8)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool utf8;
    };
    const Case cases[] = {
        {"plain", "a/b.png", true},
        {"lowest of each length", std::string("\xC2\x80|\xE0\xA0\x80|\xF0\x90\x80\x80"), true},
        {"highest of each length", "\xDF\xBF|\xEF\xBF\xBF|\xF4\x8F\xBF\xBF", true},
        {"beside the surrogates", "\xED\x9F\xBF\xEE\x80\x80", true},
        {"overlong '/' in two bytes", "a\xC0\xAF", false},
        {"overlong '/' in three bytes",
         "a\xE0\x80\xAF..\xE0\x80\xAF"
         "b.png",
         false},
        {"overlong '/' in four bytes", "a\xF0\x80\x80\xAF", false},
        {"overlong NUL",
         std::string("a\xE0\x80\x80"
                     "b"),
         false},
        {"overlong NUL in two bytes", "a\xC0\x80", false},
        {"overlong U+07FF", "\xE0\x9F\xBF", false},
        {"overlong U+FFFF", "\xF0\x8F\xBF\xBF", false},
        {"high surrogate", "\xED\xA0\x80", false},
        {"low surrogate", "\xED\xBF\xBF", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"lead F5", "\xF5\x80\x80\x80", false},
        {"lead F7", "\xF7\xBF\xBF\xBF", false},
        {"lead FF", "\xFF", false},
        {"cut", "a\xE2\x82", false},
        {"lone continuation", "a\x80", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::IsUtf8(c.bytes), c.utf8);
        if (c.utf8) continue;
        // Each byte of a sequence that is no UTF-8 stands alone ('?' when not ASCII): no '/' or
        // NUL appears, and the path keeps its bytes in a file's text, read back as the code page.
        const std::string converted = Utf8ToCp1252(c.bytes);
        EXPECT_EQ(converted.size(), c.bytes.size());
        EXPECT_EQ(std::count(converted.begin(), converted.end(), '/'), std::count(c.bytes.begin(), c.bytes.end(), '/'));
        EXPECT_EQ(converted.find('\0'), std::string::npos);
        EXPECT_EQ(platform::PathToFileText(c.bytes), c.bytes);
        EXPECT_EQ(platform::PathFromFileText(c.bytes), Cp1252ToUtf8(c.bytes));
    }
}

// Whatever the name, the text written for it reads back as the name.
TEST(Cp1252, EveryNameReadsBackFromTheTextWrittenForIt)
{
    for (const std::string& name : testsupport::NamesBeyondAscii(400)) {
        EXPECT_EQ(platform::PathFromFileText(platform::PathToFileText("/m/" + name + ".png")), "/m/" + name + ".png");
        // A name the code page holds is written there unless that reads back as another.
        std::string codePage, refused;
        if (platform::Utf8ToCp1252Exact(name, codePage, refused) && !platform::IsUtf8(codePage)) {
            EXPECT_EQ(platform::PathToFileText(name), codePage);
        }
    }
}

// A NUL ends a name for the system, which would take the text before it for another path: no
// reading of outside text as a path passes one on, from a file's text or a frame's field.
TEST(Cp1252, ATextHoldingANulIsReadAsNoPath)
{
    const std::string texts[] = {std::string(".\0x", 3), std::string("\0", 1), std::string("maps/CAF\xC9\0.map", 14)};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size());
        EXPECT_THROW(platform::PathFromFileText(text), platform::PathHoldsNul);
        EXPECT_THROW(platform::PathReadings(text), platform::PathHoldsNul);
        EXPECT_THROW(platform::PathFromFileText(text, [](const std::string&) { return true; }), platform::PathHoldsNul);
        EXPECT_THROW(platform::PathFromFrameText(text), platform::PathHoldsNul);
    }
    try {
        platform::PathFromFileText(std::string("a\0b", 3));
        ADD_FAILURE() << "a NUL passed";
    } catch (const platform::PathHoldsNul& refused) {
        EXPECT_STREQ(refused.what(), "The file name \"a\\0b\" holds a NUL character, which no file name can hold");
    }
    EXPECT_EQ(platform::PathFromFileText("plain.map"), "plain.map");
    EXPECT_TRUE(platform::HoldsNul(std::string("a\0b", 3)));
    EXPECT_FALSE(platform::HoldsNul("plain.map"));
    // Shown in a message the NUL stays in sight; a window's text would end at it.
    EXPECT_EQ(platform::PathInMessage(std::string("flag.bmp\0x", 10)), "flag.bmp\\0x");
    EXPECT_EQ(platform::PathInMessage(std::string("old\xE8\0", 5)), "old\xE8\\0");
}
