// The size limit of the map image save: more than 166,666,667 pixels is refused with the
// size in megabytes, unless in developer mode.
#include "app/ui/map_image_commands.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(MapImageCommands, TooLargeImagesAreRefusedWithTheirSize)
{
    const std::string message = MapImageTooLargeMessage(15000, 12000, false);
    EXPECT_EQ(message, "This Map image is too large to save.\r\n\r\n15000 x 12000 = 515 MBytes (uncompressed)");
    EXPECT_EQ(MapImageTooLargeMessage(15000, 12000, true), "");
    EXPECT_NE(MapImageTooLargeMessage(16667, 10000, false), "");  // 166,670,000
    EXPECT_EQ(MapImageTooLargeMessage(166666667, 1, false), "");  // the limit itself is saved
}

}  // namespace
}  // namespace app
