// Line assembly: NMEA lines end at line feed, Garmin frames at an undoubled DLE ETX.
#include "gps/line_assembler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gps::LineAssembler;
using gps::LineFraming;

// Builds test data from byte values. Zero bytes are kept, where a string made from a plain literal
// would end at the first one.
std::string B(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

// Feeds the deliveries one after another (split writes) and collects the lines.
std::vector<std::string> Assemble(const std::vector<std::string>& deliveries, LineFraming framing,
                                  LineAssembler* keep = nullptr)
{
    LineAssembler local;
    // A caller that wants to look at the partial line afterwards passes its own assembler;
    // otherwise a fresh one serves this call alone.
    LineAssembler& a = keep ? *keep : local;
    std::vector<std::string> lines;
    for (const std::string& d : deliveries)
        a.AddBytes(reinterpret_cast<const unsigned char*>(d.data()), d.size(), framing,
                   [&](std::string line) { lines.push_back(std::move(line)); });
    return lines;
}

// One row of the table: the deliveries in order, the lines they must produce and what the
// assembler still holds at the end.
struct Case {
    const char* name;
    LineFraming framing;
    std::vector<std::string> deliveries;
    std::vector<std::string> lines;
    std::string left;  // partial line still held
};

TEST(LineAssembler, Table)
{
    const std::string rmc = "$GPRMC,1*00\r\n";
    const std::string gga = "$GPGGA,2*00\r\n";
    const std::string longLine(1200, 'x');
    const std::string maxLine = std::string(1022, 'y') + "\r\n";  // 1024 bytes: kept
    // In the Garmin rows a doubled DLE comes out as one byte. In 16 51 2 16 16 3 ... 16 3 the pair
    // 16 16 is one data byte, so the 3 after it is data as well and only the last 16 3 ends the
    // frame. The rows split inside a pair show that the previous byte is remembered from one
    // delivery to the next.
    const std::vector<Case> cases = {
        {"one line", LineFraming::Nmea, {rmc}, {rmc}, ""},
        {"split writes", LineFraming::Nmea, {"$GPR", "MC,1*", "00\r", "\n"}, {rmc}, ""},
        {"glued sentences", LineFraming::Nmea, {rmc + gga}, {rmc, gga}, ""},
        {"garbage before $ stays in the line", LineFraming::Nmea, {"\x01zz" + rmc}, {"\x01zz" + rmc}, ""},
        {"no line feed: nothing posted", LineFraming::Nmea, {"$GPRMC,1*00\r"}, {}, "$GPRMC,1*00\r"},
        {"0 bytes kept", LineFraming::Nmea, {B({'$', 0, 'A', 10})}, {B({'$', 0, 'A', 10})}, ""},
        {"1024-byte line kept", LineFraming::Nmea, {maxLine}, {maxLine}, ""},
        {"overlong line dropped, next kept", LineFraming::Nmea, {longLine + "\r\n" + rmc}, {rmc}, ""},
        {"overlong line split over deliveries", LineFraming::Nmea, {longLine.substr(0, 700), longLine.substr(700), "\n", rmc}, {rmc}, ""},
        // DLE id size data checksum DLE ETX
        {"garmin frame", LineFraming::Garmin, {B({16, 51, 2, 7, 8, 0xBE, 16, 3})}, {B({16, 51, 2, 7, 8, 0xBE, 16, 3})}, ""},
        {"garmin doubled DLE in data", LineFraming::Garmin, {B({16, 51, 2, 16, 16, 3, 0xD4, 16, 3})}, {B({16, 51, 2, 16, 3, 0xD4, 16, 3})}, ""},
        {"garmin doubled DLE as size", LineFraming::Garmin, {B({16, 51, 16, 16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 16, 0, 16, 3})},
         {B({16, 51, 16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0, 16, 3})}, ""},
        {"garmin doubled DLE as checksum", LineFraming::Garmin, {B({16, 51, 1, 0xDF, 16, 16, 16, 3})}, {B({16, 51, 1, 0xDF, 16, 16, 3})}, ""},
        {"garmin DLE | ETX across deliveries", LineFraming::Garmin, {B({16, 6, 2, 51, 0, 0xC5, 16}), B({3})}, {B({16, 6, 2, 51, 0, 0xC5, 16, 3})}, ""},
        {"garmin doubled DLE split across deliveries", LineFraming::Garmin, {B({16, 51, 1, 16}), B({16, 3, 16, 3})}, {B({16, 51, 1, 16, 3, 16, 3})}, ""},
        {"garmin two frames glued", LineFraming::Garmin, {B({16, 6, 0, 0xFA, 16, 3, 16, 21, 0, 0xEB, 16, 3})},
         {B({16, 6, 0, 0xFA, 16, 3}), B({16, 21, 0, 0xEB, 16, 3})}, ""},
        {"garmin line feed is data", LineFraming::Garmin, {B({16, 51, 1, 10, 0xE4, 16, 3})}, {B({16, 51, 1, 10, 0xE4, 16, 3})}, ""},
    };
    for (const Case& c : cases) {
        // A fresh assembler for each row, so that bytes left by one row cannot join the next.
        LineAssembler a;
        EXPECT_EQ(Assemble(c.deliveries, c.framing, &a), c.lines) << c.name;
        // Also checks that nothing is held back after a complete or a dropped line.
        EXPECT_EQ(a.PartialLine(), c.left) << c.name;
    }
}

TEST(LineAssembler, OverlongGarminFrameIsDroppedAndAssemblyResynchronises)
{
    // With its DLE, id and ending the frame is 604 bytes long. That is too much for Garmin
    // framing, although an NMEA line of 1024 bytes is kept.
    std::string junk(600, '\x55');
    const std::string frame = B({16, 6, 0, 0xFA, 16, 3});
    // The DLE ETX at the end of the junk closes the dropped frame, so the good frame right behind
    // it starts clean.
    const auto lines = Assemble({B({16, 51}) + junk + B({16, 3}) + frame}, LineFraming::Garmin);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], frame);
}

TEST(LineAssembler, ResetForgetsPartialLineAndPreviousByte)
{
    LineAssembler a;
    std::vector<std::string> lines;
    auto take = [&](std::string l) { lines.push_back(std::move(l)); };
    // The assembler now holds a DLE both as partial line and as previous byte. Were the previous
    // byte to survive Reset, the 3 below would complete a DLE ETX and post a line.
    a.AddByte(16, LineFraming::Garmin, take);
    a.Reset();
    a.AddByte(3, LineFraming::Garmin, take);  // no DLE before it any more
    EXPECT_TRUE(lines.empty());
    // The byte is not lost: it starts a new partial line.
    EXPECT_EQ(a.PartialLine(), B({3}));
}

}  // namespace
