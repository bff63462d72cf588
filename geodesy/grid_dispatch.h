// The grid dispatch (grid code such as "utm" -> zone or square text, easting, northing)
// and the projection dispatch (key of a map projection's display name such as "Trans" or
// "(UTM)" <-> projected coordinates of the loaded map), both driven by tables.
#pragma once

#include <span>
#include <string>

namespace geodesy {

// Exact, case-sensitive code. Outputs the selected grid does not set keep what the caller
// put in them (callers preset "--" and 0); an unknown code changes nothing. Answers true
// when the code is known and its grid placed the position.
bool LatLonToGrid(const std::string& code, std::string& zone, double& easting, double lat,
                  double lon, double& northing, int datum);
// The reverse of LatLonToGrid for the grids a position can be typed in ("utm" with the
// zone number and hemisphere letter, "bng"/"ig"/"mgrs"/"mh" with their square or
// locator in zone, the user grid with the settings' parameters ...). False, outputs
// untouched or undefined, for an unknown code or a position the grid refuses.
bool GridToLatLon(const std::string& code, const std::string& zone, const std::string& hemisphere,
                  double easting, double northing, int datum, double& lat, double& lon);
// As LatLonToGrid, but "user" takes the parameters given, and "laee" (Lambert azimuthal,
// centre originLat/centralMeridian) and "lamcc" (Lambert conformal conic with the two
// standard parallels, origin latitude 0) are added; both add the false origin.
bool LatLonToGridWithParams(const std::string& code, std::string& zone, double& easting,
                            double lat, double lon, double& northing, int datum,
                            double originLat, double centralMeridian, double stdParallel1,
                            double stdParallel2, double scaleFactor, double falseEasting,
                            double falseNorthing);

// The key is a projection display name cut to five characters and trimmed ("(IG)",
// "Lambe"); it is compared exactly. The loaded map's projection settings are read at the
// moment of the call. An unknown key leaves the outputs as they were; false on an unknown
// key or a failed projection (whose outputs then hold the failure values, normally 0, 0).
bool ProjectionForward(const std::string& key, double& x, double& y, double lat, double lon,
                       int datum);
bool ProjectionInverse(const std::string& key, double& lat, double& lon, double x, double y,
                       int datum);
// The key of a projection display name: its first five characters, blanks trimmed.
std::string ProjectionKey(const std::string& projectionName);
// The projections a map is calibrated in, by the display names that map files keep and the
// calibration panel offers, in the panel's order.
std::span<const char* const> ProjectionNames();
// The display name as ProjectionNames spells it when the name is one of them but for case (a
// map written as "(NZG) New Zealand grid"); any other name as it is.
std::string KnownProjectionName(const std::string& name);
// The same conversions through a projection found once by its key (null: none), for
// callers that convert many positions.
struct ProjectionEntry;
const ProjectionEntry* FindProjectionEntry(const std::string& key);
bool ProjectionForward(const ProjectionEntry* projection, double& x, double& y, double lat, double lon, int datum);
bool ProjectionInverse(const ProjectionEntry* projection, double& lat, double& lon, double x, double y, int datum);
// The same with the projection parameters of a map other than the loaded one (a map a
// window keeps of its own); its MapUtmCentralMeridian places "(UTM)".
struct MapProjectionParams;
bool ProjectionForward(const ProjectionEntry* projection, const MapProjectionParams& params, double& x, double& y,
                       double lat, double lon, int datum);
bool ProjectionInverse(const ProjectionEntry* projection, const MapProjectionParams& params, double& lat, double& lon,
                       double x, double y, int datum);
// The meridian the projection is centred on: its central meridian parameter, the "(UTM)"
// map's zone meridian, else 0.
double ProjectionCentralMeridian(const ProjectionEntry* projection, const MapProjectionParams& params);

// "UTM", "Italy 2" ...; "???" for an unknown code.
std::string GridCodeToName(const std::string& code);
// "Display Position in the UTM Grid"; an unknown code leaves the name empty.
std::string GridCodeToMenuCaption(const std::string& code);

}  // namespace geodesy
