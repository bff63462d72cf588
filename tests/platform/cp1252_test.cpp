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
