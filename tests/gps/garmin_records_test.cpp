// Garmin records against byte layouts built from the record tables (the simulator's
// own builders) and the worked values of the unit conversions.
#include "gps/garmin_records.h"

#include "gps/garmin_symbols.h"
#include "platform/scripted_dialogs.h"
#include "tests/sim/garmin_receiver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

// Checks the Garmin record encoders and decoders in both directions against byte strings from the
// simulator's builders, so neither side is judged only by its own inverse. Conversions of units,
// text fields and symbols come first, as the record tests build on them. Settings supplies the
// name length, symbol set and current time the waypoint functions need. Records that are too short
// or of an unknown type must return false. The symbol names test changes the shared symbol table,
// and its new name stays for tests that run later in the same process.
float FloatAt(const std::string& d, std::size_t at)
{
    float f;
    // Copies the bytes because the offset need not be aligned for a float. The caller must ensure
    // four bytes are there, and the host must be little-endian like the record.
    std::memcpy(&f, d.data() + at, 4);
    return f;
}

gps::GarminRecordSettings Settings(const std::string& symbolSet = "garmin")
{
    gps::GarminRecordSettings s;
    s.NameLength = 10;
    s.SymbolSet = symbolSet;
    // A fixed time, noon of day 37000, so the date given to decoded waypoints can be compared
    // exactly.
    s.Now = 37000.5;
    return s;
}

TEST(GarminUnits, SemicirclesTimesAndAltitudes)
{
    // 180 degrees are 2^31 semicircles, so 90 degrees are 2^30.
    EXPECT_EQ(gps::DegreesToSemicircles(90), 1 << 30);
    EXPECT_EQ(gps::DegreesToSemicircles(-90), -(1 << 30));
    EXPECT_NEAR(gps::SemicirclesToDegrees(1), 8.38e-8, 1e-10);
    // Zero and all bits set both mean that no time was recorded, and both become date 0.
    EXPECT_EQ(gps::GarminTimeToDateTime(0), 0);
    EXPECT_EQ(gps::GarminTimeToDateTime(0xFFFFFFFFu), 0);
    // Day 32873 is 31 December 1989, where Garmin time starts; 86400 seconds add one day.
    EXPECT_DOUBLE_EQ(gps::GarminTimeToDateTime(86400), 32874.0);  // 1990-01-01 00:00
    EXPECT_EQ(gps::DateTimeToGarminTime(32874.0), 86400u);
    EXPECT_EQ(gps::DateTimeToGarminTime(0), 0u);
    EXPECT_EQ(gps::DateTimeToGarminTime(10000.0), 0u);  // before 1990: no 32-bit time
    // -777 is the program's mark for no altitude. It replaces the protocol's 1.0e25, values close
    // to it, and heights too large to be real.
    EXPECT_EQ(gps::GarminAltitudeToFeet(1.0e25f), -777.0f);
    EXPECT_EQ(gps::GarminAltitudeToFeet(9.9e24f), -777.0f);
    EXPECT_EQ(gps::GarminAltitudeToFeet(100001.0f), -777.0f);
    EXPECT_NEAR(gps::GarminAltitudeToFeet(100.0f), 328.08399, 1e-3);
    EXPECT_EQ(gps::GarminShortAltitudeToFeet(10000), -777.0f);  // 32808 ft
}

TEST(GarminFields, IdentsCommentsAndStrings)
{
    // Both the accented letter and the space turn into dashes, one for each byte. The last
    // argument decides whether characters such as plus and space may stay.
    EXPECT_EQ(gps::GarminWaypointIdent("caf\xE9 1", 3, false), "CAF--1");
    // A name of blanks falls back to WPT and the waypoint's number.
    EXPECT_EQ(gps::GarminWaypointIdent("  ", 12, false), "WPT12");
    EXPECT_EQ(gps::GarminWaypointIdent("a+b c", 1, true), "A+B C");
    // 12 March 2001 14:05 = day 36962 + 14:05.
    EXPECT_EQ(gps::PutGarminComment("", 36962.0 + (14 * 60 + 5) / 1440.0),
              std::string("12-MAR-01 14:05") + '\0' + std::string(24, ' '));
    // Text that fills all 40 bytes is cut there and has no closing zero, so a reader must stop at
    // the field's width.
    EXPECT_EQ(gps::PutGarminComment(std::string(45, 'a'), 0), std::string(40, 'A'));
    // Seven letters, a zero and twelve spaces fill the 20-byte field; the shorter name below gets
    // sixteen spaces.
    EXPECT_EQ(gps::GarminRouteIdent("", 3, false), std::string("ROUTE 3") + '\0' + std::string(12, ' '));
    EXPECT_EQ(gps::GarminRouteIdent("a*b", 3, false), std::string("A-B") + '\0' + std::string(16, ' '));
    // The length is given explicitly because the text contains zero bytes: three letters and a
    // zero, then five characters and a zero.
    const std::string area = std::string("ONE\0 two \0", 10);
    EXPECT_EQ(gps::GarminNthString(area, 2, 40), "two");
    // Asking for a string beyond the last one gives an empty result.
    EXPECT_EQ(gps::GarminNthString(area, 4, 40), "");
    EXPECT_EQ(gps::GarminNthString("LONGNAME", 1, 4), "LONG");
}

// One record and the values it must decode to. A display of -1 and an altitude of -777 stand for
// values the record type does not carry.
struct DecodeCase {
    const char* type;
    std::string data;
    const char* name;
    const char* comment;
    int symbol, display;
    float altitudeFt;
};

TEST(GarminWaypointRecords, DecodeLayoutsOfTheTables)
{
    const DecodeCase cases[] = {
        {"D100", sim::D100("CAMP", 45.5, -122.25, "NEAR RIVER"), "CAMP", "NEAR RIVER", 70, -1, -777.0f},
        {"D103", sim::D103("HUT", -33.8, 151.2, "", 6, 2), "HUT", "", 2, 2, -777.0f},
        {"D108", sim::D108("Geocache", 1.5, 2.5, "box", 8255, 1, 100.0f), "Geocache", "box", 117, 1, 328.084f},
        {"D108", sim::D108("X", 0, 1, "", 9999, 0, 1.0e25f), "X", "", 70, 0, -777.0f},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.type);
        gps::GarminWaypointValues v;
        ASSERT_TRUE(gps::GarminDecodeWaypoint(c.type, c.data, Settings(), v));
        EXPECT_EQ(v.Name, c.name);
        EXPECT_EQ(v.Comment, c.comment);
        EXPECT_EQ(v.Symbol, c.symbol);
        EXPECT_EQ(v.Display, c.display);
        EXPECT_NEAR(v.Altitude, c.altitudeFt, 0.01);
        // The date is the time from the settings, for every layout in the table.
        EXPECT_EQ(v.Date, 37000.5);
    }
    gps::GarminWaypointValues v;
    // Positions are rounded to five decimals: 45.123456 becomes 45.12346.
    ASSERT_TRUE(gps::GarminDecodeWaypoint("D100", sim::D100("A", 45.123456, -122.987654, ""), Settings(), v));
    EXPECT_DOUBLE_EQ(v.Lat, 45.12346);
    EXPECT_DOUBLE_EQ(v.Lon, -122.98765);
    // A record shorter than its layout fails without reading past it.
    EXPECT_FALSE(gps::GarminDecodeWaypoint("D103", sim::D103("A", 1, 1, "", 1, 1).substr(0, 59), Settings(), v));
    // The fixed part of D108 is 48 bytes, so 47 are one too few.
    EXPECT_FALSE(gps::GarminDecodeWaypoint("D108", std::string(47, '\0'), Settings(), v));
    platform::ScriptedDialogs dialogs;
    platform::InstallDialogs(&dialogs);
    EXPECT_FALSE(gps::GarminDecodeWaypoint("D999", std::string(200, '\0'), Settings(), v));
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"GPS is not supported for Waypoint download"});
    // Taken out before the local dialogs object goes out of scope, so no pointer to it remains.
    platform::InstallDialogs(nullptr);
}

TEST(GarminWaypointRecords, EncodeMatchesTheTableLayouts)
{
    gps::GarminWaypointValues w;
    w.Name = "camp";
    w.Comment = "near river";
    w.Lat = 45.5;
    w.Lon = -122.25;
    w.Symbol = 2;  // Bank: number 2, code 6
    w.Display = 2;
    w.Altitude = 1234.6f;
    w.Date = 36962.0;
    std::string d;
    ASSERT_TRUE(gps::GarminEncodeWaypoint("D103", w, Settings(), d));
    EXPECT_EQ(d, sim::D103("CAMP", 45.5, -122.25, std::string("NEAR RIVER") + '\0', 6, 2));
    ASSERT_TRUE(gps::GarminEncodeWaypoint("D108", w, Settings(), d));
    // D108 keeps the comment's case, while D103 above turns it into capitals. The altitude is sent
    // in whole metres: 1234.6 ft is 376.3 m, sent as 376.
    EXPECT_EQ(d, sim::D108("CAMP", 45.5, -122.25, "near river", 6, 2, 376.0f));
    ASSERT_TRUE(gps::GarminEncodeWaypoint("D109", w, Settings(), d));
    EXPECT_EQ(d[0], 1);
    // Display and colour share this byte: display 2 in the bits from 32 up gives 64, and the
    // default colour 31 makes 95.
    EXPECT_EQ(static_cast<unsigned char>(d[2]), 95);
    EXPECT_NEAR(FloatAt(d, 32), 376.30608, 1e-3);  // 1234.6 x 0.3048, not rounded
    ASSERT_TRUE(gps::GarminEncodeWaypoint("D104", w, Settings(), d));
    EXPECT_EQ(d.size(), 65u);
    // D104 numbers its display modes differently: the program's 2 is stored as 5, and decoding
    // must turn it back into 2.
    EXPECT_EQ(d[64], 5);
    gps::GarminWaypointValues back;
    ASSERT_TRUE(gps::GarminDecodeWaypoint("D104", d, Settings(), back));
    EXPECT_EQ(back.Display, 2);

    w.Comment = "-g-Camp";
    ASSERT_TRUE(gps::GarminEncodeWaypoint("D107", w, Settings(), d));
    // The prefix -g- in a comment selects the colour: it goes into byte 64 as 2 and is removed
    // from the comment text.
    EXPECT_EQ(d[64], 2);
    EXPECT_EQ(d.substr(18, 5), std::string("CAMP") + '\0');
    w.Altitude = -777;
    ASSERT_TRUE(gps::GarminEncodeWaypoint("D151", w, Settings(), d));
    EXPECT_EQ(d.size(), 124u);
    // A missing altitude is written as zero; converting -777 like a real height would store about
    // -237 m.
    EXPECT_EQ(d.substr(118, 2), std::string(2, '\0'));
    EXPECT_EQ(d[123], 2);
}

TEST(GarminSymbols, ConversionsBySymbolSet)
{
    EXPECT_EQ(gps::GarminSymbolTable().size(), 119u);
    EXPECT_EQ(gps::GarminCodeToSymbol(8255, "garmin"), 117);
    EXPECT_EQ(gps::SymbolToGarminCode(117, "garmin"), 8255);
    // An unknown code falls back to symbol 70, which is sent as 18, so the original code is not
    // restored on upload.
    EXPECT_EQ(gps::GarminCodeToSymbol(9999, "garmin"), 70);
    EXPECT_EQ(gps::SymbolToGarminCode(70, "garmin"), 18);
    EXPECT_EQ(gps::GarminCodeToSymbol(0, "garmin3"), 22);
    EXPECT_EQ(gps::SymbolToGarminCode(22, "garmin3"), 0);
    // This set has its own numbering and its own fallback, 46, the last index of its 47 entries.
    EXPECT_EQ(gps::GarminCodeToSymbol(9999, "garmin3"), 46);
    // A set other than the Garmin ones passes numbers through unchanged, even negative ones.
    EXPECT_EQ(gps::GarminCodeToSymbol(9999, "lowrance"), 9999);
    EXPECT_EQ(gps::SymbolToGarminCode(-1, "lowrance"), -1);
    EXPECT_EQ(gps::Garmin3SymbolTable().size(), 47u);
    EXPECT_EQ(gps::GarminModelSymbolCodes("Garmin III+")->size(), 74u);
    EXPECT_EQ(gps::GarminModelSymbolCodes("Garmin eMap")->size(), 75u);
    EXPECT_EQ(gps::OfferedGarminModelSymbolCodes("Garmin eMap")->size(), 77u);
    // For this model the offered list is the very same one, while the eMap above is offered two
    // codes more than it has.
    EXPECT_EQ(gps::OfferedGarminModelSymbolCodes("Garmin eTrex"), gps::GarminModelSymbolCodes("Garmin eTrex"));
    EXPECT_EQ(gps::GarminModelSymbolCodes("Garmin eTrex")->size(), 29u);
    EXPECT_EQ(gps::GarminModelSymbolCodes("Garmin Street Pilot")->size(), 50u);
}

TEST(GarminSymbols, NamesFileRenamesKnownCodes)
{
    const std::string path = ::testing::TempDir() + "GarminSymbolNames.dat";
    {
        // The inner block closes the stream, so the text is on disk before the file is loaded.
        std::ofstream out(path);
        // 4294975551 is 2^32 + 8255: a code beyond the int range names no symbol.
        out << "; comment\n\n  8255,x,Cache  \n9999,x,Nothing\n18,x\n4294975551,x,Wrapped\n";
    }
    gps::LoadGarminSymbolNames(path);
    const auto& table = gps::GarminSymbolTable();
    // The wrapped code comes last in the file: cut to 32 bits it would be 8255 again and replace
    // Cache, which this check would show.
    EXPECT_EQ(table[static_cast<std::size_t>(gps::GarminSymbolTableIndex(8255))].Name, "Cache");
    // A line without a name field leaves the symbol's name as it was.
    EXPECT_EQ(table[static_cast<std::size_t>(gps::GarminSymbolTableIndex(18))].Name, "AAA");
    std::remove(path.c_str());
}

TEST(GarminRouteAndTrackRecords, BothDirections)
{
    std::string d;
    ASSERT_TRUE(gps::GarminEncodeRouteHeader("D201", 3, "", false, d));
    EXPECT_EQ(d, std::string(1, '\3') + "ROUTE 3" + '\0' + std::string(12, ' '));
    ASSERT_TRUE(gps::GarminEncodeRouteHeader("D202", 3, "Hike", false, d));
    EXPECT_EQ(d, sim::D202("Hike"));
    int number = 0;
    std::string name;
    ASSERT_TRUE(gps::GarminDecodeRouteHeader("D201", sim::D201(7, "LAKE"), number, name));
    EXPECT_EQ(number, 7);
    EXPECT_EQ(name, "LAKE");
    ASSERT_TRUE(gps::GarminDecodeRouteHeader("D202", sim::D202("Hike"), number, name));
    // D202 holds only a name, so the number comes back as -1.
    EXPECT_EQ(number, -1);
    EXPECT_EQ(gps::GarminRouteLinkD210(), sim::D210());

    gps::GarminTrackPointValues p{45.5, -122.25, 32874.0, 328.08399f, 1};
    ASSERT_TRUE(gps::GarminEncodeTrackPoint("D301", p, d));
    // Position and time, four bytes for each value, must match exactly. The altitude is compared
    // separately, because the conversion from feet need not give exactly 100.
    EXPECT_EQ(d.substr(0, 12), sim::D301(45.5, -122.25, 86400, 100.0f, true).substr(0, 12));
    EXPECT_NEAR(FloatAt(d, 12), 100.0f, 1e-3);
    EXPECT_EQ(d[20], 1);
    ASSERT_TRUE(gps::GarminEncodeTrackPoint("D300", p, d));
    // D300 is sent with time 0, although the point has a date.
    EXPECT_EQ(d, sim::D300(45.5, -122.25, 0, true));
    gps::GarminTrackPointValues q;
    ASSERT_TRUE(gps::GarminDecodeTrackPoint("D301", sim::D301(1.5, 2.5, 86400, 1.0e25f, false), q));
    EXPECT_EQ(q.Altitude, -777.0f);
    EXPECT_EQ(q.Date, 32874.0);
    // A D300 record ends before the fields that D301 adds, so reading it as D301 fails.
    EXPECT_FALSE(gps::GarminDecodeTrackPoint("D301", sim::D300(1, 1, 0, false), q));
    EXPECT_EQ(gps::GarminEncodeTrackHeader("ACTIVE LOG"), sim::D310("ACTIVE LOG"));
    ASSERT_TRUE(gps::GarminDecodeTrackHeader(sim::D310("TRACK 2"), name));
    EXPECT_EQ(name, "TRACK 2");
    // Records shorter than their layout: the name without its end, a comment cut short.
    EXPECT_FALSE(gps::GarminDecodeTrackHeader(sim::D310("TRACK 2").substr(0, 6), name));
    // Two bytes cover only what precedes the name, so there is no name to read.
    EXPECT_FALSE(gps::GarminDecodeTrackHeader(std::string(2, '\1'), name));
    EXPECT_FALSE(gps::GarminDecodeRouteHeader("D201", sim::D201(7, "LAKE").substr(0, 12), number, name));
    EXPECT_FALSE(gps::GarminDecodeRouteHeader("D202", "Hike", number, name));
}

}  // namespace
