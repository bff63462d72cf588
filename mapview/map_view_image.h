// The overview image of a map that only its reader can draw (RIK maps, New Zealand tile
// sheets): when the map has no ".mvh" beside its map file, the user is asked whether to
// draw it now; a completed drawing is kept as ".mvh", a declined or cancelled one as ".mvt",
// so that the question comes again at the next opening.
#pragma once

#include "images/view_tiles.h"

#include <string>

namespace mapview {

// The question asked before the drawing, in the language.
std::string CreateMapViewQuestion();

// Runs a job's drawing (the progress window "fmCrMapView" in the program).
class MapViewImageRunner {
public:
    virtual ~MapViewImageRunner() = default;
    // Draws the whole map into the target at `scale` image pixels per target pixel; false
    // when the user cancelled.
    virtual bool Run(const images::MapViewImageJob& job, images::Bitmap& target, double scale) = 0;
};

enum class MapViewImageOutcome { Present, Declined, Cancelled, Completed, Failed };

MapViewImageOutcome EnsureMapViewImage(const images::MapViewImageJob& job, MapViewImageRunner& runner);

}  // namespace mapview
