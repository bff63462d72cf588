// Garmin frames, checksums, the protocol array, the product table and the traffic log
// layout, checked against the fixed frames of the link protocol and values worked by hand.
#include "gps/garmin_link.h"

#include <gtest/gtest.h>

namespace {

// Compares byte strings from the Garmin link layer with expected values spelled out as hex text,
// so a mismatch prints as readable bytes. The frame, number and dump tests cover what is sent and
// logged. The protocol array and the product table are the two sources that fill a
// TGarminProtocolInfo, and those tests start from a fresh record, so a field that nothing sets can
// be checked as an empty string.
std::string Hex(const std::string& bytes)
{
    static const char* const digits = "0123456789ABCDEF";
    std::string out;
    // Bytes are taken as unsigned: with a signed char, FE would be negative and the shift would
    // index before the digits.
    for (unsigned char b : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

TEST(GarminFrame, FixedFramesOfTheLinkProtocol)
{
    // The checksum brings id, size and data to a multiple of 256: for the turn-off command 0A + 02
    // + 08 + 00 = 14 hex, so EC follows. Size and checksum count a doubled data byte once.
    const struct {
        std::string frame, expected;
    } cases[] = {
        {gps::BuildGarminFrame(gps::pidProductRequest, {}), "10 FE 00 02 10 03"},
        {gps::GarminAckFrame(gps::pidProductData), "10 06 02 FF 00 F9 10 03"},
        {gps::GarminAckFrame(gps::pidProtocolArray), "10 06 02 FD 00 FB 10 03"},
        {gps::BuildGarminFrame(gps::pidBacklight, std::string(1, '\0')), "10 0F 01 00 F0 10 03"},
        {gps::BuildGarminFrame(gps::pidBacklight, std::string(1, '\1')), "10 0F 01 01 EF 10 03"},
        {gps::GarminCommandFrame(gps::cmdTurnOff), "10 0A 02 08 00 EC 10 03"},
        {gps::GarminCommandFrame(gps::cmdStartPvt), "10 0A 02 31 00 C3 10 03"},
        {gps::GarminCommandFrame(gps::cmdStopPvt), "10 0A 02 32 00 C2 10 03"},
        // A data byte 16 is doubled; so is a checksum of 16 (0A + 02 + E4 = F0).
        {gps::BuildGarminFrame(gps::pidWaypoint, std::string(1, '\x10')), "10 23 01 10 10 CC 10 03"},
        {gps::BuildGarminFrame(gps::pidCommand, std::string("\xE4\x00", 2)), "10 0A 02 E4 00 10 10 10 03"},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(c.frame), c.expected);
}

TEST(GarminFrame, ChecksumAndLittleEndianBytes)
{
    EXPECT_EQ(gps::GarminChecksum(std::string("\xFE\x00", 2)), 2);
    EXPECT_EQ(Hex(gps::IntToGarminBytes(0x12345678, 4)), "78 56 34 12");
    EXPECT_EQ(Hex(gps::IntToGarminBytes(-1, 2)), "FF FF");
    // A width of 3 gives an empty string, not a truncated number.
    EXPECT_EQ(gps::IntToGarminBytes(5, 3), "");
}

TEST(GarminProtocolArray, RunsOfDataTypesFollowTheirProtocol)
{
    auto rec = [](char tag, int n) { return std::string{tag, static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)}; };
    // Within a protocol the type number, not the position, picks the field: D310 comes before D301
    // here, yet D301 ends up in TrackType1.
    const std::string array = rec('P', 0) + rec('L', 1) + rec('A', 10) + rec('D', 108) /* after A10: skipped */ +
                              rec('A', 100) + rec('D', 103) + rec('D', 108) /* last wins */ + rec('A', 201) +
                              rec('D', 202) + rec('D', 109) + rec('D', 210) + rec('A', 301) + rec('D', 310) +
                              rec('D', 301) + rec('A', 800) + rec('D', 800);
    gps::TGarminProtocolInfo info;
    gps::ApplyGarminProtocolArray(array, info);
    EXPECT_EQ(info.LinkProtocol, "L001");
    EXPECT_EQ(info.WaypointProtocol, "A100");
    EXPECT_EQ(info.WaypointType, "D108");
    EXPECT_EQ(info.RouteProtocol, "A201");
    EXPECT_EQ(info.RouteHeaderType1, "D202");
    EXPECT_EQ(info.RouteWaypointType, "D109");
    EXPECT_EQ(info.RouteHeaderType2, "D210");
    EXPECT_EQ(info.TrackProtocol, "A301");
    EXPECT_EQ(info.TrackType1, "D301");
    EXPECT_EQ(info.TrackType2, "D310");
    EXPECT_EQ(info.PvtProtocol, "A800");
    EXPECT_EQ(info.PvtType, "D800");

    gps::TGarminProtocolInfo l002;
    // An L002 entry leaves the link protocol empty, but the entries after it are still applied.
    gps::ApplyGarminProtocolArray(rec('L', 2) + rec('A', 100) + rec('D', 108), l002);
    EXPECT_EQ(l002.LinkProtocol, "");
    EXPECT_EQ(l002.WaypointType, "D108");
}

TEST(GarminProductTable, FirstRowWhoseVersionRangeHolds)
{
    EXPECT_EQ(gps::GarminProductTable().size(), 54u);
    EXPECT_STREQ(gps::FindGarminProduct(29, 399)->WaypointType, "D101");
    EXPECT_STREQ(gps::FindGarminProduct(29, 400)->WaypointType, "D102");
    EXPECT_STREQ(gps::FindGarminProduct(77, 300)->WaypointType, "D100");
    EXPECT_STREQ(gps::FindGarminProduct(77, 301)->WaypointType, "D103");
    // No row of product 29 reaches version 1000, so the result is null and callers must test it.
    EXPECT_EQ(gps::FindGarminProduct(29, 1000), nullptr);
    EXPECT_EQ(gps::FindGarminProduct(8, 100), nullptr);

    gps::TGarminProtocolInfo info;
    gps::ApplyGarminProductRow(*gps::FindGarminProduct(7, 100), info);
    EXPECT_EQ(info.TrackProtocol, "");
    EXPECT_EQ(info.RouteWaypointType, "D100");
    EXPECT_EQ(info.PvtType, "");
}

TEST(GarminDebugLog, SixteenBytesALineWithAMarkAfterEveryEighth)
{
    std::string bytes;
    for (int i = 0; i < 20; ++i) bytes += static_cast<char>(i);
    // The mark also follows the sixteenth byte, and the short last line still ends with CR LF.
    EXPECT_EQ(gps::GarminHexDump(bytes),
              "00 01 02 03 04 05 06 07 - 08 09 0A 0B 0C 0D 0E 0F - \r\n10 11 12 13 \r\n");
}

}  // namespace
