// Maidenhead locator extended to twelve characters ("JJ00AA 00AA00"): fields of 20 x 10
// degrees, squares of 2 x 1 degrees, subsquares of 5 x 2.5 minutes, then 30 x 15 seconds,
// 1.25 x 0.625 seconds and 0.125 x 0.0625 seconds.
#pragma once

#include <string>

namespace geodesy {

// zone: the locator; easting and northing are set to 0 (the locator has none). The datum
// is not used. A latitude outside -90..90 gives an empty zone and false.
bool LatLonToMaidenhead(std::string& zone, double& easting, double& northing, double lat,
                        double lon, int datum);
// The south-west corner of the square the locator names. Blanks are ignored, letters are
// taken in either case; an empty text means "AA". A character outside its field's range
// gives 0, 0 and false. easting, northing and datum are not used.
bool MaidenheadToLatLon(const std::string& zone, double& lat, double& lon, double easting,
                        double northing, int datum);

}  // namespace geodesy
