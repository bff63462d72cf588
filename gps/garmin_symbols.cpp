// The Garmin symbol tables, code conversions and the renaming file.
#include "gps/garmin_symbols.h"

#include "core/garmin_symbol_sets_file.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/symbol_sets.h"
#include "data/atomic_file.h"
#include "data/symbols.h"
#include "platform/cp1252.h"
#include "platform/state_reset.h"
#include "platform/whole_file.h"

#include <array>
#include <climits>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace gps {

namespace {

// Keeps a table of Garmin symbols and converts between Garmin codes, the program's symbol numbers
// and picture indexes. The working table starts as a copy of the constant built-in rows. The code
// lookups, the renaming file and the symbol set choice then all go through that one shared copy.
// Changes to its shown flags reach the symbol lists only once the table is published, and a reset
// rebuilds and publishes it. User-defined sets live in a text file that is read whole, filtered by
// set name and rewritten.
struct BuiltInRow {
    int Number, Code, Icon;
    const char* Name;
};

// The rows run roughly by name, so a row's position is not its Number: "Amusement Park" is in row
// 1 but has number 71. Names are no key either, since "Diver Down Flag" occurs twice with codes 4
// and 5. The names here already fit the 15-character limit.
constexpr BuiltInRow kRows[] = {
    {0, 16384, 107, "Airport"},
    {71, 8204, 73, "Amusement Park"},
    {1, 169, 55, "Ball Park"},
    {2, 6, 6, "Bank"},
    {3, 13, 13, "Bar"},
    {4, 8244, 104, "Beach"},
    {72, 1, 1, "Bell"},
    {5, 150, 37, "Boat Ramp"},
    {73, 8205, 74, "Bowling"},
    {6, 8233, 93, "Bridge"},
    {7, 8234, 94, "Building"},
    {8, 151, 38, "Campground"},
    {9, 170, 56, "Car"},
    {74, 8206, 75, "Car Rental"},
    {10, 8207, 76, "Car Repair"},
    {11, 8235, 95, "Cemetary"},
    {12, 8236, 96, "Church"},
    {75, 179, 65, "Circle with X"},
    {76, 8203, 72, "City Capitol"},
    {13, 8200, 71, "City (large)"},
    {14, 8199, 70, "City (Medium)"},
    {15, 8198, 69, "City (Small)"},
    {16, 8237, 97, "Civil"},
    {77, 165, 52, "Controlled Area"},
    {17, 8220, 89, "Convenience Sto"},
    {18, 8238, 98, "Crossing"},
    {19, 164, 51, "Dam"},
    {112, 14, 14, "Danger Area"},
    {20, 166, 117, "Dangerous Area"},
    {78, 8218, 87, "Department Stor"},
    {79, 4, 4, "Diver Down Flag"},
    {80, 5, 5, "Diver Down Flag"},
    {21, 154, 41, "Drinking Water"},
    {81, 177, 63, "Exit"},
    {22, 8208, 77, "Fast Food"},
    {23, 7, 7, "Fishing Area"},
    {82, 8209, 78, "Fitness Center"},
    {83, 178, 64, "Flag"},
    {24, 8245, 105, "Forest"},
    {25, 8, 8, "Gas Station"},
    {117, 8255, 118, "Geocache"},
    {118, 8256, 119, "Geocache Found"},
    {26, 8239, 99, "Ghost Town"},
    {27, 16393, 113, "Glider Area"},
    {28, 8197, 68, "Golf Course"},
    {84, 2, 2, "Green Diamond"},
    {85, 15, 15, "Green Square"},
    {29, 16388, 108, "Heliport"},
    {88, 9, 9, "Horn"},
    {30, 173, 59, "Hotel"},
    {31, 171, 57, "Hunting Area"},
    {32, 157, 44, "Information"},
    {33, 8240, 100, "Levee"},
    {86, 12, 12, "Light"},
    {87, 8221, 90, "Live Theater"},
    {34, 21, 20, "Man Overboard"},
    {35, 0, 0, "Marina (Anchor)"},
    {36, 156, 43, "Medical Facilit"},
    {89, 8195, 66, "Mile Marker"},
    {37, 8241, 101, "Military"},
    {38, 174, 60, "Mine"},
    {90, 8210, 79, "Movie Theater"},
    {91, 8211, 80, "Museum"},
    {92, 22, 21, "Navaid,Amber"},
    {93, 23, 22, "Navaid,Black"},
    {94, 24, 23, "Navaid,Blue"},
    {95, 25, 24, "Navaid,Green"},
    {96, 26, 25, "Navaid,Green/Re"},
    {97, 27, 26, "Navaid,Green/Wh"},
    {98, 28, 27, "Navaid,Orange"},
    {99, 29, 28, "Navaid,Red"},
    {100, 30, 29, "Navaid,Red/Gree"},
    {101, 31, 30, "Navaid,Red/Whit"},
    {102, 32, 31, "Navaid,Violet"},
    {103, 33, 32, "Navaid,White"},
    {104, 34, 33, "Navaid,White/Gr"},
    {105, 35, 34, "Navaid,White/Re"},
    {39, 8242, 102, "Oil Field"},
    {40, 16395, 115, "Parachute Area"},
    {41, 159, 46, "Park"},
    {42, 158, 45, "Parking Area"},
    {106, 8212, 81, "Pharmacy"},
    {43, 160, 47, "Picnic Area"},
    {107, 8213, 82, "Pizza"},
    {44, 8214, 83, "Post Office"},
    {45, 16389, 109, "Private Field"},
    {108, 37, 36, "Radio Beacon"},
    {109, 3, 3, "Red Diamond"},
    {110, 16, 16, "Red Square"},
    {46, 10, 10, "Residence"},
    {47, 11, 11, "Restaurant"},
    {111, 167, 54, "Restricted Area"},
    {48, 152, 39, "Restroom"},
    {49, 8215, 84, "RV Park"},
    {50, 8226, 91, "Scales"},
    {51, 161, 48, "Scenic Area"},
    {52, 8216, 85, "School"},
    {53, 16402, 116, "Seaplane Base"},
    {54, 19, 19, "Shipwreck"},
    {55, 172, 58, "Shopping Center"},
    {56, 16392, 112, "Short Tower"},
    {57, 153, 40, "Shower"},
    {58, 162, 49, "Skiing Area"},
    {59, 16390, 110, "Soft Field"},
    {113, 8217, 86, "Stadium"},
    {60, 8246, 106, "Summit"},
    {61, 163, 50, "Swimming Area"},
    {62, 16391, 111, "Tall Tower"},
    {63, 155, 42, "Telephone"},
    {64, 8227, 92, "Toll Booth"},
    {65, 8196, 67, "TracBack Point"},
    {66, 175, 61, "Trail Head"},
    {67, 176, 62, "Truck Stop"},
    {68, 8243, 103, "Tunnel"},
    {69, 16394, 114, "UltraLight Area"},
    {70, 18, 18, "Waypoint"},
    {114, 17, 17, "White Buoy"},
    {115, 36, 35, "White Dot"},
    {116, 8219, 88, "Zoo"},
};

// The position in this array is the symbol number of the "garmin3" set, so inserting or moving an
// entry renumbers the symbols after it. Waypoint must stay at index 46, the fallback of
// Garmin3CodeToIndex. A code may be named differently than in kRows: 1 is "School" here and "Bell"
// there.
constexpr TGarmin3Symbol kGarmin3[] = {
    {16384, "Airport"},       {169, "Ball Park"},       {6, "Bank"},              {13, "Bar"},
    {150, "Boat Ramp"},       {151, "Campground"},      {170, "Car"},             {8200, "City (large)"},
    {8199, "City (Medium)"},  {8198, "City (Small)"},   {164, "Dam"},             {14, "Danger Area"},
    {154, "Drinking Water"},  {7, "Fishing Area"},      {8, "Gas Station"},       {16393, "Glider Area"},
    {8197, "Golf Course"},    {16388, "Heliport"},      {173, "Hotel"},           {171, "Hunting Area"},
    {157, "Information"},     {21, "Man Overboard"},    {0, "Marina"},            {156, "Medical Facilit"},
    {16395, "Parachute Area"}, {159, "Park"},           {158, "Parking Area"},    {160, "Picnic Area"},
    {16389, "Private Field"}, {10, "Residence"},        {11, "Restaurant"},       {152, "Restroom"},
    {161, "Scenic Area"},     {1, "School"},            {16402, "Seaplane Base"}, {19, "Shipwreck"},
    {172, "Shopping Center"}, {16392, "Short Tower"},   {153, "Shower"},          {162, "Skiing Area"},
    {16390, "Soft Field"},    {163, "Swimming Area"},   {16391, "Tall Tower"},    {155, "Telephone"},
    {8196, "TracBack Point"}, {16394, "UltraLight Area"}, {18, "Waypoint"},
};

// Expands runs with both ends included, in the order given: {6, 8} gives 6, 7, 8 and {21, 21}
// gives the single code 21.
std::vector<int> Range(std::initializer_list<std::pair<int, int>> runs)
{
    std::vector<int> codes;
    for (auto [first, last] : runs)
        for (int c = first; c <= last; ++c) codes.push_back(c);
    return codes;
}

// The static array keeps the published rows between calls. Being local to the function, it is set
// up on first use, so it is ready even when called during another file's static initialization.
std::array<data::TGarminSymbolShown, std::size(kRows)>& Published()
{
    static std::array<data::TGarminSymbolShown, std::size(kRows)> shown{};
    return shown;
}

}  // namespace

// The first five must match the strings compared in GarminModelSymbolCodes letter for letter. The
// sixth matches none of them, and so GarminSymbolSetCodes answers it with every row.
const char* const kGarminModelSetNames[6] = {"Garmin III+", "Garmin 12Map", "Garmin eMap",
                                             "Garmin eTrex", "Garmin Street Pilot", "Garmin Symbols"};

// Callers get the table itself, not a copy, so a changed Shown or Name stays until
// ResetGarminSymbolTable. The first call fills it from kRows but does not publish it.
std::vector<TGarminSymbolRow>& GarminSymbolTable()
{
    static std::vector<TGarminSymbolRow> table = [] {
        std::vector<TGarminSymbolRow> rows;
        for (const BuiltInRow& r : kRows) rows.push_back({1, r.Number, r.Code, r.Icon, r.Name});
        return rows;
    }();
    return table;
}

std::span<const TGarmin3Symbol> Garmin3SymbolTable() { return kGarmin3; }

// Refills the same vector, so references to the table stay valid while pointers or references to
// its rows do not. Names read by LoadGarminSymbolNames are lost here and have to be loaded again.
void ResetGarminSymbolTable()
{
    std::vector<TGarminSymbolRow>& table = GarminSymbolTable();
    table.clear();
    for (const BuiltInRow& r : kRows) table.push_back({1, r.Number, r.Code, r.Icon, r.Name});
    PublishGarminSymbolTable();
}
const platform::StateReset garminSymbolsReset{"gps/garmin_symbols", ResetGarminSymbolTable};

// Only Shown, Number and Icon are handed over, in row order. A change to Shown therefore needs
// another call, while a changed Name does not travel this way at all.
void PublishGarminSymbolTable()
{
    const std::vector<TGarminSymbolRow>& table = GarminSymbolTable();
    auto& shown = Published();
    // The array's size is fixed by kRows but the table is a vector that callers can resize, hence
    // both bounds. With a shorter table the remaining entries keep what was published before.
    for (std::size_t i = 0; i < shown.size() && i < table.size(); ++i)
        shown[i] = {static_cast<std::uint8_t>(table[i].Shown), static_cast<std::int16_t>(table[i].Number),
                    static_cast<std::int16_t>(table[i].Icon)};
    data::SetGarminSymbolTable(shown);
}

// The answer is the position in kGarmin3: code 6 gives 2. A code that only the larger table has,
// such as 8204, gives 46.
int Garmin3CodeToIndex(int code)
{
    for (std::size_t i = 0; i < std::size(kGarmin3); ++i)
        if (kGarmin3[i].Code == code) return static_cast<int>(i);
    return 46;
}

// Answers the row's Number, not its position: 8204 gives 71 although it stands in row 1. Since an
// unknown code becomes 70, converting back with SymbolNumberToGarminCode yields 18 and the
// original code is lost.
int GarminCodeToSymbolNumber(int code)
{
    for (const TGarminSymbolRow& r : GarminSymbolTable())
        if (r.Code == code) return r.Number;
    return 70;
}

// The reverse lookup of GarminCodeToSymbolNumber, going by the Number field: 71 gives 8204. A
// number without a row, such as -1, gives 18.
int SymbolNumberToGarminCode(int number)
{
    for (const TGarminSymbolRow& r : GarminSymbolTable())
        if (r.Number == number) return r.Code;
    return 18;
}

// Gives the row position, so 8204 gives 1 here and not 71. The -1 lets LoadGarminSymbolNames tell
// an unknown code from a real Waypoint, which the fallbacks of the other lookups would hide.
int GarminSymbolTableIndex(int code)
{
    const std::vector<TGarminSymbolRow>& table = GarminSymbolTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].Code == code) return static_cast<int>(i);
    return -1;
}

// The set's numbering decides what a symbol number means: code 6 becomes 2 both as a "garmin3"
// position and as a "garmin" Number, but 8200 becomes 7 in the first and 13 in the second.
int GarminCodeToSymbol(int code, const std::string& symbolSet)
{
    switch (core::FindSymbolSet(symbolSet).numbering) {
    case core::SymbolNumbering::Garmin3Table: return Garmin3CodeToIndex(code);
    case core::SymbolNumbering::GarminTable: return GarminCodeToSymbolNumber(code);
    default: return code;
    }
}

// Must use the same numbering choice as GarminCodeToSymbol, or symbols change on the way back. For
// "garmin3" the number indexes the array directly, which is why it is range-checked first.
int SymbolToGarminCode(int symbol, const std::string& symbolSet)
{
    switch (core::FindSymbolSet(symbolSet).numbering) {
    case core::SymbolNumbering::Garmin3Table:
        // A number outside the table has no code of its own: the Waypoint symbol stands in.
        return symbol >= 0 && symbol < static_cast<int>(std::size(kGarmin3)) ? kGarmin3[symbol].Code : 18;
    case core::SymbolNumbering::GarminTable: return SymbolNumberToGarminCode(symbol);
    default: return symbol;
    }
}

// Each line holds a code, a second field that is ignored, and the new name: "8204,x,Fun Park"
// renames row 1. Codes without a row are skipped, and when a code comes twice the later line wins.
void LoadGarminSymbolNames(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return;
    std::string line;
    while (core::ReadTextLine(file, line)) {
        line = core::TrimBlanks(line);
        if (line.empty() || line[0] == ';') continue;
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = line.find(',', start);
            // On the last field comma is npos, and the oversized length makes substr take the rest
            // of the line. Empty fields are kept, so the name stays in third place in "6,,My
            // Bank", and fields[0] exists for every line.
            fields.push_back(core::TrimBlanks(line.substr(start, comma - start)));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        char* end = nullptr;
        const long code = std::strtol(fields[0].c_str(), &end, 10);
        // Skips a first field that is empty or has anything after the digits. The range test
        // matters where long is wider than int, because the cast below could otherwise turn a huge
        // value into a valid code.
        if (end == fields[0].c_str() || *end != '\0' || code < INT_MIN || code > INT_MAX) continue;
        const int index = GarminSymbolTableIndex(static_cast<int>(code));
        if (index < 0) continue;
        // A line with fewer than three fields names its symbol "AAA", while an empty third field
        // gives an empty name.
        const std::string name = fields.size() > 2 ? fields[2] : std::string("AAA");
        GarminSymbolTable()[static_cast<std::size_t>(index)].Name = core::Truncated(name, 15);
    }
}

// The lists are static, so the returned pointer stays valid for the whole run and callers must not
// free it. Names are compared exactly, including case.
const std::vector<int>* GarminModelSymbolCodes(const std::string& setName)
{
    static const std::vector<int> plus =
        Range({{0, 1}, {6, 8}, {10, 11}, {13, 14}, {18, 19}, {21, 21}, {150, 164}, {169, 176}, {8196, 8200},
               {8207, 8210}, {8214, 8215}, {8220, 8221}, {8226, 8227}, {8233, 8246}, {16384, 16384},
               {16388, 16395}, {16402, 16402}});
    static const std::vector<int> emap = {
        0,    16384, 8204, 169,  6,     13,   150,  8205, 8233,  8234, 151,  170,  8206,  8207, 8235,
        8236, 8200,  8199, 8198, 8220,  8238, 164,  14,   166,   8218, 154,  8208, 7,     8209, 8245,
        8,    8255,  8256, 16393, 8197, 173,  171,  157,  8221,  21,   156,  174,  8210,  8211, 8242,
        16395, 159,  158,  8212, 160,   8213, 8214, 8215, 10,    11,   152,  8226, 161,   8216, 16402,
        19,   172,   16392, 153, 162,   8217, 8246, 163,  16391, 155,  8227, 175,  176,   8243, 16394};
    static const std::vector<int> etrex = {178, 10,  170, 151, 18,  171, 150, 7,   0,    19,   163,  162,   175, 14,   156,
                                           155, 152, 157, 159, 161, 160, 8,   11,  173,  6,    8197, 8234, 16384, 16395};
    static const std::vector<int> streetPilot = {
        16384, 8204, 169,  6,    13,   1,    150, 8205, 151,  170,  8206, 8207, 8220, 164,  14,   8218, 154,
        8208,  7,    8209, 8,    8197, 157,  8221, 173, 0,    156,  8210, 8211, 159,  158,  8212, 160,  8213,
        8214,  10,   8208, 152,  8215, 161,  8216, 19,  172,  153,  162,  8217, 163,  155,  18,   8219};
    if (setName == "Garmin III+" || setName == "Garmin 12Map") return &plus;
    if (setName == "Garmin eMap") return &emap;
    if (setName == "Garmin eTrex") return &etrex;
    if (setName == "Garmin Street Pilot") return &streetPilot;
    return nullptr;
}

const std::vector<int>* OfferedGarminModelSymbolCodes(const std::string& setName)
{
    // The symbol lists offer the eMap's Waypoint and Zoo as well.
    static const std::vector<int> emapOffered = [] {
        // Works on a copy, so GarminModelSymbolCodes and with it GarminSymbolSetCodes still answer
        // the eMap list without 18 and 8219. The dereference relies on "Garmin eMap" being one of
        // the names known there.
        std::vector<int> codes = *GarminModelSymbolCodes("Garmin eMap");
        codes.insert(codes.end(), {18, 8219});
        return codes;
    }();
    return setName == "Garmin eMap" ? &emapOffered : GarminModelSymbolCodes(setName);
}

namespace {

// The file's lines without the set of that name (its "name =" line up to the next one);
// none when there is no file. Throws when the file exists but cannot be read: a set file
// written from what little was read would lose every other set.
std::optional<std::vector<std::string>> LinesWithoutSet(const std::string& path, const std::string& name)
{
    std::string bytes;
    switch (platform::ReadFileForRewrite(path, bytes)) {
    // No file is kept apart from an empty file: SaveGarminSymbolSet then writes the header lines,
    // and DeleteGarminSymbolSet writes nothing.
    case platform::FileRead::Missing: return std::nullopt;
    case platform::FileRead::Failed:
        throw std::runtime_error(core::ResourceString("Cannot open file %1", {platform::PathInMessage(path)}));
    case platform::FileRead::Whole: break;
    }
    std::vector<std::string> lines;
    std::istringstream file(bytes);
    std::string line;
    bool skipping = false;
    while (core::ReadTextLine(file, line)) {
        line = core::TrimBlanks(line);
        // Each "name =" line decides anew whether to skip, so every set of that name goes,
        // including its closing "########" line, and lines before the first set stay. The keyword
        // matches in any case but needs its one blank; 6 is its length. The set name is compared
        // exactly after trimming.
        if (core::UpperCaseText(line).starts_with("NAME =")) skipping = core::TrimBlanks(line.substr(6)) == name;
        if (!skipping) lines.push_back(line);
    }
    return lines;
}

// Commit comes last, so an exception while writing a line leaves the function before the new
// content is put in place.
void WriteLines(const std::string& path, const std::vector<std::string>& lines)
{
    data::AtomicFileWriter out(path);
    for (const std::string& l : lines) out.WriteLine(l);
    out.Commit();
}

}  // namespace

// A set saved again moves to the end of the file, because its old lines are dropped before the new
// ones are appended.
void SaveGarminSymbolSet(const std::string& path, const std::string& name, const std::vector<int>& codes)
{
    std::vector<std::string> lines =
        LinesWithoutSet(path, name).value_or(std::vector<std::string>{";Trovimapper", ";Garmin Symbol sets"});
    lines.push_back("name = " + name);
    std::string text;
    for (int code : codes) {
        text += std::to_string(code) + ",";
        // Breaks only after a complete "code," so no code is split over two lines. Five-digit
        // codes take 6 characters each, so the line ends after the twelfth, at 72.
        if (text.size() > 70) {
            lines.push_back(text);
            text.clear();
        }
    }
    // Added even when empty, so a set without codes, or one whose last code just filled a line,
    // gets a blank line here.
    lines.push_back(text);
    lines.push_back("########");
    WriteLines(path, lines);
}

// An existing file is rewritten even if it has no such set, with its lines trimmed of outer
// blanks.
void DeleteGarminSymbolSet(const std::string& path, const std::string& name)
{
    if (const auto lines = LinesWithoutSet(path, name)) WriteLines(path, *lines);
}

// The "*" keeps a user set apart from a model of the same name. A user set that is not found gives
// an empty list, whereas any other unknown name gives all codes, hidden rows included.
std::vector<int> GarminSymbolSetCodes(const std::string& choice, const std::string& setsPath)
{
    if (const std::vector<int>* model = GarminModelSymbolCodes(choice)) return *model;
    if (choice.starts_with("*")) {
        for (const core::GarminSymbolSet& set : core::ReadGarminSymbolSets(setsPath))
            if (set.Name == choice.substr(1)) return set.Codes;
        return {};
    }
    std::vector<int> all;
    for (const TGarminSymbolRow& r : GarminSymbolTable()) all.push_back(r.Code);
    return all;
}

}  // namespace gps
