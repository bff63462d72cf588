// The built-in ellipsoid and datum tables, their lookups and the reader of "datums.dat",
// which adds up to ten datums at indexes 121 to 130.
#include "geodesy/datums.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "platform/dialogs.h"
#include "platform/state_reset.h"

namespace geodesy {

// Rows are addressed by position: EllipsoidIndex in a datum row and the second field of a
// "datums.dat" line are both indexes into this table, so inserting or reordering rows changes the
// figure of the earth behind existing datums. The axis is in metres, and the last number is the
// inverse flattening, which callers divide into 1, so it must not be zero. Codes need not be
// unique: "4" stands on rows 14 and 29, and a lookup takes the first match it reaches.
const TEllipsoidRec EllipsoidTable[EllipsoidCount] = {
    {"9", "AA", "Airy 1830", 6377563.396, 299.3249646},  // 0
    {"13", "AM", "Modified Airy", 6377340.189, 299.3249646},  // 1
    {"2", "AN", "Australian National", 6378160.0, 298.25},  // 2
    {"10", "BR", "Bessel 1841", 6377397.155, 299.1528128},  // 3
    {"7", "CC", "Clarke 1866", 6378206.4, 294.9786982},  // 4
    {"6", "CD", "Clarke 1880", 6378249.145, 293.465},  // 5
    {"11", "EA", "Everest (India 1830)", 6377276.345, 300.8017},  // 6
    {"17", "EE", "Everest (1948)", 6377304.063, 300.8017},  // 7
    {"19", "FA", "Modified Fischer 1960", 6378155.0, 298.3},  // 8
    {"50", "EF", "Everest (Pakistan)", 6377309.613, 300.8017},  // 9
    {"41", "ID", "Indonesian 1974", 6378160.0, 298.247},  // 10
    {"0", "RF", "GRS 80", 6378137.0, 298.257222101},  // 11
    {"22", "HE", "Helmert 1906", 6378200.0, 298.3},  // 12
    {"23", "HO", "Hough 1960", 6378270.0, 297.0},  // 13
    {"4", "IN", "International 1924", 6378388.0, 297.0},  // 14
    {"3", "KA", "Krassovsky 1940", 6378245.0, 298.3},  // 15
    {"24", "SA", "South American 1969", 6378160.0, 298.25},  // 16
    {"48", "ED", "Everest (Malaysia 1969)", 6377295.664, 300.8017},  // 17
    {"39", "EB", "Everest (Sabah Sarawak)", 6377298.556, 300.8017},  // 18
    {"1", "WD", "WGS 72", 6378135.0, 298.26},  // 19
    {"28", "WE", "WGS 84", 6378137.0, 298.257223563},  // 20
    {"14", "BN", "Bessel 1841 (Namibia)", 6377483.865, 299.1528128},  // 21
    {"40", "EC", "Everest (India 1956)", 6377301.243, 300.8017},  // 22
    {"38", "CD", "Clarke 1880 Palestine", 6378300.789, 293.466},  // 23
    {"30", "CD", "Clarke 1880 IGN", 6378249.2, 293.466021},  // 24
    {"5", "WE", "Hayford 1909", 6378388.0, 296.959263},  // 25
    {"36", "CC", "Clarke 1858", 6378350.87, 294.26},  // 26
    {"35", "BR", "Bessel 1841 (Norway)", 6377492.0176, 299.1528},  // 27
    {"", "  ", "Plessis 1817 (France)", 6376523.0, 308.6409971},  // 28
    {"4", "IN", "Hayford 1924", 6378388.0, 297.0},  // 29
};

// The index of a row is the datum number used by conversions and lookups. The last three numbers
// are metres added to earth-centred coordinates on the way to WGS 84 and subtracted on the way
// back: row 32 adds -87, -98 and -121 on the ellipsoid of row 14. Row 0 is the user datum, which
// ConvertDatum moves by arc-seconds instead of these shifts. The table is writable because the
// ellipsoid of row 0 and the rows after the built-in ones change at run time.
TDatumRec DatumTable[MaxDatumIndex + 1] = {
    {"", "", "", "", "", "Auto Shift .....", 20, 0, 0, 0},  // 0
    {"ADINDAN", "1", "", "", "", "Adindan", 5, -162, -12, 206},  // 1
    {"", "2", "", "", "", "Afgooye", 15, -43, -163, 45},  // 2
    {"", "3", "", "", "", "Ain el Abd 1970", 14, -150, -251, -2},  // 3
    {"", "4", "", "", "", "Anna 1 Astro 1965", 2, -491, -22, 435},  // 4
    {"ARC1950", "5", "", "", "", "Arc 1950", 5, -143, -90, -294},  // 5
    {"ARC1960", "6", "", "", "", "Arc 1960", 5, -160, -8, -300},  // 6
    {"", "7", "", "", "", "Ascension Island 1958", 14, -207, 107, 52},  // 7
    {"", "9", "", "", "", "Astro B4 Sorol Atoll", 14, 114, -116, -333},  // 8
    {"", "", "", "", "", "Astro Beacon 1945", 14, 145, 75, -272},  // 9
    {"", "10", "", "", "", "Astro DOS 71/4", 14, -320, 550, -494},  // 10
    {"", "11", "", "", "", "Astronomic Stn 1952", 14, 124, -234, -25},  // 11
    {"AGD66", "12", "", "", "", "Australian Geodetic 1966", 2, -133, -48, 148},  // 12
    {"AGD84", "13", "", "", "", "Australian Geodetic 1984", 2, -134, -48, 149},  // 13
    {"GDA94", "201", "", "", "", "Australian Geocentric 1994 (GDA94)", 11, 0, 0, 0},  // 14
    {"", "202", "", "", "", "Austrian", 3, 594, 84, 471},  // 15
    {"", "14", "", "", "", "Bellevue (IGN)", 14, -127, -769, 472},  // 16
    {"", "15", "", "", "", "Bermuda 1957", 4, -73, 213, 296},  // 17
    {"BOGOTA", "16", "", "", "", "Bogota Observatory", 14, 307, 304, -318},  // 18
    {"CMPOINCH", "17", "", "", "", "Campo Inchauspe", 14, -148, 136, 90},  // 19
    {"", "18", "", "", "", "Canton Astro 1966", 14, 298, -304, -375},  // 20
    {"CAPE", "19", "", "", "", "Cape", 5, -136, -108, -292},  // 21
    {"", "20", "", "", "", "Cape Canaveral", 4, -2, 150, 181},  // 22
    {"CARTHAGE", "21", "", "", "", "Carthage", 5, -263, 6, 431},  // 23
    {"", "203", "", "", "", "CH-1903", 3, 674, 15, 405},  // 24
    {"", "22", "", "", "", "Chatham 1971", 14, 175, -38, 113},  // 25
    {"CHUA", "23", "", "", "", "Chua Astro", 14, -134, 229, -29},  // 26
    {"CORRALEG", "24", "", "", "", "Corrego Alegre", 14, -206, 172, -6},  // 27
    {"", "", "", "", "", "Djakarta (Batavia)", 3, -377, 681, -50},  // 28
    {"", "26", "", "", "", "DOS 1968", 14, 230, -199, -752},  // 29
    {"", "27", "", "", "", "Easter Island 1967", 14, 211, 147, 111},  // 30
    {"", "204", "", "", "", "Egypt", 14, -130, -117, -151},  // 31
    {"ED50", "28", "", "", "", "European 1950", 14, -87, -98, -121},  // 32
    {"ED50", "205", "", "", "", "European 1950 (Mean France)", 25, -87, -96, -120},  // 33
    {"ED50", "206", "", "", "", "European 1950 (Spain and Portugal)", 14, -84, -107, -120},  // 34
    {"", "29", "", "", "", "European 1979", 14, -86, -98, -119},  // 35
    {"", "207", "", "", "", "Finland Hayford", 14, -78, -231, -97},  // 36
    {"", "30", "", "", "", "Gandajika Base", 14, -133, -321, 50},  // 37
    {"NZGD49", "31", "", "", "", "Geodetic Datum 1949", 14, 84, -22, 209},  // 38
    {"", "34", "", "", "", "Guam 1963", 4, -100, -248, 259},  // 39
    {"", "35", "", "", "", "GUX 1 Astro", 14, 252, -209, -751},  // 40
    {"", "104", "", "", "", "Hartebeeshoek94", 20, 0, 0, 0},  // 41
    {"", "208", "", "", "", "Hermannskogel", 3, 653, -212, 449},  // 42
    {"", "37", "", "", "", "Hjorsey 1955", 14, -73, 46, -86},  // 43
    {"", "38", "", "", "", "Hong Kong 1963", 14, -156, -271, -189},  // 44
    {"", "39", "", "", "", "Hu-Tzu-Shan", 14, -634, -549, -201},  // 45
    {"", "41", "", "", "", "Indian Bangladesh", 6, 289, 734, 257},  // 46
    {"", "40", "", "", "", "Indian Thailand", 6, 214, 836, 303},  // 47
    {"", "209", "", "", "", "Israeli", 23, -235, -85, 264},  // 48
    {"", "42", "", "", "", "Ireland 1965", 1, 506, -122, 611},  // 49
    {"", "43", "", "", "", "ISTS 073 Astro 1969", 14, 208, -435, -229},  // 50
    {"", "44", "", "", "", "Johnston Island", 14, 191, -77, -204},  // 51
    {"", "45", "", "", "", "Kandawala", 6, -97, 787, 86},  // 52
    {"", "46", "", "", "", "Kerguelen Island", 14, 145, -187, 103},  // 53
    {"", "47", "", "", "", "Kertau 1948", 7, -11, 851, 5},  // 54
    {"", "48", "", "", "", "L.C. 5 Astro", 4, 42, 124, 147},  // 55
    {"", "49", "", "", "", "Liberia 1964", 5, -90, 40, 88},  // 56
    {"", "51", "", "", "", "Luzon Mindanao", 4, -133, -79, -72},  // 57
    {"", "50", "", "", "", "Luzon Philippines", 4, -133, -77, -51},  // 58
    {"", "52", "", "", "", "Mahe 1971", 5, 41, -220, -134},  // 59
    {"", "53", "", "", "", "Marco Astro", 14, -289, -124, 60},  // 60
    {"", "54", "", "", "", "Massawa", 3, 639, 405, 60},  // 61
    {"", "55", "", "", "", "Merchich", 5, 31, 146, 47},  // 62
    {"", "56", "", "", "", "Midway Astro 1961", 14, 912, -58, 1227},  // 63
    {"", "57", "", "", "", "Minna", 5, -92, -93, 122},  // 64
    {"NAD27", "63", "", "", "", "NAD27 Alaska", 4, -5, 135, 172},  // 65
    {"", "64", "", "", "", "NAD27 Bahamas", 4, -4, 154, 178},  // 66
    {"", "66", "", "", "", "NAD27 Canada", 4, -10, 158, 187},  // 67
    {"", "67", "", "", "", "NAD27 Canal Zone", 4, 0, 125, 201},  // 68
    {"", "68", "", "", "", "NAD27 Caribbean", 4, -7, 152, 178},  // 69
    {"", "69", "", "", "", "NAD27 Central", 4, 0, 125, 194},  // 70
    {"NAD27", "62", "", "", "", "NAD27 CONUS", 4, -8, 160, 176},  // 71
    {"", "70", "", "", "", "NAD27 Cuba", 4, -9, 152, 178},  // 72
    {"", "71", "", "", "", "NAD27 Greenland", 4, 11, 114, 195},  // 73
    {"", "72", "", "", "", "NAD27 Mexico", 4, -12, 130, 190},  // 74
    {"", "", "", "", "", "NAD27 San Salvador", 4, 1, 140, 165},  // 75
    {"NAD83", "74", "", "", "", "NAD83", 11, 0, 0, 0},  // 76
    {"", "", "", "", "", "Nahrwn Masirah Ilnd", 5, -247, -148, 369},  // 77
    {"", "", "", "", "", "Nahrwn Saudi Arbia", 5, -231, -196, 482},  // 78
    {"", "", "", "", "", "Nahrwn United Arab", 5, -249, -156, 381},  // 79
    {"", "", "", "", "", "Naparima BWI", 14, -2, 374, 172},  // 80
    {"", "210", "", "", "", "NGO1948", 27, 315, -217, 528},  // 81
    {"NTF", "107", "", "", "", "NTF France", 24, -168, -60, 320},  // 82
    {"", "211", "", "", "", "Norsk", 27, 278, 93, 474},  // 83
    {"", "75", "", "", "", "Observatorio 1966", 14, -425, -169, 81},  // 84
    {"", "76", "", "", "", "Old Egyptian", 12, -130, 110, -13},  // 85
    {"", "77", "", "", "", "Old Hawaiian", 4, 61, -285, -181},  // 86
    {"", "78", "", "", "", "Oman", 5, -346, -1, 224},  // 87
    {"OSGB36", "79", "", "", "", "Ord Srvy Grt Britn", 0, 375, -111, 431},  // 88
    {"", "80", "", "", "", "Pico De Las Nieves", 14, -307, -92, 127},  // 89
    {"", "81", "", "", "", "Pitcairn Astro 1967", 14, 185, 165, 42},  // 90
    {"POTSDAM", "1000", "", "", "", "Potsdam Rauenberg DHDN", 3, 606, 23, 413},  // 91
    {"", "36", "", "", "", "Prov So Amrican 1956", 14, -288, 175, -376},  // 92
    {"", "82", "", "", "", "Prov So Chilean 1963", 14, 16, 196, 93},  // 93
    {"", "83", "", "", "", "Puerto Rico", 4, 11, 72, -101},  // 94
    {"PULKOVO", "1001", "", "", "", "Pulkovo 1942 (1)", 15, 28, -130, -95},  // 95
    {"PULKOVO", "", "", "", "", "Pulkovo 1942 (2)", 15, 28, -130, -95},  // 96
    {"QATAR", "84", "", "", "", "Qatar National", 14, -128, -283, 22},  // 97
    {"QORNOQ", "85", "", "", "", "Qornoq", 14, 164, 138, -189},  // 98
    {"", "86", "", "", "", "Reunion", 14, 94, -948, -1262},  // 99
    {"", "212", "", "", "", "Rijksdriehoeksmeting", 3, 593, 26, 478},  // 100
    {"", "87", "", "", "", "Rome 1940", 14, -225, -65, 9},  // 101
    {"", "112", "", "", "", "RT 90", 3, 498, -36, 568},  // 102
    {"", "213", "", "", "", "S42", 15, 28, -121, -77},  // 103
    {"", "88", "", "", "", "Santo (DOS)", 14, 170, 42, 84},  // 104
    {"", "89", "", "", "", "Sao Braz", 14, -203, 141, 53},  // 105
    {"", "90", "", "", "", "Sapper Hill 1943", 14, -355, 16, 74},  // 106
    {"", "91", "", "", "", "Schwarzeck", 21, 616, 97, -251},  // 107
    {"", "92", "", "", "", "South American 1969", 16, -57, 1, -41},  // 108
    {"", "93", "", "", "", "South Asia", 8, 7, -10, -26},  // 109
    {"", "94", "", "", "", "Southeast Base", 14, -499, -249, 314},  // 110
    {"", "95", "", "", "", "Southwest Base", 14, -104, 167, -38},  // 111
    {"", "96", "", "", "", "Timbalai 1948", 6, -689, 691, -46},  // 112
    {"TOKYO", "97", "", "", "", "Tokyo", 3, -128, 481, 664},  // 113
    {"", "98", "", "", "", "Tristan Astro 1968", 14, -632, 438, -609},  // 114
    {"", "99", "", "", "", "Viti Levu 1916", 5, 51, 391, -36},  // 115
    {"", "100", "", "", "", "Wake-Eniwetok 1960", 13, 101, 52, -39},  // 116
    {"WGS72BE", "103", "", "", "", "WGS 72", 19, 0, 0, 5},  // 117
    {"WGS84", "104", "", "", "", "WGS 84", 20, 0, 0, 0},  // 118
    {"", "105", "", "", "", "Yacare", 14, -155, 171, 37},  // 119
    {"", "106", "", "", "", "Zanderij", 14, -265, 120, -358},  // 120
    // Slots for "datums.dat"; each keeps its MapInfo number when filled.
    {"", "300", "", "", "", "", 20, 0, 0, 0},  // 121
    {"", "301", "", "", "", "", 20, 0, 0, 0},
    {"", "302", "", "", "", "", 20, 0, 0, 0},
    {"", "303", "", "", "", "", 20, 0, 0, 0},
    {"", "304", "", "", "", "", 20, 0, 0, 0},
    {"", "305", "", "", "", "", 20, 0, 0, 0},
    {"", "306", "", "", "", "", 20, 0, 0, 0},
    {"", "307", "", "", "", "", 20, 0, 0, 0},
    {"", "308", "", "", "", "", 20, 0, 0, 0},
    {"", "309", "", "", "", "", 20, 0, 0, 0},  // 130
};

// Despite the name this is the highest index in use, not the number of rows: row 0 comes on top of
// it. Searches therefore run up to and including DatumCount, and the slots beyond it stay
// invisible to them.
int DatumCount = BuiltInDatumCount;
// The rows as built in, which a reset puts back: the user datum's ellipsoid is set from the
// settings, and the rows past the built-in ones are the user's datums, read again when the
// program starts.
const std::vector<TDatumRec> builtInDatumRows(std::begin(DatumTable), std::end(DatumTable));
namespace {
// Empties the file's slots so that a reread starts from the built-in datums. Row 0 is deliberately
// not touched, so an ellipsoid chosen through SetUserDatumEllipsoid survives a reload of the file.
void ForgetUserDatums()
{
    // The + 1 is needed because BuiltInDatumCount is itself the index of the last built-in row;
    // the first slot to restore is the one after it.
    std::copy(builtInDatumRows.begin() + BuiltInDatumCount + 1, builtInDatumRows.end(),
              DatumTable + BuiltInDatumCount + 1);
    // Must go back together with the rows, or searches would still visit the emptied slots and an
    // empty name would match one of them.
    DatumCount = BuiltInDatumCount;
}
}  // namespace
// Unlike ForgetUserDatums, a full reset also restores row 0, so the user datum's ellipsoid has to
// be set again afterwards. The object stands below builtInDatumRows so that the copy is already
// built when this reset is registered.
const platform::StateReset datumsReset{"geodesy/datums", [] {
    std::copy(builtInDatumRows.begin(), builtInDatumRows.end(), DatumTable);
    DatumCount = BuiltInDatumCount;
}};

namespace {

// A name found only on a later row, such as "Clarke 1880 IGN" on row 24, is not accepted for the
// user datum and gives WGS 84.
constexpr int UserDatumEllipsoidRows = 23;  // rows 0..22 are offered for the user datum
// Row 28 has an empty code, so including it would let a blank code select Plessis 1817 instead of
// falling back to WGS 84. Row 29 repeats the "4" of row 14.
constexpr int EllipsoidCodeLookupRows = 28;  // rows 28 and 29 have no usable MapInfo number

// Checks against the size of the table, not against DatumCount, so a slot not yet filled also
// passes. Such a slot carries the WGS 84 ellipsoid and zero shifts, and so behaves as WGS 84.
bool ValidDatum(int datum) { return datum >= 0 && datum <= MaxDatumIndex; }

// The upper bound is exclusive here, since EllipsoidCount is a number of rows, whereas
// MaxDatumIndex is itself a valid index.
bool ValidEllipsoid(int index) { return index >= 0 && index < EllipsoidCount; }

// A shift in whole metres, halves rounded to the even neighbour; false when the value
// does not fit a row's shift.
bool WholeMetres(double value, int& metres) {
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(value);
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused along with infinities and values too large. It has to come before the cast, which is
    // undefined for a value outside int.
    if (!(rounded >= INT_MIN && rounded <= INT_MAX)) return false;
    metres = static_cast<int>(rounded);
    return true;
}

}  // namespace

// Ignores case and returns the first match, so a datum from the file that repeats a built-in name
// cannot be reached by name. An unknown name gives the same answer as "WGS 84" itself; a caller
// that must tell them apart needs IsKnownDatum.
int FindDatumIndex(const std::string& name) {
    const std::string wanted = core::UpperCaseText(name);
    for (int i = 0; i <= DatumCount; ++i)
        if (core::UpperCaseText(DatumTable[i].Name) == wanted) return i;
    return Wgs84DatumIndex;
}

// Compares exactly, case included: "wgs 84" is unknown here although FindDatumIndex resolves it. A
// file datum whose name was cut to fit its row is known only by the shortened name.
bool IsKnownDatum(const std::string& name) {
    for (int i = 0; i <= DatumCount; ++i)
        if (name == DatumTable[i].Name) return true;
    return false;
}

// Compares codes as text after trimming, so "028" does not match "28". A slot's code counts only
// once the slot is filled: "300" finds row 121 after one datum has been loaded, and takes the
// fallback before that. A blank code matches row 0, whose own code is empty.
int FindDatumByNumberCode(const std::string& code) {
    const std::string wanted = core::TrimBlanks(code);
    for (int i = 0; i <= DatumCount; ++i)
        if (core::TrimBlanks(DatumTable[i].MapInfoCode) == wanted) return i;
    // The recursion goes one level deep at most, because "104" is on a built-in row and the search
    // covers those rows at any DatumCount.
    return FindDatumByNumberCode("104");
}

// Returns a name rather than an index. Several rows may share a code, and the lowest one wins:
// "ED50" gives "European 1950" from row 32, not the regional variants on rows 33 and 34. A blank
// code matches row 0 and gives the user datum's name.
std::string DatumNameFromShortCode(const std::string& code) {
    const std::string wanted = core::TrimBlanks(code);
    for (int i = 0; i <= DatumCount; ++i)
        if (core::TrimBlanks(DatumTable[i].ErMapperCode) == wanted) return DatumTable[i].Name;
    return "WGS 84";
}

// Where two searched rows could answer, the lower index wins; a code matching none of them, a
// blank one included, gives WGS 84.
int FindEllipsoidByCode(const std::string& code) {
    const std::string wanted = core::TrimBlanks(code);
    for (int i = 0; i < EllipsoidCodeLookupRows; ++i)
        if (core::TrimBlanks(EllipsoidTable[i].MapInfoCode) == wanted) return i;
    return Wgs84EllipsoidIndex;
}

// Matches the name exactly, case included. An unknown name does not keep the previous choice but
// sets WGS 84, so row 0 ends with a valid ellipsoid index whatever the settings hold.
void SetUserDatumEllipsoid(const std::string& name) {
    int found = Wgs84EllipsoidIndex;
    for (int i = 0; i < UserDatumEllipsoidRows; ++i)
        if (name == EllipsoidTable[i].Name) {
            found = i;
            break;
        }
    DatumTable[UserDatumIndex].EllipsoidIndex = found;
}

// Accepts any number, including one outside the table such as the marker for no datum, and answers
// WGS 84 for it. The reference is to a row of the constant table, so it stays valid for the whole
// run.
const TEllipsoidRec& DatumEllipsoid(int datum) {
    int index = ValidDatum(datum) ? DatumTable[datum].EllipsoidIndex : Wgs84EllipsoidIndex;
    // The second check covers the index stored in the row, which is writable data, before it is
    // used on the ellipsoid table.
    if (!ValidEllipsoid(index)) index = Wgs84EllipsoidIndex;
    return EllipsoidTable[index];
}

// Gives the semi-major axis in metres and the first eccentricity squared. For WGS 84, f is about
// 0.00335281, so e2 is 0.00670562 - 0.00001124 = 0.00669438.
void GetDatumEllipsoidAE(int datum, double& a, double& e2) {
    const TEllipsoidRec& ellipsoid = DatumEllipsoid(datum);
    const double f = 1.0 / ellipsoid.InverseFlattening;
    a = ellipsoid.SemiMajorAxis;
    e2 = 2.0 * f - f * f;
}

double EllipsoidFlattening(int datum) { return 1.0 / DatumEllipsoid(datum).InverseFlattening; }

// Can be called repeatedly: the slots are emptied first, so the same file read twice does not fill
// them twice.
int LoadDatumFile()
{
    ForgetUserDatums();
    return LoadDatumFileFrom(core::GetProgramFolder() + "/datums.dat");
}

// Appends to the datums already present, without clearing earlier ones; LoadDatumFile does the
// clearing. A line holds name, ellipsoid index and three shifts: "My Datum,14,-87,-98,-121" read
// into empty slots becomes row 121 on International 1924. The result is the highest index in use,
// not the number of datums added.
int LoadDatumFileFrom(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened is no error: the table stays as it is and no message appears.
    if (!file) return DatumCount;
    std::string line;
    std::string refused;  // the lines not loaded, one a line, for the message
    while (core::ReadTextLine(file, line)) {
        const std::string name = core::GetCommaField(line, 1, "");
        // Blank lines and lines without a name are passed over silently and do not appear among
        // the refused ones.
        if (name.empty()) continue;
        // This is a row index into EllipsoidTable, not a MapInfo code: 4 means Clarke 1866 here,
        // while code "4" means International 1924.
        const int ellipsoid = core::GetCommaInt(line, 2, Wgs84EllipsoidIndex);
        int shift[3] = {};
        // An index outside the ellipsoid table would be used unchecked later on, and a
        // shift beyond the whole metres a row holds has no value there.
        bool valid = ValidEllipsoid(ellipsoid);
        // Fields 3, 4 and 5 are X, Y and Z. The loop ends at the first value that does not fit,
        // and does not start at all when the ellipsoid was refused.
        for (int i = 0; i < 3 && valid; ++i)
            valid = WholeMetres(core::GetCommaFloat(line, 3 + i, 0.0), shift[i]);
        if (!valid) {
            // The whole line is kept so that the user can recognise it in the message.
            refused += "\n" + line;
            continue;
        }
        // Valid lines beyond the last slot are dropped without a message. Reading goes on instead
        // of stopping, so that a faulty line further down is still reported.
        if (DatumCount >= MaxDatumIndex) continue;
        // Incremented before use because DatumCount is the last occupied index: from 120 the new
        // datum goes to row 121. All checks are done by now, so a refused line never uses up a
        // slot. The row's codes are left as they are.
        TDatumRec& row = DatumTable[++DatumCount];
        // One byte is held back for the terminating zero; a longer name is cut to fit.
        const std::size_t length = std::min(name.size(), sizeof row.Name - 1);
        std::memcpy(row.Name, name.data(), length);
        row.Name[length] = '\0';
        row.EllipsoidIndex = ellipsoid;
        row.DX = shift[0];
        row.DY = shift[1];
        row.DZ = shift[2];
    }
    // Shown once after the whole file has been read, so many bad lines make one message, and the
    // valid ones are already loaded when it appears.
    if (!refused.empty())
        platform::MessageDlg(core::ResourceString(kDatumLinesRefusedText) + refused, platform::MsgDlgType::Warning,
                             platform::mbOK);
    return DatumCount;
}

}  // namespace geodesy
