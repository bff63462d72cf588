// The event file (".evt"): four header lines, then one comma-separated line of 8 fields
// per event. Saving the table (all or the marked events), replacing it by a file and
// appending a file's events to free slots.
#pragma once

#include <string>

namespace data {

struct TEventRec;

// Values stored for fields that a line lacks (the [Events] defaults).
struct EventFieldDefaults {
    int Symbol = 3;
    int ForeColor = 0xFF0000;
    int BackColor = 0xFFFFFF;
    int SymbolSize = 17;
    static EventFieldDefaults FromSettings();
};

std::string EventFileHeader(const std::string& datumName);
// One event line without its line end; lat and lon already in the file's datum.
std::string FormatEventLine(int number, const TEventRec& e, double lat, double lon);
// Fields 2..8 into the record (position as in the file, unconverted).
void ParseEventFields(const std::string& line, const EventFieldDefaults& defaults, TEventRec& e);

// Reads a whole event file's text into the table as ReadEventFile does (the table is not
// emptied first): numbers 1..1000 name their slot, any other number skips the line.
// Answers the number of events stored.
int StoreEventFileText(const std::string& text, const EventFieldDefaults& defaults);

// Writes the events (the marked ones only with selectedOnly) as WriteWaypointFile does the
// waypoints. True when written.
bool WriteEventFile(bool noDialog, bool selectedOnly);
void ReadEventFile(const std::string& fileName);
void AppendEventsFromFile();

}  // namespace data
