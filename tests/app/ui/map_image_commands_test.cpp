// Saving the map as an image: the size limit of the save (more than 166,666,667 pixels is
// refused with the size in megabytes, unless in developer mode), and the two-colour save
// from the main window's menu.
#include "app/ui/map_image_commands.h"

#include "core/command_registry.h"
#include "core/ui/form_registry.h"
#include "tests/support/program_fixture.h"

#include <QAbstractButton>
#include <QImage>

#include <gtest/gtest.h>

#include <vector>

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

using MapImageSave = testsupport::DemoMapTest;

// The two-colour image is drawn whole with the cursor zoom window off, which comes back
// after; the colour save leaves it where it is.
TEST_F(MapImageSave, TheZoomWindowIsOffWhileATwoColourImageIsDrawn)
{
    auto* button = form->findChild<QAbstractButton*>("bZoomWindow");
    ASSERT_NE(button, nullptr);
    if (!button->isChecked()) button->click();
    QWidget* zoom = core::FindForm("fmZoom");
    ASSERT_NE(zoom, nullptr);
    ASSERT_TRUE(zoom->isVisible());
    struct Watch : QObject {
        std::vector<QEvent::Type> seen;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Hide || event->type() == QEvent::Show) seen.push_back(event->type());
            return false;
        }
    };
    struct Case {
        const char* command;
        const char* file;
        bool oneBit;
        std::vector<QEvent::Type> zoomEvents;
    };
    for (const Case& c : {Case{"BlackWhiteImage1Click", "mono.png", true, {QEvent::Hide, QEvent::Show}},
                          Case{"ColorImage1Click", "colour.png", false, {}}}) {
        SCOPED_TRACE(c.command);
        Watch watch;
        zoom->installEventFilter(&watch);
        dialogs.AcceptFile(Path(c.file));
        ASSERT_TRUE(core::RunCommand(c.command));
        zoom->removeEventFilter(&watch);
        const QImage saved(QString::fromStdString(Path(c.file)));
        ASSERT_FALSE(saved.isNull());
        EXPECT_EQ(saved.size(), QSize(1200, 900));
        EXPECT_EQ(saved.depth() == 1, c.oneBit);
        EXPECT_EQ(watch.seen, c.zoomEvents);
        EXPECT_TRUE(zoom->isVisible());
        EXPECT_TRUE(button->isChecked());
    }
}

}  // namespace
}  // namespace app
