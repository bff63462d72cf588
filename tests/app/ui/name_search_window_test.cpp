// Name Search opened and closed from the main window, shown or docked at its edge: the
// "Name Search" menu item and tool button stay down exactly while it is open, the button
// closes it in either state, and a docked window never shows itself empty beside its panel.
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/ui/form_registry.h"
#include "tests/support/program_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

struct NameSearchWindowTest : testsupport::ProgramTest {
    QAction* Item() const { return form->findChild<QAction*>("NameSearch1"); }
    QAbstractButton* Button() const { return form->findChild<QAbstractButton*>("bNameSearch"); }
    QWidget* Window() const
    {
        QWidget* window = core::FindForm("fmNameSearch");
        return window && (window->isVisible() || form->findChild<QDockWidget*>("NSpanel")) ? window : nullptr;
    }
    // Both down or both up, as the window is open or not.
    void ExpectMarked(bool open) const
    {
        ASSERT_NE(Item(), nullptr);
        ASSERT_NE(Button(), nullptr);
        EXPECT_EQ(Item()->isChecked(), open);
        EXPECT_EQ(Button()->isChecked(), open);
    }
};

TEST_F(NameSearchWindowTest, ItsItemAndButtonFollowEachWayOfClosing)
{
    struct Case {
        const char* name;
        bool docked;
        std::function<void(QWidget&, QPushButton&)> close;  // the window, its Close
    };
    const Case cases[] = {
        {"Close", false, [](QWidget&, QPushButton& b) { b.click(); }},
        {"title bar", false, [](QWidget& w, QPushButton&) { w.close(); }},
        {"tool button", false, [this](QWidget&, QPushButton&) { Button()->click(); }},
        {"menu item", false, [](QWidget&, QPushButton&) { core::RunCommand("NameSearch1Click"); }},
        {"Close, docked", true, [](QWidget&, QPushButton& b) { b.click(); }},
        {"tool button, docked", true, [this](QWidget&, QPushButton&) { Button()->click(); }},
        {"menu item, docked", true, [](QWidget&, QPushButton&) { core::RunCommand("NameSearch1Click"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button()->click();
        QPointer<QWidget> window = Window();
        ASSERT_NE(window, nullptr);
        ExpectMarked(true);
        auto* closeButton = window->findChild<QPushButton*>("bClose");  // moves with the panel
        ASSERT_NE(closeButton, nullptr);
        if (c.docked) {
            window->findChild<QCheckBox*>("cLocked")->click();
            EXPECT_FALSE(window->isVisible());
            ASSERT_NE(form->findChild<QDockWidget*>("NSpanel"), nullptr);
            ExpectMarked(true);
        }
        c.close(*window, *closeButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull() || !window->isVisible());
        EXPECT_EQ(form->findChild<QDockWidget*>("NSpanel"), nullptr);
        ExpectMarked(false);
        core::WriteSetting(core::keys::NameSearchDocked, false);
    }
}

TEST_F(NameSearchWindowTest, OpenedDockedOnlyItsPanelShows)
{
    core::WriteSetting(core::keys::NameSearchDocked, true);
    ASSERT_TRUE(core::RunCommand("NameSearch1Click"));
    QWidget* window = core::FindForm("fmNameSearch");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    auto* panel = form->findChild<QDockWidget*>("NSpanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    ExpectMarked(true);

    ASSERT_TRUE(core::RunCommand("NameSearch1Click"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form->findChild<QDockWidget*>("NSpanel"), nullptr);
    ExpectMarked(false);
    core::WriteSetting(core::keys::NameSearchDocked, false);
}

// The program ending with the panel docked leaves nothing behind, and the next start opens
// it docked again.
TEST_F(NameSearchWindowTest, TheProgramEndsWithItDocked)
{
    core::WriteSetting(core::keys::NameSearchDocked, true);
    ASSERT_TRUE(core::RunCommand("NameSearch1Click"));
    ASSERT_NE(form->findChild<QDockWidget*>("NSpanel"), nullptr);
    struct Shows : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::Show;
            return false;
        }
    } shows;
    core::FindForm("fmNameSearch")->installEventFilter(&shows);
    Restart();
    EXPECT_EQ(shows.count, 0);  // not shown again, empty, on its way out
    EXPECT_EQ(form->findChild<QDockWidget*>("NSpanel"), nullptr);
    ASSERT_TRUE(core::RunCommand("NameSearch1Click"));
    QWidget* window = core::FindForm("fmNameSearch");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_NE(form->findChild<QDockWidget*>("NSpanel"), nullptr);
    ExpectMarked(true);
    core::WriteSetting(core::keys::NameSearchDocked, false);
}

// Until a database was chosen, "Load" starts where the program keeps its databases, the
// folder opened at start-up: the "Name Search" folder when there is one.
TEST_F(NameSearchWindowTest, LoadStartsInTheProgramsNameSearchFolder)
{
    const std::string program = core::GetProgramFolder();
    for (const bool withFolder : {false, true}) {
        SCOPED_TRACE(withFolder ? "with the folder" : "without it");
        const std::string names = program + "/Name Search";
        if (withFolder) std::filesystem::create_directories(names);
        ASSERT_TRUE(core::RunCommand("NameSearch1Click"));
        QWidget* window = core::FindForm("fmNameSearch");
        ASSERT_NE(window, nullptr);
        auto* load = window->findChild<QPushButton*>("bLoad");
        ASSERT_NE(load, nullptr);
        dialogs.CancelFile();
        load->click();
        ASSERT_FALSE(dialogs.startFolders.empty());
        EXPECT_EQ(std::filesystem::path(dialogs.startFolders.back()), std::filesystem::path(withFolder ? names : program));
        window->close();
    }
}

}  // namespace
