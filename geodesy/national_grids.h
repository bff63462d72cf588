// National and user grids: British National Grid and Irish Grid with lettered 100 km
// squares, Swedish, French Lambert I-IV (on NTF), Swiss, New Zealand Map Grid, the user's
// transverse Mercator, the Italian, Victorian and Montana grids, and the bare TM planes of
// UTM, BNG and the Irish grid. Except for the French zones (which shift to NTF themselves)
// and NZMG (International 1924 only), positions must already be on the datum passed.
//
// Every routine answers true on success. A forward outside its grid gives "--" (lettered
// grids) and zero coordinates, or the outputs named below, and answers false; an inverse
// of an invalid reference gives 0, 0 and answers false, never a plausible position.
#pragma once

#include <string>

namespace geodesy {

// Datum index of "NTF France" used by the French zones; start-up sets it by name.
extern int NtfFranceDatumIndex;

// Easting and northing within the 100 km square named by the two letters.
bool LatLonToBng(std::string& square, double& easting, double& northing, double lat, double lon,
                 int datum);
bool BngToLatLon(const std::string& square, double& lat, double& lon, double easting,
                 double northing, int datum);
bool LatLonToIrishGrid(std::string& square, double& easting, double& northing, double lat,
                       double lon, int datum);
bool IrishGridToLatLon(const std::string& square, double& lat, double& lon, double easting,
                       double northing, int datum);

void LatLonToSwedishGrid(double& easting, double& northing, int datum, double lat, double lon);
void SwedishGridToLatLon(double& lat, double& lon, int datum, double easting, double northing);

// A failed projection gives the zone's false origin (forward).
bool LatLonToFrenchLambertI(double& easting, double& northing, int datum, double lat, double lon);
bool LatLonToFrenchLambertII(double& easting, double& northing, int datum, double lat, double lon);
bool LatLonToFrenchLambertIII(double& easting, double& northing, int datum, double lat, double lon);
bool LatLonToFrenchLambertIV(double& easting, double& northing, int datum, double lat, double lon);
bool FrenchLambertIToLatLon(double& lat, double& lon, int datum, double easting, double northing);
bool FrenchLambertIIToLatLon(double& lat, double& lon, int datum, double easting, double northing);
bool FrenchLambertIIIToLatLon(double& lat, double& lon, int datum, double easting, double northing);
bool FrenchLambertIVToLatLon(double& lat, double& lon, int datum, double easting, double northing);

// Swiss oblique Mercator; the forward computes only for 5..20 E and 40..50 N.
bool LatLonToSwissGrid(double& easting, double& northing, int datum, double lat, double lon);
bool SwissGridToLatLon(double& lat, double& lon, int datum, double easting, double northing);

// New Zealand Map Grid; the forward refuses western longitudes.
bool LatLonToNzmg(double& easting, double& northing, double lat, double lon);
bool NzmgToLatLon(double& lat, double& lon, double easting, double northing);

// Transverse Mercator with the five parameters given; any of them 777 (unset) gives 0, 0.
bool LatLonToUserTm(double& easting, double& northing, int datum, double originLat,
                    double centralMeridian, double scaleFactor, double falseEasting,
                    double falseNorthing, double lat, double lon);
bool UserTmToLatLon(double& lat, double& lon, int datum, double originLat, double centralMeridian,
                    double scaleFactor, double falseEasting, double falseNorthing, double easting,
                    double northing);

// The TM plane without false origin of "utm" (with the central meridian given), "bng" or
// "ig" (own constants). Only the first five characters of code count; any other code
// leaves the outputs untouched and answers false.
bool LatLonToTmByCode(const std::string& code, double& x, double& y, double centralMeridian,
                      double lat, double lon, int datum);
bool TmByCodeToLatLon(const std::string& code, double& lat, double& lon, double centralMeridian,
                      double x, double y, int datum);

// Italy zones 1 and 2 and Vicmap (TM), Vicgrid and Montana state plane 2500 (Lambert
// conformal conic).
bool LatLonToItaly1(double& easting, double& northing, int datum, double lat, double lon);
bool LatLonToItaly2(double& easting, double& northing, int datum, double lat, double lon);
bool LatLonToVicmap(double& easting, double& northing, int datum, double lat, double lon);
bool LatLonToVicgrid(double& easting, double& northing, int datum, double lat, double lon);
bool LatLonToMontanaSp(double& easting, double& northing, int datum, double lat, double lon);
bool Italy1ToLatLon(double& lat, double& lon, int datum, double easting, double northing);
bool Italy2ToLatLon(double& lat, double& lon, int datum, double easting, double northing);
bool VicmapToLatLon(double& lat, double& lon, int datum, double easting, double northing);
bool VicgridToLatLon(double& lat, double& lon, int datum, double easting, double northing);
bool MontanaSpToLatLon(double& lat, double& lon, int datum, double easting, double northing);

}  // namespace geodesy
