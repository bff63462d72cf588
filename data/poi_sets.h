// POI sets for the VazoRadu map display: point shapefiles with a symbol, a priority and side
// files, kept in base/POIs/group/owner/ as "NN name.*" (NN the priority). Point set 1 holds the
// set being edited; these routines list, read, write and rename the sets on disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace data {

// "NN " from a priority text: trimmed, cut to 10 characters, a "0" before one character,
// "01" for an empty text, then one blank.
std::string GetPriorityText(const std::string& priority);

// A group, owner or set name that stays inside its folder: not blank, no "/", no "..", no
// control character (a "\" is a letter of a name here). Refused names get the message of
// PoiNameRefusedText.
bool IsSafePoiName(const std::string& name);
std::string PoiNameRefusedText(const std::string& name);

// The sub-folders of a folder by name, those beginning with "." left out, sorted.
std::vector<std::string> PoiSubfolders(const std::string& folder);
struct PoiSetEntry {
    int Priority = 1;
    std::string Name;
};
// The sets of an owner's folder, from its ".shp" files: "05 Fuel.shp" is Fuel of priority 5;
// a name without a blank is the whole name, priority 1.
std::vector<PoiSetEntry> PoiSetsIn(const std::string& ownerFolder);

// A 13 x 13 symbol as colours 0x00BBGGRR, row by row from the top.
struct PoiSymbol {
    int Width = 13, Height = 13;
    std::vector<std::uint32_t> Pixels = std::vector<std::uint32_t>(169, 0xFFFFFF);
    bool White(int x, int y) const { return Pixels[std::size_t(y * Width + x)] == 0xFFFFFF; }
};
// The ".nic" bytes: one bit a pixel (1 = not white), least significant bit first, column by
// column from x = 0, each column from the bottom row up.
std::string NicBytes(const PoiSymbol& symbol);
// The colour of the last pixel that is not white, scanning rows from the top; white when none.
std::uint32_t PoiSymbolColour(const PoiSymbol& symbol);

// Point set 1 as a POI shapefile (latitude and longitude on WGS 84, texts in upper case);
// false after a file error was reported.
bool WritePoiShapefile(const std::string& shpPath);
// Reads a POI shapefile into point set 1 (its table gives NAME, AUX1..AUX3); false with
// "<file> is Not a Point File" or the table's error.
bool OpenPoiShapefile(const std::string& shpPath);

// What "Save" writes besides the shapefile.
struct PoiSaveRequest {
    std::string Base, Group, Owner, Name, Priority;
    std::string SymbolBitmap;  // with a folder: newly chosen, copied; without: the set's own
    std::string SymbolNic;     // with a folder: written from Symbol; without: kept
    PoiSymbol Symbol;
};
// Writes the set and its side files; false after a message (unsafe name, no symbol, file error).
// On success the bitmap and ".nic" names are the set's own (without folder).
bool SavePoiSet(PoiSaveRequest& request);
// Renames the set's files from the old priority prefix to the new one and updates its ".stb";
// the symbol names read back from the new ".stb". True as well when the set has no ".shp" under
// the old prefix yet (nothing to rename). A file missing, a name already taken or an ".stb"
// that cannot be written gives false after a message, with the files renamed so far given
// back their old names (the message names any that could not be).
bool ChangePoiPriority(const std::string& ownerFolder, const std::string& name, const std::string& oldPriority,
                       const std::string& newPriority, std::string& symbolBitmap, std::string& symbolNic);

}  // namespace data
