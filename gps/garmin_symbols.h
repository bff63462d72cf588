// The Garmin symbol tables (the 119 symbols the program knows and the 47 of the older
// "garmin3" set), the conversions between a waypoint's symbol number and a Garmin code,
// the optional renaming file "GarminSymbolNames.dat" and the receiver models' symbol lists.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace gps {

struct TGarminSymbolRow {
    int Shown = 1;
    int Number = 0;  // symbol number in the "garmin" set
    int Code = 0;    // Garmin symbol code
    int Icon = 0;    // picture index in the joined picture strips
    std::string Name;  // at most 15 characters
};

// The rows in stored order (the program's one copy; names follow the renaming file).
std::vector<TGarminSymbolRow>& GarminSymbolTable();
struct TGarmin3Symbol {
    int Code;
    const char* Name;
};
std::span<const TGarmin3Symbol> Garmin3SymbolTable();
// Restores the built-in rows, all shown, and installs them as the symbol lists' table.
void ResetGarminSymbolTable();
// Installs the table's shown flags and numbers as the symbol lists' table (call after
// changing Shown).
void PublishGarminSymbolTable();

int Garmin3CodeToIndex(int code);            // 46 (Waypoint) when unknown
int GarminCodeToSymbolNumber(int code);      // 70 (Waypoint) when unknown
int SymbolNumberToGarminCode(int number);    // 18 (Waypoint) when unknown
int GarminSymbolTableIndex(int code);        // -1 when unknown
// By the symbol set in use ("garmin3", "garmin", any other: unchanged).
int GarminCodeToSymbol(int code, const std::string& symbolSet);
int SymbolToGarminCode(int symbol, const std::string& symbolSet);

// Reads the renaming file; nothing when it is missing.
void LoadGarminSymbolNames(const std::string& path);

// Writes the set at the end of the symbol set file, replacing a set of the same name;
// a new file starts with its two header lines. Throws std::runtime_error (what() is the
// message for the user; data::FileWriteError for a failed write) when the file exists but
// cannot be read, or cannot be written: the file then stays as it was.
void SaveGarminSymbolSet(const std::string& path, const std::string& name, const std::vector<int>& codes);
// Removes the set's lines from the file; throws as SaveGarminSymbolSet.
void DeleteGarminSymbolSet(const std::string& path, const std::string& name);
// The Garmin codes of a set named as in the set choice: a model name, "Garmin Symbols"
// (all) or "*" and a user set's name.
std::vector<int> GarminSymbolSetCodes(const std::string& choice, const std::string& setsPath);

// The five receiver models' symbol lists by their set names ("Garmin III+" ...);
// nullptr for another name ("Garmin Symbols" means all).
const std::vector<int>* GarminModelSymbolCodes(const std::string& setName);
// The same lists as the symbol lists and pickers offer them: the eMap's with Waypoint and
// Zoo added, the others as they are.
const std::vector<int>* OfferedGarminModelSymbolCodes(const std::string& setName);
extern const char* const kGarminModelSetNames[6];  // the five models and "Garmin Symbols"

}  // namespace gps
