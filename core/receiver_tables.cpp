// Receiver makes, models, capacities, character sets and symbol-set captions.
#include "core/receiver_tables.h"

#include "core/garmin_symbol_sets_file.h"
#include "core/globals.h"
#include "core/keyword_translation.h"
#include "core/string_helpers.h"
#include "platform/program_folder.h"

#include <fstream>

namespace core {

// The double line break splits the message into a statement and an instruction. The adjacent
// literals join into one string, so a piece that stops in mid-sentence must end with a space.
const char* const kSymbolSetMissingMessage =
    "This model of GPS does not have a Symbol Set defined for use in Trovimapper.\r\n\r\n"
    "Select a previously created Symbol set or Create a new set to suit this model by pressing the "
    "Create button which is located above the GPS Symbol Set Combo Box.";

// One row per caption, not per make keyword: "Eagle" and "Lowrance" both carry "lowrance", so the
// keyword alone cannot lead back to a single row. The keywords are those of ReceiverMakes. The
// table is built on the first call and later calls return the same object, which keeps pointers to
// its rows valid.
const std::vector<TGpsMakeRow>& GpsMakeTable()
{
    // The single model name after each model list is one from that list. The last two strings
    // belong together: a symbol set caption and the name SymbolSetNameForCaption gives for it,
    // such as "20 Symbols" and "mlr20". Garmin's list of set captions is empty here;
    // GarminSymbolSetList builds one at run time because it includes sets read from a file.
    static const std::vector<TGpsMakeRow> table = {
        {"Eagle", "lowrance",
         {"Explorer", "Expedition", "Expedition II", "Map Guide", "Map Guide Pro", "View", "AccuMap", "UltraMap",
          "Older Eagles (via WS1)", "Other Eagles"},
         "Explorer", {"15 Symbols", "28 Symbols"}, "15 Symbols", "lei15"},
        {"Garmin", "garmin",
         {"GPS 12 (Symbols)", "GPS 12 (No Symbols)", "GPS 12XL (Symbols)", "GPS 12XL (No Symbols)", "GPS 12CX",
          "GPS 12MAP", "GPS 38", "GPS 40", "GPS 45", "GPS 48", "GPS 55", "GPS 65", "GPS 72", "GPS 75", "GPS 76",
          "GPSMAP 76", "GPS 95", "GPS 120", "GPS 125", "GPS 126", "GPS 128", "GPSMAP 162", "GPSMAP 168",
          "GPSMAP 176", "GPS II", "GPS II+", "GPS III", "GPS III+", "GPS V", "eMap", "eMap V2.5+", "eTrex",
          "eTrex Camo", "eTrex Summit", "eTrex Venture", "eTrex Legend", "eTrex Vista", "Other Garmins"},
         "Other Garmins", {}, "Garmin Symbols", "garmin"},
        {"Lowrance", "lowrance",
         {"GlobalNav 200", "GlobalNav 212", "GlobalNav 12", "GlobalNav 310", "GlobalMap 100", "GlobalMap 1600",
          "USR File", "iFinder (USR File)", "LMS-240 (USR File)", "LCX-16 CI (USR File)", "LCX-15 MT (USR File)",
          "LCX-15 CI (USR File)", "GlobalMap 2400 (USR File)", "GlobalMap 3000MT (USR File)",
          "Older Lowrances (via WS1)", "Other Lowrances"},
         "GlobalNav 200", {"15 Symbols", "28 Symbols", "42 Symbols"}, "15 Symbols", "lei15"},
        {"Magellan", "magellan",
         {"2000XL", "3000XL", "4000XL", "315", "320", "SporTrak", "SporTrak Map", "SporTrak Pro", "Meridian GPS",
          "Meridian Gold", "Meridian Platinum", "Meridian Marine", "Map 330", "Map 410", "ColorTrak", "Tracker",
          "NAV 6000", "Meridian XL", "Trailblaser XL", "Other Magellans"},
         "315", {"NAV 6000", "Meridian XL", "Trailblazer XL", "Magellan", "Magellan42"}, "Magellan", "magellan"},
        {"MLR", "mlr",
         {"SP12X", "SP24", "SP24 XC", "SP24 XC VOL LIBRE", "FX312", "FX312 XC", "FX312 4X4", "FX412", "FX412 XC",
          "Other MLR"},
         "SP24", {"10 Symbols", "20 Symbols"}, "20 Symbols", "mlr20"},
        {"Brunton/Silva", "silva", {"Multi-Navigator"}, "Multi-Navigator", {"Garmin Symbols"}, "Garmin Symbols",
         "garmin"},
        {"NMEA only", "nmea", {"All Makes"}, "All Makes", {"Default"}, "Default", "garmin"},
    };
    return table;
}

// MatchingModelRows finds rows by model name, so a model added to GpsMakeTable needs its name here
// too, or its lookup comes back empty. Models in one row share all its values, as "GPS 72", "GPS
// 76" and "GPSMAP 76" do; to change a value for just one of them, move its name to a row of its
// own.
const std::vector<TGpsModelRow>& GpsModelTable()
{
    // Set captions and set names must agree with SymbolSetNameForCaption. Several captions may
    // share one name: "Garmin eTrex Camo" and "Garmin eTrex Summit" both go with "garminetrex".
    // The string after them is the charset name that WaypointNameCharSet understands. The row
    // without model names is reached only through its true flag, which matches on the "USR File"
    // text.
    static const std::vector<TGpsModelRow> table = {
        {{"All Makes"}, false, "Garmin Symbols", "garmin", "all", 1000, 1000, 10000, 75, 200, 100, 255, false},
        {{"GPS 38", "GPS 40", "GPS 45", "GPS 55", "GPS 65", "GPS 75", "GPS 95", "GPS II"}, false, "Garmin Symbols",
         "garmin", "cs1", 250, 500, 1024, 1, 6, 20, 30, false},
        {{"GPS 120"}, false, "Garmin Symbols", "garmin", "cs1", 250, 500, 768, 1, 6, 20, 30, false},
        {{"GPS 125"}, false, "Garmin Symbols", "garmin", "cs1", 250, 500, 762, 1, 6, 20, 30, false},
        {{"GPS 12 (No Symbols)", "GPS 12XL (No Symbols)"}, false, "Garmin Symbols", "garmin", "cs1", 500, 500, 1024,
         1, 6, 20, 30, false},
        {{"GPS 12 (Symbols)", "GPS 12XL (Symbols)", "GPS 126", "GPS 128", "GPS II+", "GPS 48"}, false, "Garmin 16",
         "garmin16", "cs1", 500, 500, 1024, 1, 6, 20, 30, false},
        {{"GPS 12CX"}, false, "Garmin 16", "garmin16", "cs1", 1000, 500, 2048, 1, 6, 20, 30, false},
        {{"eMap"}, false, "Garmin eMap", "garminemap", "cs2", 500, 500, 2048, 10, 10, 1, 50, false},
        {{"eMap V2.5+"}, false, "Garmin eMap", "garminemap", "cs2", 500, 500, 2048, 10, 10, 50, 50, false},
        {{"eTrex"}, false, "Garmin eTrex", "garminetrex", "cs2", 500, 500, 2000, 10, 6, 1, 50, false},
        {{"eTrex Camo"}, false, "Garmin eTrex Camo", "garminetrex", "cs2", 500, 500, 2000, 10, 6, 1, 50, false},
        {{"eTrex Summit"}, false, "Garmin eTrex Summit", "garminetrex", "cs2", 500, 500, 3000, 10, 6, 20, 50, false},
        {{"eTrex Venture"}, false, "Garmin eTrex Venture", "garminemap", "cs2", 500, 500, 2048, 10, 10, 20, 50,
         false},
        {{"eTrex Legend"}, false, "Garmin eTrex Legend", "garminemap", "cs2", 500, 500, 2048, 10, 10, 20, 50, false},
        {{"eTrex Vista"}, false, "Garmin eTrex Vista", "garminemap", "cs2", 500, 500, 3000, 10, 10, 20, 50, false},
        {{"GPS III"}, false, "Garmin III", "garmin3", "cs2", 500, 500, 1024, 1, 6, 20, 30, false},
        {{"GPS III+"}, false, "Garmin III+", "garmin3+", "cs2", 500, 500, 1900, 1, 6, 20, 30, false},
        {{"GPS 12MAP"}, false, "Garmin 12Map", "garmin12map", "cs2", 500, 500, 1900, 1, 6, 20, 30, false},
        {{"GPS V"}, false, "Garmin Symbols", "garmin", "cs2", 500, 500, 1800, 1, 15, 50, 50, true},
        {{"GPS 72", "GPS 76", "GPSMAP 76"}, false, "Garmin Symbols", "garmin", "cs2", 500, 500, 2000, 10, 10, 50, 50,
         true},
        {{"GPSMAP 162", "GPSMAP 168"}, false, "Garmin Symbols", "garmin", "cs2", 500, 500, 2000, 10, 10, 20, 30,
         true},
        {{"GPSMAP 175"}, false, "Garmin Symbols", "garmin", "cs2", 250, 500, 1024, 1, 10, 20, 30, true},
        {{"GPSMAP 176"}, false, "Garmin Symbols", "garmin", "cs2", 3000, 500, 2500, 15, 10, 50, 50, true},
        {{"Other Garmins"}, false, "Garmin Symbols", "garmin", "cs1", 500, 500, 1024, 1, 6, 20, 30, true},
        {{"Explorer", "View", "Older Eagles (via WS1)", "Other Eagles"}, false, "15 Symbols", "lei15", "cs1", 250,
         500, 2000, 1, 8, 20, 50, false},
        {{"Expedition", "Expedition II"}, false, "28 Symbols", "lei28", "cs1", 750, 1000, 3000, 2, 8, 50, 99, false},
        {{"Map Guide", "Map Guide Pro", "AccuMap", "UltraMap"}, false, "28 Symbols", "lei28", "cs1", 750, 1000, 3000,
         2, 8, 99, 99, false},
        {{"GlobalNav 200", "GlobalNav 12", "GlobalNav 310", "Older Lowrances (via WS1)", "Other Lowrances"}, false,
         "15 Symbols", "lei15", "cs1", 250, 500, 2000, 1, 8, 20, 50, false},
        {{"GlobalNav 212"}, false, "28 Symbols", "lei28", "cs1", 999, 1000, 3000, 4, 8, 50, 99, false},
        {{"GlobalMap 100", "GlobalMap 1600"}, false, "28 Symbols", "lei28", "cs1", 750, 1000, 3000, 2, 8, 99, 99,
         false},
        {{}, true, "42 Symbols", "lei42", "lowusr", 1000, 1000, 10000, 10, 20, 100, 100, false},
        {{"2000XL", "3000XL", "4000XL"}, false, "Magellan", "magellan", "mag1", 200, 500, 1200, 1, 8, 5, 20, false},
        {{"315", "320", "ColorTrak", "Tracker", "Map 410", "Other Magellans"}, false, "Magellan", "magellan", "mag1",
         500, 500, 1200, 1, 6, 20, 30, false},
        {{"Map 330"}, false, "Magellan42", "magellan42", "mag330", 500, 500, 1200, 1, 8, 20, 30, false},
        {{"Meridian GPS", "Meridian Gold", "Meridian Platinum", "Meridian Marine", "SporTrak", "SporTrak Map",
          "SporTrak Pro"},
         false, "Magellan42", "magellan42", "magmer", 500, 500, 2000, 1, 8, 20, 30, false},
        {{"NAV 6000", "NAV 6500", "NAV 6510"}, false, "NAV 6000", "nav6000", "mag1", 500, 500, 1200, 1, 8, 25, 50,
         false},
        {{"Meridian XL"}, false, "Meridian XL", "meridianxl", "mag1", 250, 500, 1200, 1, 8, 20, 30, false},
        {{"Trailblaser XL"}, false, "Trailblazer XL", "trailxl", "mag1", 250, 500, 1200, 1, 8, 20, 30, false},
        {{"SP12X"}, false, "20 Symbols", "mlr20", "cs1", 600, 500, 300, 1, 6, 0, 0, false},
        {{"SP24", "SP24 XC"}, false, "20 Symbols", "mlr20", "cs1", 500, 500, 1000, 1, 6, 20, 20, false},
        {{"SP24 XC VOL LIBRE"}, false, "20 Symbols", "mlr20", "cs1", 500, 500, 4000, 1, 6, 20, 20, false},
        {{"FX312", "FX312 XC", "FX412", "FX412 XC"}, false, "10 Symbols", "mlr10", "cs1", 500, 500, 250, 1, 6, 20, 20,
         false},
        {{"FX312 4X4"}, false, "20 Symbols", "mlr20", "cs1", 500, 500, 250, 1, 6, 20, 20, false},
        {{"Multi-Navigator"}, false, "Garmin Symbols", "garmin", "cs1", 999, 500, 5000, 1, 8, 10, 100, false},
    };
    return table;
}

// Searches by caption because the keyword is not unique in the table. The first matching row wins,
// and a caption that matches none gives nullptr, which the caller must check.
const TGpsMakeRow* FindGpsMake(const std::string& caption)
{
    for (const auto& row : GpsMakeTable())
        if (IsKeyword(caption, row.Caption)) return &row;
    return nullptr;
}

// Collects pointers into the static model table, in table order. The search does not stop at the
// first hit, so a name placed in two rows would return both. An unknown model gives an empty
// vector, never a null entry.
std::vector<const TGpsModelRow*> MatchingModelRows(const std::string& model)
{
    std::vector<const TGpsModelRow*> rows;
    // The model is put in capitals first, so the searched text must be in capitals as well.
    // "iFinder (USR File)" becomes "IFINDER (USR FILE)" and is found.
    const bool usr = UpperCaseText(model).find("USR FILE") != std::string::npos;
    for (const auto& row : GpsModelTable()) {
        // Both conditions are needed: the flag keeps USR models away from ordinary rows, and the
        // text keeps other models away from the flagged row. A flagged row may also list names,
        // since the loop below only adds matches.
        bool match = row.MatchUsrFile && usr;
        // "All Makes" is a resource string; the other model names are fixed.
        for (const char* name : row.Models) match = match || IsKeyword(model, name);
        if (match) rows.push_back(&row);
    }
    return rows;
}

// The result has one bit per byte value, so a character must be converted to unsigned char before
// it is used as an index. Letters are allowed case by case: several sets hold capitals only, and a
// name in small letters has to be converted before it is tested against them.
std::bitset<256> WaypointNameCharSet(const std::string& charsetName)
{
    std::bitset<256> set;
    // Both ends are included, and the order is that of the character codes, so a range may take in
    // punctuation: '0' to ':' is the ten digits and the colon.
    auto range = [&set](int from, int to) {
        for (int c = from; c <= to; ++c) set.set(static_cast<std::size_t>(c));
    };
    // The cast matters where char is signed: a byte above 127 would otherwise become a huge index,
    // and bitset::set would throw.
    auto chars = [&set](const char* list) {
        for (const char* p = list; *p; ++p) set.set(static_cast<unsigned char>(*p));
    };
    // Sets all 256 bits, control characters included.
    if (charsetName == "all") {
        set.set();
    } else if (charsetName == "mag1") {
        chars(" ");
        range('0', '9');
        range('A', 'Z');
    } else if (charsetName == "mag330") {
        // Covers the space and ! " # $ % &. The double backslash in the next list is a single
        // backslash character.
        range(' ', '&');
        chars("()+-.=\\^");
        range('0', ':');
        range('@', 'Z');
        range('a', 'z');
    } else if (charsetName == "magmer") {
        // Unlike "mag330", this set has no double quote or dollar sign, but it does allow the
        // apostrophe, the slash and the angle brackets.
        chars(" !#+\\^");
        range('%', ')');
        range('-', ':');
        range('<', '>');
        range('@', 'Z');
        range('a', 'z');
    } else if (charsetName == "lowusr") {
        chars(" !#");
        range('&', '*');
        // Runs from the comma through hyphen, point and slash to the digits. The plus sign lies
        // between this range and the one before, so it stays out.
        range(',', '9');
        range('A', 'Z');
    } else {
        // The fallback for "cs1", "cs2" and any name not tested above: space, hyphen, digits and
        // capitals, 38 characters. A misspelt charset name therefore ends here without an error.
        chars(" -");
        range('0', '9');
        range('A', 'Z');
    }
    return set;
}

// Turns a set caption into its internal name. A caption not in the table comes back unchanged, so
// a result equal to the input does not show that a set of that name exists.
std::string SymbolSetNameForCaption(const std::string& caption)
{
    // Several captions may lead to one name, so the mapping cannot be reversed: "garmin" stands
    // for both "Garmin Symbols" and "Default".
    static const std::pair<const char*, const char*> names[] = {
        {"10 Symbols", "mlr10"},
        {"20 Symbols", "mlr20"},
        {"15 Symbols", "lei15"},
        {"28 Symbols", "lei28"},
        {"42 Symbols", "lei42"},
        {"Garmin 16", "garmin16"},
        {"Garmin III", "garmin3"},
        {"Garmin III+", "garmin3+"},
        {"Garmin 12Map", "garmin12map"},
        {"Garmin eMap", "garminemap"},
        {"Garmin eTrex", "garminetrex"},
        {"Garmin eTrex Camo", "garminetrex"},
        {"Garmin eTrex Summit", "garminetrex"},
        {"Garmin eTrex Venture", "garminemap"},
        {"Garmin eTrex Legend", "garminemap"},
        {"Garmin eTrex Vista", "garminemap"},
        {"Garmin Street Pilot", "garminsp"},
        {"Garmin Symbols", "garmin"},
        {"NAV 6000", "nav6000"},
        {"Meridian XL", "meridianxl"},
        {"Trailblazer XL", "trailxl"},
        {"Magellan", "magellan"},
        {"Magellan42", "magellan42"},
        {"Default", "garmin"},
    };
    std::string result = caption;
    // The loop runs to the end, so if two entries matched, the later one would win. The comparison
    // uses the caption passed in, not the result so far, so one replacement cannot trigger
    // another.
    for (const auto& [text, name] : names)
        if (IsKeyword(caption, text)) result = name;
    return result;
}

// Lists the built-in Garmin sets first, then those from the symbol sets file. The file is read on
// each call, so a set saved since the last call appears without a restart.
std::vector<std::string> GarminSymbolSetList()
{
    std::vector<std::string> list;
    // These captions go through ResourceString, while the names from the file are added as they
    // were read. A new built-in caption also needs an entry in SymbolSetNameForCaption.
    for (const char* caption : {"Garmin 16", "Garmin III", "Garmin III+", "Garmin 12Map", "Garmin eMap",
                                "Garmin eTrex", "Garmin eTrex Camo", "Garmin eTrex Summit", "Garmin eTrex Venture",
                                "Garmin eTrex Legend", "Garmin eTrex Vista", "Garmin Street Pilot", "Garmin Symbols"})
        list.push_back(ResourceString(caption));
    // The star marks sets from the file and keeps a user's "Garmin 16" apart from the built-in
    // one. It is added after the name is cut to 200, so it does not count towards that limit.
    for (const GarminSymbolSet& set : ReadGarminSymbolSets(GarminSymbolSetsPath()))
        list.push_back("*" + Truncated(set.Name, 200));
    return list;
}

// The order is part of the meaning: AlternateGridCode uses the same positions. As a
// namespace-level vector it is filled during start-up, so static initializers in other source
// files must not rely on it.
const std::vector<const char*> AlternateGridCaptions = {
    "UTM",          "BNG",          "NZG",       "Swedish", "Swiss",  "User Grid",
    "Irish",        "French I",     "French II", "French III", "French IV", "MGRS",
    "Maidenhead",   "Montana SP",   "Italy Zone 1", "Italy Zone 2", "VICMAP-TM", "VICGRID"};

// Translates a position in AlternateGridCaptions to the grid's code: 0 gives "utm", 13 ("Montana
// SP") gives "mtsp2500". Inserting a caption without its code at the same place would shift the
// later grids to wrong codes.
const char* AlternateGridCode(int index)
{
    static const char* const codes[] = {"utm", "bng",  "nzg", "sg",       "sw",     "user",   "ig",     "f1",     "f2",
                                        "f3",  "f4",   "mgrs", "mh",      "mtsp2500", "italy1", "italy2", "vicmap", "vicgrid"};
    // The bound 18 is the number of codes and must grow with the array. A negative index, or one
    // of 18 and above, gives nullptr, so check the result before making a std::string from it.
    return index >= 0 && index < 18 ? codes[index] : nullptr;
}

// Kept as text, like the rates in ReceiverMake::transferBaudRates; each rate named there is also
// in this list.
const std::vector<const char*> BaudRates = {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};

const std::vector<const char*> ScrollMethods = {"Keep Map Centered on Position", "Center when Near Window Edge",
                                                "Show More Map in Heading Direction"};

const std::vector<const char*> PointerNames = {"Arrow 1", "Arrow 2", "Plane",  "Boat 1", "Boat 2", "Auto 1",
                                               "Shape 1", "Cross Hair", "User 1", "User 2", "User 3"};

// The brackets hold the hemisphere pair, which is why England, France and Spain have an east and a
// west entry. The first four entries start with a blank that belongs to the stored text, so
// comparing them with trimmed text fails.
const std::vector<const char*> MapRegions = {
    " North & East (NE)", " North & West (NW)", " South & East (SE)", " South & West (SW)", "Alaska (NW)",
    "Argentina (SW)", "Australia (SE)", "Austria (NE)", "Belgium (NE)", "Boliva (SW)", "Brazil Nth (NW)",
    "Brazil Sth (SW)", "Burma (NE)", "Canada (NW)", "Chile (SW)", "China (NE)", "Cuba (NW)", "Denmark (NE)",
    "Egypt (NE)", "England East (NE)", "England West (NW)", "Finland (NE)", "France East (NE)", "France West (NW)",
    "Germany (NE)", "Greece (NE)", "Greenland (NW)", "Iceland (NW)", "India (NE)", "Indonesia Nth (NE)",
    "Indonesia Sth (SE)", "Ireland (NW)", "Italy (NE)", "Japan (NE)", "Korea Nth (NE)", "Korea Sth (NE)",
    "Malaysia (NE)", "Mexico (NW)", "Netherlands (NE)", "New Zealand (SE)", "Norway (NE)", "Pakistan (NE)",
    "Papua New Guinea (SE)", "Peru (SW)", "Phillipines (NE)", "Poland (NE)", "Portugal (NW)", "Scotland (NW)",
    "South Africa (SE)", "Spain East (NE)", "Spain West (NW)", "Sweden (NE)", "Switzerland (NE)", "Taiwan (NE)",
    "Thailand (NE)", "USA (NW)", "Vietnam (NE)", "Wales (NW)"};

// Looks an item's text up twice, since its resource may be stored with or without the outer
// blanks, as with " North & East (NE)".
std::string FixedItemText(const std::string& item)
{
    const std::string plain = TrimBlanks(item);
    const std::string whole = TrimBlanks(ResourceString(item));
    // A first result that differs from the trimmed item counts as a translation and is returned
    // trimmed. Otherwise the trimmed text is looked up, and that result is returned as it comes.
    // For an item without outer blanks, such as "USA (NW)", both lookups use the same key.
    return whole != plain ? whole : ResourceString(plain);
}

}  // namespace core
