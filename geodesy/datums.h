// The ellipsoid and datum tables (30 ellipsoids, the user datum, 120 built-in datums and
// up to 10 from "datums.dat") and the lookups that find a datum by name or foreign code.
#pragma once

#include <string>

namespace geodesy {

struct TEllipsoidRec {
    const char* MapInfoCode;  // MapInfo ellipsoid number, empty for one row
    const char* Code;         // two-letter code; selects the MGRS lettering scheme
    const char* Name;
    double SemiMajorAxis;      // a, metres
    double InverseFlattening;  // 1/f
};

inline constexpr int EllipsoidCount = 30;
extern const TEllipsoidRec EllipsoidTable[EllipsoidCount];

// Texts are fixed-capacity (the stored widths) so that the table needs no start-up code.
struct TDatumRec {
    char ErMapperCode[9];  // name in ER Mapper / ECW headers, empty for most rows
    char MapInfoCode[5];   // MapInfo datum number, empty for some rows
    char Code3[5];
    char ShortName1[9];
    char ShortName2[9];
    char Name[41];  // key of every lookup by name
    int EllipsoidIndex;
    int DX, DY, DZ;  // metres, this datum to WGS 84 (WGS 84 = this datum + shift)
};

inline constexpr int UserDatumIndex = 0;  // "Auto Shift .....": moved by arc-second shifts
inline constexpr int BuiltInDatumCount = 120;
inline constexpr int MaxDatumIndex = 130;
inline constexpr int Wgs84DatumIndex = 118;
inline constexpr int Wgs84EllipsoidIndex = 20;
inline constexpr int NoDatum = 1000;  // conversions with 1000 on either side do nothing

extern TDatumRec DatumTable[MaxDatumIndex + 1];
extern int DatumCount;  // highest index in use: 120, up to 130 after LoadDatumFile

// Case-insensitive name match (no trimming); 118 ("WGS 84") when no row matches.
int FindDatumIndex(const std::string& name);
// Exact name match.
bool IsKnownDatum(const std::string& name);
// By MapInfo datum number (blanks ignored); 41 (the first "104") when none matches.
int FindDatumByNumberCode(const std::string& code);
// Datum name by ER Mapper code (blanks ignored); "WGS 84" when none matches.
std::string DatumNameFromShortCode(const std::string& code);
// Ellipsoid index by MapInfo ellipsoid number, rows 0..27; 20 when none matches.
int FindEllipsoidByCode(const std::string& code);
// Gives datum row 0 the ellipsoid of that exact name among rows 0..22, else 20.
void SetUserDatumEllipsoid(const std::string& name);

// The datum's ellipsoid: a in metres and e2 = 2f - f^2. An index outside the table
// answers WGS 84's ellipsoid.
void GetDatumEllipsoidAE(int datum, double& a, double& e2);
const TEllipsoidRec& DatumEllipsoid(int datum);
double EllipsoidFlattening(int datum);

// Reads "datums.dat" from the program folder into the user's rows, which it empties
// first (a second start in one process reads the file afresh); answers the new DatumCount.
int LoadDatumFile();
// The same from the given file (a missing file adds nothing). Each line: name, ellipsoid
// index, DX, DY, DZ; a blank name skips the line, the shifts are rounded to whole metres.
// Lines with an ellipsoid index outside the table or a shift beyond an int are not loaded
// and are listed after kDatumLinesRefusedText in one warning.
int LoadDatumFileFrom(const std::string& path);
inline constexpr const char* kDatumLinesRefusedText =
    "These lines of datums.dat were not loaded: the ellipsoid index or a shift is out of range";

}  // namespace geodesy
