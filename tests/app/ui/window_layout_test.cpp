// Every window the program opens shows each of its controls whole: no control lies over
// another, the corner roll button covers nothing and no caption runs into a box.
#include "core/ui/form_registry.h"
#include "tests/support/program_fixture.h"
#include "tests/support/window_layout.h"

#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>

namespace {

class WindowLayout : public testsupport::DemoMapTest {};

TEST_F(WindowLayout, NoControlCoversAnotherInAnyWindow)
{
    const std::vector<std::string> names = core::BuiltFormNames();
    ASSERT_GT(names.size(), 50u);
    for (const std::string& name : names) {
        QWidget* window = core::GetForm(name);
        ASSERT_TRUE(window) << name;
        if (!window->isWindow()) continue;  // docked in the main window, checked with it
        window->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(testsupport::OverlappingControls(*window), "") << name;
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {  // each page in turn
            const int shown = tabs->currentIndex();
            for (int page = 0; page < tabs->count(); ++page) {
                tabs->setCurrentIndex(page);
                QCoreApplication::processEvents();
                EXPECT_EQ(testsupport::OverlappingControls(*window), "")
                    << name << " page " << tabs->tabText(page).toStdString();
            }
            tabs->setCurrentIndex(shown);
        }
        window->close();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(testsupport::OverlappingControls(*form), "") << "main window";

    // The menu items whose windows are made on the spot rather than registered.
    for (const char* item : {"ChangeTrackLogFileName1"}) {
        QAction* action = form->Item(item);
        ASSERT_TRUE(action) << item;
        std::string found = "<no window>";
        QTimer::singleShot(0, [&found] {
            if (QWidget* window = QApplication::activeModalWidget()) {
                found = testsupport::OverlappingControls(*window);
                window->close();
            }
        });
        action->trigger();
        EXPECT_EQ(found, "") << item;
    }
}

}  // namespace
