// The track file (".plt"): one track of the track store as text, a six-line header
// (identification, datum, two fixed lines, the track's attributes and point count) and one
// line per point. Writers go through a temporary file; a read that is cancelled or cannot
// open its file leaves the track as it was.
#pragma once

#include "data/track_store.h"

#include <string>
#include <string_view>
#include <vector>

namespace data {

inline constexpr const char* TrackFileHeader21 = "Trovimapper Track Point File Version 2.1";
inline constexpr const char* TrackFileHeader20 = "Trovimapper Track Point File Version 2.0";

// The receiver trail number read from field 1 of line 5 by the last user-track read,
// offered by the receiver track transfer.
extern int TrackFileTrailNumber;

// Line 5 of a track file.
struct TrackFileAttributes {
    int TrailNumber = 1;
    int Width = 2;
    int Color = 255;
    std::string Name;  // decoded and trimmed
    int Interval = 0;
    int Style = 0;
    int FillStyle = 2;
    int FillColor = 0x808000;
};
// Defaults as above, the colour taken from the settings' track colour.
TrackFileAttributes ParseTrackAttributes(std::string_view line);

// How a point line writes the altitude: the track file in whole feet (width 7), the
// moving map's track log in feet with one decimal and no padding.
enum class TrackAltitudeForm { WholeFeet, Tenths };

// The point line of one point (datum conversion is the caller's).
std::string FormatTrackPointLine(double lat, double lon, int newSegment, double altitude, double date,
                                 TrackAltitudeForm altitudeForm = TrackAltitudeForm::WholeFeet);

// A point line that reads as the point of any line it may have been cut from, though its
// line end is missing: every field the reader takes is ended (a day number alone only by a
// blank after it, for decimals or an exponent may follow its digits in any form; a compact
// date's time only by a blank after its seconds, for six digits may yet be followed by
// decimals), and a day number of 0 only by the compact date after it. What a crash cut
// shorter reads as another point, or none.
bool IsWholeTrackPointLine(std::string_view line);

// The date of a point line whose field 5 is 0: field 6 DDMMYY and field 7 HHMM plus
// seconds; false when they give no valid date and time (the caller then takes "now").
bool CompactTrackDate(const std::string& dateField, const std::string& timeField, double& date);

// Writes the slot; an empty name asks with the save dialog. False when cancelled or failed
// (the failure is shown to the user).
bool WriteTrackFile(int track, const std::string& fileName);
// Points of track 1 that have an on-map control / that are marked, after the save dialog.
bool WriteActiveTrackPointsFile();
bool WriteMarkedTrackPointsFile();
// The given points of a slot in their order, the first one starting a segment, as a
// version 2.0 file after the save dialog.
bool WriteTrackPointsFile(int track, const std::vector<const TTrackPointRec*>& points);

// Loads a file into the slot (an empty name asks with the open dialog); false when nothing
// was loaded.
bool ReadTrackFile(int track, const std::string& fileName, bool redraw);
// A user track copied aside, points and attributes, while something empties the store (a
// map open), and put back whole as a read of its file puts a track: points in the datum
// in force, the slot shown. It needs no file, so no failing write can lose it.
class SetAsideTrack {
public:
    // Throws std::bad_alloc when the copy cannot be had whole: nothing is set aside then.
    explicit SetAsideTrack(int track);
    ~SetAsideTrack();
    SetAsideTrack(const SetAsideTrack&) = delete;
    SetAsideTrack& operator=(const SetAsideTrack&) = delete;
    // Replaces what the slot holds by the copy (once).
    void PutBack(bool redraw);

private:
    bool held_ = true;  // not yet put back
    int track_;
    int datum_;  // the working datum the points were copied in
    TTrackSlot attributes_;
    TrackPointChain points_;
};
// True while a track is set aside and not yet put back: its slot may be emptied meanwhile.
bool TrackSetAside();
// Loads every picked file into slots 1, 2, ... (at most 75).
void LoadTrackFiles();
// Adds the points of a picked file to the end of track 1.
bool AppendTrackFromFile();
// Loads a file named by the map data file into map track slot (1..50); no dialog. A read
// that fails part way leaves the slot empty.
bool ReadMapTrackFile(int mapTrack, const std::string& fileName);

}  // namespace data
