// Each object list window, open while its own Find Map opens another map over the same
// place, shows the new map at once: on the demo map every row is on the map; the other map
// is the demo image calibrated over the island's west half only (its map feature and
// comment moved east of it), so rows east of it read "No" afterwards without the list
// being reopened.
#include "app/ui/find_map_window.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/ui/form_registry.h"
#include "data/map_opening.h"
#include "tests/support/program_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

class ListWindowsFollowMap : public testsupport::DemoMapTest {
protected:
    void SetUp() override
    {
        DemoMapTest::SetUp();
        if (HasFatalFailure()) return;
        core::TheMapSession().KeepMapObjects = true;
        core::TheSettings().MapFindLockDir = false;
        core::TheProgramFiles().MapFilePath = Path("demo");
        WriteWestMap();
        // An event, a point and a track point in each half of the island, apart.
        int y = 450;
        for (const char* tool : {"bEvent", "bCreatePoint", "bTrackPoint"}) {
            form->Button(tool)->click();
            ClickImage(200, y += 60);
            ClickImage(1000, y);
            form->Button(tool)->click();
        }
        ASSERT_EQ(core::TheMapSession().MapToolMode, 0);
    }

    // The demo map's image and calibration, over longitudes 30 W to 29.5 W only, without
    // the demo's files; its feature and comment stand east of it.
    void WriteWestMap()
    {
        std::ifstream in(Path("demo/demo.map"), std::ios::binary);
        std::stringstream whole;
        whole << in.rdbuf();
        std::string text;
        std::string line;
        while (std::getline(whole, line))
            if (line.rfind("TF,", 0) != 0) text += line + "\n";
        ReplaceAll(text, "29,  0.0000,W", "29, 30.0000,W");
        ReplaceAll(text, " -29.000000,", " -29.500000,");
        ReplaceAll(text, "Demo Island\r", "Demo Island West\r");
        ReplaceAll(text, "-29.600000", "-29.300000");  // the feature
        ReplaceAll(text, "-29.960000", "-29.300000");  // the comment
        std::ofstream(Path("demo/west.map"), std::ios::binary) << text;
    }

    void ClickImage(int x, int y)
    {
        const mapview::PaneView view = pane->View();
        const QPoint at(int(std::lround(x * core::TheMapSession().ZoomPercent / 100)) - view.h,
                        int(std::lround(y * core::TheMapSession().ZoomPercent / 100)) - view.v);
        pane->MouseDown(Qt::LeftButton, Qt::NoModifier, at);
        pane->MouseUp(Qt::LeftButton, Qt::NoModifier, at);
    }

    // The list of the window: its report view.
    static QTreeView* ListOf(QWidget& window)
    {
        for (QTreeView* view : window.findChildren<QTreeView*>())
            if (view->model() && view->model()->columnCount() > 2) return view;
        return nullptr;
    }
    static std::vector<std::string> OnMapColumn(QWidget& window)
    {
        std::vector<std::string> texts;
        if (QTreeView* view = ListOf(window))
            for (int r = 0; r < view->model()->rowCount(); ++r)
                texts.push_back(view->model()->index(r, 1).data().toString().toStdString());
        return texts;
    }

    // The list's Find Map on its row, and "west.map" chosen in the Find Map window.
    void FindWestMapFrom(QWidget& window, int row)
    {
        QTreeView* view = ListOf(window);
        ASSERT_NE(view, nullptr);
        view->setCurrentIndex(view->model()->index(row, 0));
        window.findChild<QAbstractButton*>("bFindMap")->click();
        auto* finder = dynamic_cast<app::TfmGetMap1*>(core::FindForm("fmGetMap1"));
        ASSERT_TRUE(finder && finder->isVisible()) << "both maps hold the row";
        const QList<QListWidgetItem*> west = finder->MapList->findItems("west.map", Qt::MatchExactly);
        ASSERT_EQ(west.size(), 1);
        finder->MapList->setCurrentItem(west.front());
        finder->bSelect->click();
        ASSERT_EQ(core::TheMapSession().CurrentMapFile, Path("demo/west.map"));
    }
};

TEST_F(ListWindowsFollowMap, EachOpenListShowsTheMapItsFindMapOpened)
{
    const struct {
        const char* form;
        int row;  // a row on both maps
        std::function<void()> open;
    } lists[] = {
        {"fmWpView", 1, [] { core::RunCommand("WaypointList1Click"); }},  // Lighthouse
        {"fmEvView", 0, [] { core::RunCommand("EventList1Click"); }},
        {"fmMfList", 0, [] { core::RunCommand("MapFeatureList1Click"); }},
        {"fmMcList", 0, [] { core::RunCommand("MapCommentList1Click"); }},
        {"fmPointList", 0,
         [] {
             core::RunCommand("PointControl1Click");
             core::FindForm("fmPointControl")->findChild<QAbstractButton*>("bTrackList")->click();
         }},
        {"fmTrackList", 0,
         [] {
             core::RunCommand("TrackControl1Click");
             core::FindForm("fmTrackControl")->findChild<QAbstractButton*>("bTrackList")->click();
         }},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.form);
        bool checked = false;
        const auto check = [&] {
            QWidget* window = core::FindForm(list.form);
            ASSERT_TRUE(window && window->isVisible());
            // Closed however the check ends: a modal list left open would never return.
            const std::unique_ptr<QWidget, void (*)(QWidget*)> closer(window, [](QWidget* w) { w->close(); });
            const std::vector<std::string> before = OnMapColumn(*window);
            ASSERT_FALSE(before.empty());
            EXPECT_EQ(std::count(before.begin(), before.end(), "No"), 0) << testing::PrintToString(before);
            FindWestMapFrom(*window, list.row);
            const std::vector<std::string> after = OnMapColumn(*window);
            EXPECT_GT(std::count(after.begin(), after.end(), "No"), 0) << testing::PrintToString(after);
            checked = true;
        };
        // The waypoint, event, feature and comment lists are modal: checked in their loop.
        QTimer::singleShot(0, check);
        list.open();
        QApplication::processEvents();
        EXPECT_TRUE(checked);
        ASSERT_EQ(data::OpenMap(Path("demo/demo.map")), data::MapOpened);
    }
}

}  // namespace
