// Frame margins as Qt reports them under a window manager, taken from the geometry events
// of windows mapped on a busy X server.
#include "core/ui/form_place.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameMargins, OnlyAFrameTheWindowManagerFinishedCounts)
{
    const struct {
        QMargins margins;
        bool drawn;
        const char* what;
    } cases[] = {
        {QMargins(1, 20, 1, 5), true, "a tool window's frame: border and title bar"},
        {QMargins(0, 19, 0, 0), true, "a maximized window: title bar only"},
        {QMargins(0, 0, 0, 0), false, "not framed yet"},
        {QMargins(0, 0, 2, 25), false, "client still at the frame's corner after reparenting"},
        {QMargins(0, 0, -386, -149), false, "frame not yet grown round the client"},
        {QMargins(1, 20, -386, -149), false, "client moved in, frame not yet grown"},
    };
    for (const auto& c : cases) EXPECT_EQ(core::IsDrawnFrame(c.margins), c.drawn) << c.what;
}

}  // namespace
