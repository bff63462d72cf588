// The cell block codes: compact integers as byte tables, and LINE, AREA, NAME and
// companion blocks written and read back, with blocks worked out by hand from the layout.
#include "mapmaking/mapcreate_blocks.h"

#include <gtest/gtest.h>

namespace mapmaking {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A first byte other than 0x80 is the whole value. 0x80 announces a longer one, held in the next
// two bytes with the high byte first, so 80 01 00 reads as 256.
TEST(CompactInt, ReadsEachFormAsTheLayoutSays)
{
    // The form settles how the same bytes count. 0x81 alone is 129 - 256 = -127 as Signed, 129 as
    // Offset or Unsigned, and 127 as Magnitude, which drops the sign. In three bytes, FF FF is -1
    // as Offset but 65535 as Unsigned. The word 0x8000 reads as +32768 in Signed, so that range
    // runs from -32767 to 32768.
    const struct {
        Bytes bytes;
        CompactForm form;
        int value;
    } cases[] = {
        {{0x7F}, CompactForm::Signed, 127},
        {{0x81}, CompactForm::Signed, -127},
        {{0x81}, CompactForm::Offset, 129},
        {{0x81}, CompactForm::Unsigned, 129},
        {{0x81}, CompactForm::Magnitude, 127},
        {{0x80, 0x80, 0x00}, CompactForm::Signed, 32768},
        {{0x80, 0x80, 0x01}, CompactForm::Signed, -32767},
        {{0x80, 0xFF, 0xFF}, CompactForm::Offset, -1},
        {{0x80, 0xFF, 0xFF}, CompactForm::Unsigned, 65535},
        {{0x80, 0x80, 0x01}, CompactForm::Magnitude, 32767},
        {{0x80, 0x01, 0x00}, CompactForm::Signed, 256},
    };
    for (const auto& c : cases) {
        std::size_t pos = 0;
        int value = 0;
        ASSERT_TRUE(ReadCompactInt(c.bytes, pos, c.form, value));
        EXPECT_EQ(value, c.value) << int(c.bytes[0]) << " form " << int(c.form);
        // The position must move by the whole length, one or three bytes, or a value stored right
        // after this one would be read from the wrong place.
        EXPECT_EQ(pos, c.bytes.size());
    }
    // A three-byte value cut short is not read past the end.
    const Bytes cut{0x80, 0x01};
    std::size_t pos = 0;
    int value = 0;
    EXPECT_FALSE(ReadCompactInt(cut, pos, CompactForm::Signed, value));
    // A failed read leaves the position where it was.
    EXPECT_EQ(pos, 0u);
}

TEST(CompactInt, WritesOneByteUpTo127AndThreeBeyond)
{
    // -128 cannot use one byte, since that byte would be 0x80, the mark of the long form. It is
    // written as 65536 - 128 = 0xFF80 after the mark. 128 also takes three bytes, because 0x80 and
    // above in one byte read back as negative in the Signed form.
    const struct {
        int value;
        Bytes bytes;
    } cases[] = {{0, {0x00}},
                 {127, {0x7F}},
                 {-127, {0x81}},
                 {128, {0x80, 0x00, 0x80}},
                 {-128, {0x80, 0xFF, 0x80}},
                 {32768, {0x80, 0x80, 0x00}},
                 {-32767, {0x80, 0x80, 0x01}}};
    for (const auto& c : cases) {
        Bytes out;
        EncodeCompactInt(out, c.value);
        EXPECT_EQ(out, c.bytes) << c.value;
    }
}

TEST(LineBlock, HandWorkedBlockAndRoundTrip)
{
    // The frame holds the origin's northing and easting and the units in one step. The first point
    // is stored as (1100 - 1000) / 10 = 10 and (2050 - 2000) / 10 = 5. Later points of a segment
    // are stored as steps from the point before.
    const CellFrame frame{1000, 2000, 10};
    // Two polylines; the lone segment start between them is a one-point segment, not written.
    const std::vector<CellPoint> points{{1100, 2050, true}, {1120, 2010, false}, {2920, 2010, false},
                                        {5000, 5000, true}, {1000, 2000, true},  {990, 1990, false}};
    Bytes block;
    ASSERT_EQ(EncodeLinePoints(points, frame, block), EncodeStatus::Ok);
    // The jump from 1120 to 2920 is 180 steps, too many for one signed byte, so it takes the
    // three-byte form. The last zero stands where the next segment's count would be.
    const Bytes expected{3,    10,   5,    2,    0xFC,  // count 3, offsets (10, 5), delta (+2, -4)
                         0x80, 0x00, 0xB4, 0,           // delta (+180, 0)
                         2,    0,    0,    0xFF, 0xFF,  // count 2 at the origin, delta (-1, -1)
                         0};
    EXPECT_EQ(block, expected);

    std::vector<CellPoint> back;
    ASSERT_TRUE(DecodeLinePoints(block, frame, back));
    // The coordinates written all lie a whole number of steps from the origin, so they come back
    // exactly. Only the lone point (5000, 5000) is gone.
    const std::vector<std::pair<long long, long long>> positions{
        {1100, 2050}, {1120, 2010}, {2920, 2010}, {1000, 2000}, {990, 1990}};
    ASSERT_EQ(back.size(), positions.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].north, positions[i].first) << i;
        EXPECT_EQ(back[i].east, positions[i].second) << i;
        // The first polyline has three points, so the second one starts at index 3.
        EXPECT_EQ(back[i].newSegment, i == 0 || i == 3) << i;
    }
}

TEST(LineBlock, EmptyAndRefusedBlocks)
{
    const CellFrame frame{0, 0, 1};
    // The block starts with bytes in it, so the checks for an empty one show that the encoder
    // clears what it was given.
    Bytes block{1, 2, 3};
    // One point, or only one-point segments: an empty cell.
    EXPECT_EQ(EncodeLinePoints(std::vector<CellPoint>{{5, 5, true}}, frame, block), EncodeStatus::Ok);
    EXPECT_TRUE(block.empty());
    EXPECT_EQ(EncodeLinePoints(std::vector<CellPoint>{{5, 5, true}, {6, 6, true}}, frame, block), EncodeStatus::Ok);
    EXPECT_TRUE(block.empty());
    // A delta of 32768 steps fits, -32768 does not; an offset beyond 32768 does not.
    EXPECT_EQ(EncodeLinePoints(std::vector<CellPoint>{{0, 0, true}, {32768, 0, false}}, frame, block),
              EncodeStatus::Ok);
    EXPECT_EQ(EncodeLinePoints(std::vector<CellPoint>{{32768, 0, true}, {0, 0, false}}, frame, block),
              EncodeStatus::OutOfRange);
    // The encode that succeeded just before left bytes here; a refused one must not leave them, or
    // part of its own, behind.
    EXPECT_TRUE(block.empty());
    // Both points are equal, so the delta is zero and only the offset of 32769 can cause the
    // refusal.
    EXPECT_EQ(EncodeLinePoints(std::vector<CellPoint>{{32769, 0, true}, {32769, 0, false}}, frame, block),
              EncodeStatus::OutOfRange);
}

TEST(AreaBlock, RingReadsBackClosed)
{
    const CellFrame frame{100, 200, 5};
    // In steps of 5 from the origin, A is (2, 2), B is (+8, 0) and C is (0, +10). The encoder adds
    // the way back to A itself: (-8, -10), stored as 0xF8 and 0xF6.
    const std::vector<CellPoint> abc{{110, 210, true}, {150, 210, false}, {150, 260, false}};
    Bytes block;
    ASSERT_EQ(EncodeAreaPoints(abc, frame, block), EncodeStatus::Ok);
    // Ring count 1, four points (A, B, C and back to A), a trailing zero.
    EXPECT_EQ(block, (Bytes{1, 4, 2, 2, 8, 0, 0, 10, 0xF8, 0xF6, 0}));
    std::vector<CellPoint> back;
    ASSERT_TRUE(DecodeAreaPoints(block, frame, back));
    ASSERT_EQ(back.size(), 4u);
    // Index 3 wraps to 0, so the fourth point is compared with A.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(back[i].north, abc[i % 3].north);
        EXPECT_EQ(back[i].east, abc[i % 3].east);
    }
    EXPECT_TRUE(back[0].newSegment);
    EXPECT_FALSE(back[3].newSegment);
}

TEST(NameBlock, BlankLabelsCodesAndCarriageReturns)
{
    const CellFrame frame{0, 0, 10};
    const std::vector<NameRecord> names{{100, 50, 7, "Lake"}, {0, 0, -3, "  "}};
    Bytes block;
    ASSERT_EQ(EncodeNameRecords(names, frame, block), EncodeStatus::Ok);
    // After the marker, each record is label length, northing and easting in steps, code, then the
    // text. A label of blanks only is written as three question marks, so its length is 3 and not
    // 2. The code -3 is the byte 0xFD.
    EXPECT_EQ(block, (Bytes{'A', 4, 10, 5, 7, 'L', 'a', 'k', 'e', 3, 0, 0, 0xFD, '?', '?', '?', 0}));
    std::vector<NameRecord> back;
    ASSERT_TRUE(DecodeNameRecords(block, frame, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].label, "Lake");
    EXPECT_EQ(back[0].code, 7);
    EXPECT_EQ(back[0].north, 100);
    EXPECT_EQ(back[1].label, "???");
    EXPECT_EQ(back[1].code, -3);

    // Without the "A" marker there is no code byte; a carriage return reads as a blank.
    back.clear();
    ASSERT_TRUE(DecodeNameRecords(Bytes{'B', 3, 1, 2, 'a', '\r', 'b', 0}, frame, back));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].label, "a b");
    EXPECT_EQ(back[0].code, 0);
    EXPECT_EQ(back[0].east, 20);

    // 256 characters are one more than an unsigned byte can count.
    EXPECT_EQ(EncodeNameRecords(std::vector<NameRecord>{{0, 0, 0, std::string(256, 'x')}}, frame, block),
              EncodeStatus::LabelTooLong);
    EXPECT_TRUE(block.empty());
}

TEST(CompanionBlock, LittleEndianRoundTrip)
{
    // There is no frame here: the coordinates are stored whole in four bytes each, so 70000 fits,
    // which two bytes could not hold.
    const std::vector<CellPoint> points{{-5, 70000, true}, {1, 2, false}, {3, 4, true}};
    Bytes line, area;
    ASSERT_EQ(EncodeLineFullPoints(points, line), EncodeStatus::Ok);
    ASSERT_EQ(line.size(), 4u + 16 + 4 + 8 + 1);  // both segments, the one-point one too
    // The first four bytes are the count 2, lowest byte first, and the next four are -5.
    EXPECT_EQ((Bytes(line.begin(), line.begin() + 8)), (Bytes{2, 0, 0, 0, 0xFB, 0xFF, 0xFF, 0xFF}));
    ASSERT_EQ(EncodeAreaFullPoints(points, area), EncodeStatus::Ok);
    EXPECT_EQ(area.size(), line.size() + 8);
    for (const Bytes* block : {&line, &area}) {
        std::vector<CellPoint> back;
        ASSERT_TRUE(block == &line ? DecodeLineFullPoints(*block, back) : DecodeAreaFullPoints(*block, back));
        // The area form also returns just the three points, with no closing copy of the first as
        // in the area block.
        ASSERT_EQ(back.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(back[i].north, points[i].north);
            EXPECT_EQ(back[i].east, points[i].east);
            EXPECT_EQ(back[i].newSegment, points[i].newSegment);
        }
    }
}

// Counts and lengths come from the data, so a decoder must hold them against the bytes that are
// left before it relies on them.
TEST(BlockDecoders, StopAtTheEndOfDamagedBlocks)
{
    const CellFrame frame{0, 0, 1};
    std::vector<CellPoint> points;
    std::vector<NameRecord> names;
    EXPECT_FALSE(DecodeLinePoints(Bytes{200, 1, 1, 0}, frame, points));              // 200 points promised
    // 0x80 promises two more bytes and only one follows.
    EXPECT_FALSE(DecodeAreaPoints(Bytes{1, 0x80, 0x7F}, frame, points));             // cut inside a count
    EXPECT_FALSE(DecodeNameRecords(Bytes{'A', 50, 1, 1, 0, 'x', 0}, frame, names));  // label past the end
    // The count is 0x7FFFFFFF. At eight bytes a point, its size in bytes would not fit in 32 bits
    // either.
    EXPECT_FALSE(DecodeLineFullPoints(Bytes{0xFF, 0xFF, 0xFF, 0x7F, 0}, points));    // huge count
    // Three bytes are too few even for the four-byte count.
    EXPECT_FALSE(DecodeAreaFullPoints(Bytes{1, 0, 0}, points));
}

}  // namespace
}  // namespace mapmaking
