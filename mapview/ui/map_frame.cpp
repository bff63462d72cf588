// The one map frame of the program.
#include "mapview/ui/map_frame.h"

namespace mapview {

namespace {
MapFrame* currentFrame = nullptr;
}

MapFrame* CurrentMapFrame() { return currentFrame; }

void SetCurrentMapFrame(MapFrame* frame) { currentFrame = frame; }

}  // namespace mapview
