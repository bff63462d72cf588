// The route file (".rte"): the whole route table, routes 0..100, each an R line with its
// name, description and colour followed by a W line for every used route point.
#pragma once

#include <string>

namespace data {

struct RouteWpRecord;

std::string RouteFileHeader(const std::string& datumName);
// The R line of route r (name padded and cut to 16 characters).
std::string FormatRouteLine(int route);
// A W line in the 1.0 layout; lat and lon already in the file's datum.
std::string FormatRoutePointLine(int route, int point, const RouteWpRecord& p, double lat, double lon);

// Reads a whole route file's text into the route table as ReadRouteFile does (the table
// is not emptied first). Answers the number of route points stored.
int StoreRouteFileText(const std::string& text);

// Writes the route table to the route file (noDialog) or to the file chosen in the save
// dialog. True when written; a cancelled dialog or a failed write (shown) gives false.
bool WriteRouteFile(bool noDialog);
// Replaces the routes by the file's (an empty name asks with the open dialog). False when
// nothing was loaded: the user kept the unsaved routes or cancelled the dialog, or the file
// could not be read (said to the user); the loaded routes then stay.
bool ReadRouteFile(const std::string& fileName);

}  // namespace data
