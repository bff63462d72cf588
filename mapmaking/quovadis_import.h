// QuoVadis calibration files (".CAL", a text of "key ... = ... = value" lines beside each
// map image): the reader of their keys, the calibration points of each point layout, and
// the import of one file into a map data file.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace mapmaking {

inline constexpr int CalFilePoints = 30;
inline constexpr double CalValueMissing = -1.0;  // a point value not given

// What one calibration file says. Point entries 1..30; entry 0 is not used.
struct TCalFile {
    std::string imageFileName;  // the file's folder + "/" + the "fname"/"map" value
    std::string mapName, datumText, mode, projParams, utmZone, utmLetter;
    int datumNumber = 1;
    int twipsX = 1, twipsY = 1;                          // divisors of the pixel values; 0 or less counts as 1
    std::optional<double> north, south, east, west;      // map edges in degrees
    std::array<int, CalFilePoints + 1> x{}, y{};         // -1 = not given
    std::array<double, CalFilePoints + 1> lat{}, lon{};  // -1 = not given ("utm": northing, easting)
};

// The value of a line: the text after its second "=" (at most 250 characters), trimmed;
// empty when there is no second "=" or fewer than two characters follow it.
std::string CalValueText(const std::string& line);
// The same value whole, for one that names a file.
std::string CalFileNameText(const std::string& line);
// The value read leniently and rounded half to even; -1 when the value is empty.
int CalValueInt(const std::string& line);
// The value read leniently; -1 when the value is empty.
double CalValueFloat(const std::string& line);
// A "projparams" parameter ("lon_0" ...): the number after its first occurrence and "=",
// up to the next blank, or core::ParamUnset when the parameter is missing or has nothing after "=".
double CalParamValue(const std::string& name, const std::string& params);

// Reads the lines of a calibration file that lies in `folder`. False when a point key's
// number is not an integer (the file cannot be imported); point numbers outside 1..30
// are ignored.
bool ParseCalText(const std::string& text, const std::string& folder, TCalFile& cal);

// One final calibration point: pixel and position (northing and easting in mode "utm").
struct CalFilePoint {
    int x = -1, y = -1;
    double lat = CalValueMissing, lon = CalValueMissing;
};
// The points of the file's layout ("proj", "frei"/"free", "2x2", "3x3", "2x3", "3x2",
// "utm"), pixels divided by the twips; empty for any other mode.
std::vector<CalFilePoint> LayoutCalPoints(const TCalFile& cal);

// Imports one calibration file into a map file of the same name in mapFolder (the
// program folder when blank): 0 written, 1 not imported (no points, unreadable, or a
// calibration that failed, which is reported).
int ImportCalFile(const std::string& calFileName, const std::string& mapFolder);

}  // namespace mapmaking
