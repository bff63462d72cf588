// Datum and ellipsoid tables: lookups with their fall-backs, and the "datums.dat" reader.
#include "geodesy/datums.h"
#include "platform/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <string>

namespace geodesy {
namespace {

// Row numbers are part of the contract: other code and tests name datums by index, so a row
// inserted or moved shows up here first.
TEST(DatumTables, RowsHoldTheirDefiningValues) {
    EXPECT_STREQ(DatumTable[118].Name, "WGS 84");
    EXPECT_STREQ(DatumTable[88].Name, "Ord Srvy Grt Britn");
    EXPECT_EQ(DatumTable[88].EllipsoidIndex, 0);
    EXPECT_EQ(DatumTable[88].DX, 375);
    EXPECT_EQ(DatumTable[88].DY, -111);
    EXPECT_EQ(DatumTable[88].DZ, 431);
    EXPECT_STREQ(DatumTable[120].Name, "Zanderij");
    // Rows 121 to 130 lie beyond DatumCount (120) yet already carry codes 300 to 309, so a line of
    // the datum file needs no code of its own.
    EXPECT_STREQ(DatumTable[121].MapInfoCode, "300");
    EXPECT_STREQ(DatumTable[130].MapInfoCode, "309");
    EXPECT_EQ(DatumCount, 120);
    EXPECT_STREQ(EllipsoidTable[28].Code, "  ");
    double a, e2;
    GetDatumEllipsoidAE(118, a, e2);
    EXPECT_DOUBLE_EQ(a, 6378137.0);
    EXPECT_NEAR(e2, 0.00669437999014, 1e-14);  // WGS 84 by definition
}

// FindDatumIndex ignores case, while IsKnownDatum compares exactly. An unknown name also yields
// 118, so that index alone cannot tell a real WGS 84 from a failed lookup.
TEST(DatumTables, NameLookups) {
    EXPECT_EQ(FindDatumIndex("wgs 84"), 118);
    EXPECT_EQ(FindDatumIndex("Auto Shift ....."), 0);
    EXPECT_EQ(FindDatumIndex("  Auto Shift ....."), 118);  // no trimming: the fall-back
    EXPECT_EQ(FindDatumIndex("Nowhere 1900"), 118);
    EXPECT_EQ(FindDatumIndex("NTF France"), 82);
    EXPECT_TRUE(IsKnownDatum("WGS 84"));
    EXPECT_FALSE(IsKnownDatum("wgs 84"));
}

TEST(DatumTables, CodeLookups) {
    struct Case {
        const char* code;
        int datum;
    };
    // Blanks around a code are ignored and an unknown code falls back to 41, the row of "104".
    // Code "300" falls back too, although row 121 holds it, because that row is not yet counted in
    // DatumCount.
    for (const Case& c : {Case{"104", 41}, Case{" 104 ", 41}, Case{"62", 71}, Case{"9999", 41},
                          Case{"300", 41}})
        EXPECT_EQ(FindDatumByNumberCode(c.code), c.datum) << c.code;
    EXPECT_EQ(DatumNameFromShortCode("ED50"), "European 1950");
    EXPECT_EQ(DatumNameFromShortCode("NAD27 "), "NAD27 Alaska");
    EXPECT_EQ(DatumNameFromShortCode("XYZ"), "WGS 84");
    EXPECT_EQ(FindEllipsoidByCode("28"), 20);
    EXPECT_EQ(FindEllipsoidByCode("4"), 14);
    // Row 28 has this very code of two spaces, but a blank code gives row 20, the WGS 84
    // ellipsoid.
    EXPECT_EQ(FindEllipsoidByCode("  "), 20);
}

TEST(DatumTables, UserDatumEllipsoidOnlyFromTheOfferedRows) {
    SetUserDatumEllipsoid("Clarke 1880 IGN");  // row 24: not offered
    EXPECT_EQ(DatumTable[0].EllipsoidIndex, 20);
    SetUserDatumEllipsoid("Bessel 1841");
    EXPECT_EQ(DatumTable[0].EllipsoidIndex, 3);
    // This also leaves row 0 on ellipsoid 20 for later tests; no guard restores the table here.
    SetUserDatumEllipsoid("WGS 84");
    EXPECT_EQ(DatumTable[0].EllipsoidIndex, 20);
}

TEST(DatumTables, DatumFileFillsTheTenSlots) {
    // The tables are program-wide: put them back for the other tests.
    struct Restore {
        TDatumRec rows[MaxDatumIndex + 1];
        int count = DatumCount;
        Restore() { std::copy(DatumTable, DatumTable + MaxDatumIndex + 1, rows); }
        // Runs even when an ASSERT leaves the test early, so the loaded rows and raised count
        // cannot leak out.
        ~Restore() {
            std::copy(rows, rows + MaxDatumIndex + 1, DatumTable);
            DatumCount = count;
        }
    } restore;
    const std::string path = testing::TempDir() + "datums_test.dat";
    {
        // Binary mode keeps the mixture of CR LF and bare LF line ends exactly as written.
        std::ofstream out(path, std::ios::binary);
        out << "Half Metres,,1.5,2.5,-0.5\r\n"
            << "\r\n"
            << " ,14,1,2,3\n"                // blank name: skipped
            << "Bad Ellipsoid,30,1,2,3\n"    // outside the table: rejected
            << "Negative Ellipsoid,-1,1,2,3\n"
            << "Far Shift,20,1,1e300,3\n"   // no int holds it: rejected
            << "Just Fits,20,2147483647.4,-2147483648,0\n"
            << "My ED50,14,-87.4,-98,-121\n";
        // Three file rows were accepted before these, taking 121 to 123. Extra 1 to Extra 7 fill
        // 124 to 130, and the last three find no slot.
        for (int i = 1; i <= 10; ++i) out << "Extra " << i << ",3,1,1,1\n";
    }
    // Must exist before the load, since the warning is read back from it.
    platform::ScriptedDialogs dialogs;
    EXPECT_EQ(LoadDatumFileFrom(path), 130);
    ASSERT_EQ(dialogs.Texts().size(), 1u);  // one warning naming every line not loaded
    // Refused lines appear in file order without their line ends. The blank-named line and the
    // three Extras that found no slot are not listed.
    EXPECT_EQ(dialogs.Texts()[0], std::string(kDatumLinesRefusedText) +
                                      "\nBad Ellipsoid,30,1,2,3\nNegative Ellipsoid,-1,1,2,3"
                                      "\nFar Shift,20,1,1e300,3");
    EXPECT_STREQ(DatumTable[121].Name, "Half Metres");
    // The empty ellipsoid field became row 20.
    EXPECT_EQ(DatumTable[121].EllipsoidIndex, 20);
    EXPECT_EQ(DatumTable[121].DX, 2);  // halves to even
    EXPECT_EQ(DatumTable[121].DY, 2);
    EXPECT_EQ(DatumTable[121].DZ, 0);
    EXPECT_EQ(DatumTable[122].DX, INT_MAX);
    EXPECT_EQ(DatumTable[122].DY, INT_MIN);
    EXPECT_STREQ(DatumTable[123].Name, "My ED50");
    EXPECT_EQ(DatumTable[123].EllipsoidIndex, 14);
    EXPECT_EQ(DatumTable[123].DX, -87);
    EXPECT_STREQ(DatumTable[130].Name, "Extra 7");
    EXPECT_STREQ(DatumTable[121].MapInfoCode, "300");
    // The same code gave 41 while the slot was empty.
    EXPECT_EQ(FindDatumByNumberCode("300"), 121);
    EXPECT_EQ(FindDatumIndex("extra 7"), 130);
    // A missing file does not drop the count back to 120.
    EXPECT_EQ(LoadDatumFileFrom(path + ".missing"), 130);
    std::remove(path.c_str());
}

TEST(DatumTables, DatumFileNamesAreTrimmedAndCutToFortyCharacters) {
    struct Restore {
        TDatumRec rows[MaxDatumIndex + 1];
        int count = DatumCount;
        Restore() { std::copy(DatumTable, DatumTable + MaxDatumIndex + 1, rows); }
        ~Restore() {
            std::copy(rows, rows + MaxDatumIndex + 1, DatumTable);
            DatumCount = count;
        }
    } restore;
    const std::string forty = "Datum Name Of Exactly Forty Characters..";
    ASSERT_EQ(forty.size(), 40u);
    const std::string path = testing::TempDir() + "datums_long_names.dat";
    {
        std::ofstream out(path, std::ios::binary);
        // The outer blanks must go before the cut: cutting first would spend two of the forty
        // characters on the leading spaces.
        out << "  " << forty << "AND MORE  ,14,1,2,3\n"
            << "  Short One  ,3,4,5,6\n";
    }
    EXPECT_EQ(LoadDatumFileFrom(path), 122);
    EXPECT_EQ(std::string(DatumTable[121].Name), forty);
    EXPECT_EQ(std::string(DatumTable[122].Name), "Short One");
    EXPECT_EQ(FindDatumIndex(forty), 121);
    // The lookup does not shorten its argument, so the full name from the file no longer finds the
    // row and falls back.
    EXPECT_EQ(FindDatumIndex(forty + "AND MORE"), Wgs84DatumIndex);
    EXPECT_EQ(DatumTable[122].EllipsoidIndex, 3);
    EXPECT_EQ(DatumTable[122].DZ, 6);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace geodesy
