// Code page conversion: every byte survives a round trip; known characters map to their
// Unicode code points.
#include "platform/cp1252.h"

#include <gtest/gtest.h>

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
        {"/\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD1\x8B/\xC3\xA9.map", "/\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD1\x8B/\xC3\xA9.map",
         "/?\?\?\?\?/\xE9.map"},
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
