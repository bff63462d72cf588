// The one map frame of the program.
#include "mapview/ui/map_frame.h"
#include "platform/hook.h"

namespace mapview {

namespace {
MapFrame* currentFrame = nullptr;
}

MapFrame* CurrentMapFrame() { return currentFrame; }

namespace {
const platform::HostWatch watchedCurrentMapFrame{"SetCurrentMapFrame", currentFrame};
}  // namespace
void SetCurrentMapFrame(MapFrame* frame) { currentFrame = frame; }

}  // namespace mapview
