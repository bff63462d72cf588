// The main window's grid command: the map is drawn again once the grid window has closed;
// on a blank map, which has no file yet, Save keeps the grid for the map's own save.
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "mapview/ui/grid_config_window.h"
#include "tests/support/program_fixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QPushButton>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

class GridWindowCommand : public testsupport::DemoMapTest {};

TEST_F(GridWindowCommand, MapIsRepaintedWhenTheGridWindowCloses)
{
    QCoreApplication::processEvents();
    struct PaintCount final : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    } count;
    int paintsWhileOpen = -1;
    // Closed untouched: no change of the grid repainted the map meanwhile.
    OnNext<mapview::TfmGridConfig>([&](mapview::TfmGridConfig& window) {
        QCoreApplication::processEvents();
        form->Map3->installEventFilter(&count);
        paintsWhileOpen = count.paints;
        window.close();
    });
    ASSERT_TRUE(core::RunCommand("Grids1Click"));
    QCoreApplication::processEvents();
    form->Map3->removeEventFilter(&count);
    EXPECT_EQ(paintsWhileOpen, 0);
    EXPECT_GT(count.paints, 0);
}

TEST_F(GridWindowCommand, SaveOnABlankMapKeepsTheGridForTheMapsOwnSave)
{
    ASSERT_NE(form->Item("ClearMap1"), nullptr);
    form->Item("ClearMap1")->trigger();  // Map > Blank Map
    ASSERT_TRUE(core::IsBlank(core::TheMapSession().MapFileName));
    ASSERT_TRUE(core::TheMapSession().ImageLoaded);
    const QStringList before = QDir::current().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const std::size_t shownBefore = dialogs.Texts().size();

    bool stayedUnsaved = false;
    OnNext<mapview::TfmGridConfig>([&](mapview::TfmGridConfig& window) {
        window.cLLGridSpacing->setCurrentIndex(window.cLLGridSpacing->findData("10 Min"));
        window.BitBtn1->click();
        stayedUnsaved = window.LatLonUnsaved();
        window.close();
    });
    ASSERT_TRUE(core::RunCommand("Grids1Click"));
    // Said in the program's words, no file tried, and nothing written yet.
    const std::vector<std::string> shown = dialogs.Texts();
    ASSERT_EQ(shown.size(), shownBefore + 1);
    EXPECT_EQ(shown.back(), "This Map has no Map File yet. Use Save Map File to save it.");
    EXPECT_TRUE(stayedUnsaved);
    EXPECT_EQ(QDir::current().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);

    // The map's own save writes the grid that Save kept.
    const std::string saved = dir.filePath("blank.map").toStdString();
    dialogs.AcceptFile(saved);
    ASSERT_NE(form->Item("SaveMap1"), nullptr);
    form->Item("SaveMap1")->trigger();
    std::ifstream in(saved, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::size_t setup = text.str().find("LL Grid Setup\r\n");
    ASSERT_NE(setup, std::string::npos) << text.str();
    EXPECT_NE(text.str().find("10 Min", setup), std::string::npos) << text.str();
    EXPECT_EQ(dialogs.Texts().back(), "Save Map File");  // the file box, no error after it
}

}  // namespace
