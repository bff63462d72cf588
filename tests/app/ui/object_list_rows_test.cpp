// The track point list and the point list in the running program: a list whose track or set
// loses points elsewhere (cleared, split, reloaded, swapped, its map closed, points deleted)
// is filled anew, never reads a freed point and never acts on a point of another track; the
// dialog it opens writes nothing to a point that went meanwhile; the altitude command
// rewrites its cells; both lists mark the selected point on the map and take the mark away
// when they close, and roll up.
#include "app/ui/main_form.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/ui/form_registry.h"
#include "core/ui/labelled_controls.h"
#include "data/elevation_source.h"
#include "data/point_file.h"
#include "data/point_sets.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "geodesy/datums.h"
#include "mapview/map_click_actions.h"
#include "mapview/position_markers.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/program_fixture.h"
#include "windows/ui/map_object_lists.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "windows/ui/append_points_dialog.h"
#include "windows/ui/point_control_window.h"
#include "windows/ui/point_list_window.h"
#include "windows/ui/point_property_dialogs.h"
#include "windows/ui/point_set_properties_dialog.h"
#include "windows/ui/track_control_window.h"
#include "windows/ui/track_point_list_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QStringList>
#include <QMenu>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

namespace {

using platform::ModalResult;

// Track 1 in two sections (40 and 60 points), track 2 "Bravo" (90 points), track 3 (10
// points), all on the demo map; point sets 1 (20 points) and 2 "Wells" (30 points).
class ObjectListRows : public testsupport::DemoMapTest {
protected:
    void SetUp() override
    {
        DemoMapTest::SetUp();
        if (HasFatalFailure()) return;
        AddTrack(1, "Alpha", 100, 40);
        AddTrack(2, "Bravo", 90, 0);
        AddTrack(3, "Charlie", 10, 0);
        AddPoints(1, "", 20);
        AddPoints(2, "Wells", 30);
        trackControl = dynamic_cast<windows::TfmTrackControl*>(core::GetForm("fmTrackControl"));
        pointControl = dynamic_cast<windows::TfmPointControl*>(core::GetForm("fmPointControl"));
        ASSERT_TRUE(trackControl && pointControl);
        trackControl->FillTrackList();
        pointControl->FillSetList();
    }

    static void AddTrack(int track, const char* name, int points, int sectionAt)
    {
        for (int i = 0; i < points; ++i) {
            ASSERT_NE(data::AddTrackPoint(track, i == 0 || i == sectionAt, 45000 + i / 1440.0, 100 + track,
                                          -29.9 + i * 0.008, 45.1 + track * 0.1),
                      nullptr);
            ++data::TrackTable[track].PointCount;
        }
        data::TrackTable[track].TrackName = name;
        data::TrackTable[track].TrackShown = true;
        data::TrackHooks().UpdateTrackRow(track);  // as every reader tells Track Control
    }
    static void AddPoints(int set, const char* name, int points)
    {
        for (int i = 0; i < points; ++i) {
            ASSERT_NE(data::AddPoint(set, "P" + std::to_string(i), "a", i, 0, "c", "b", -29.8 + i * 0.01,
                                     45.2 + set * 0.05),
                      nullptr);
            ++data::PointSetTable[set].PointCount;
        }
        data::PointSetTable[set].SetName = name;
        data::PointHooks().UpdateSetRow(set);  // as every reader tells Point Control
    }

    windows::TfmTrackList* OpenTrackList(int track)
    {
        trackControl->show();
        trackControl->TrackList->setCurrentItem(trackControl->TrackList->topLevelItem(track - 1));
        trackControl->findChild<QAbstractButton*>("bTrackList")->click();
        QCoreApplication::processEvents();
        return windows::TfmTrackList::Live();
    }
    windows::TfmPointList* OpenPointList(int set)
    {
        pointControl->show();
        pointControl->TrackList->setCurrentItem(pointControl->TrackList->topLevelItem(set - 1));
        pointControl->findChild<QAbstractButton*>("bTrackList")->click();
        QCoreApplication::processEvents();
        return windows::TfmPointList::Live();
    }
    static void SelectRow(QTreeView& list, int row)
    {
        list.setCurrentIndex(list.model()->index(row, 0));
        list.selectionModel()->select(list.model()->index(row, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    windows::TfmTrackControl* trackControl = nullptr;
    windows::TfmPointControl* pointControl = nullptr;
};

TEST_F(ObjectListRows, TheTrackPointListFollowsItsTrackAndNeverActsOnAnotherTracksPoint)
{
    struct Change {
        const char* what;
        std::function<void()> run;
    };
    const Change changes[] = {
        {"Split in Track Control",
         [this] {
             dialogs.messageAnswers = {ModalResult::Yes};
             trackControl->findChild<QAbstractButton*>("bSplit")->click();
         }},
        {"Map > Clear All Tracks",
         [this] {
             dialogs.messageAnswers = {ModalResult::Yes};
             ASSERT_TRUE(core::RunCommand("ClearPlotTrail1Click"));
         }},
        {"another file loaded into the track",
         [this] { ASSERT_TRUE(data::ReadTrackFile(2, Path("demo/demo.plt"), true)); }},
        {"File > Close Map, then another map opened",
         [this] {
             ASSERT_TRUE(core::RunCommand("CloseMap1Click"));
             AddTrack(2, "Delta", 70, 0);
             dialogs.AcceptFile(Path("demo/demo.map"));
             ASSERT_TRUE(core::RunCommand("LoadMapClick"));
         }},
        {"the track moved down in Track Control",
         [this] { trackControl->findChild<QAbstractButton*>("SpeedButton3")->click(); }},
    };
    // Each command checks the rows itself: either may be the first after the change.
    for (const Change& change : changes)
        for (const bool deleteFirst : {false, true}) {
            SCOPED_TRACE(change.what);
            SCOPED_TRACE(deleteFirst ? "Delete first" : "Properties first");
            data::ClearAllTracks(true);
            AddTrack(1, "Alpha", 100, 40);
            AddTrack(2, "Bravo", 90, 0);
            AddTrack(3, "Charlie", 10, 0);
            windows::TfmTrackList* list = OpenTrackList(2);
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->Model->rowCount(), 90);
            SelectRow(*list->List1, 89);

            change.run();
            const auto counts = [] {
                std::vector<int> n;
                for (int t = 1; t <= 4; ++t) n.push_back(data::TrackTable[t].PointCount);
                return n;
            };
            const std::vector<int> before = counts();
            // At once, before the list had a chance to follow: the old rows act on nothing.
            dialogs.asked.clear();
            if (deleteFirst) {
                list->bDeleteClick();
                EXPECT_EQ(counts(), before);
                EXPECT_TRUE(dialogs.asked.empty());
            } else {
                list->bPropertiesClick();
                EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"There is no Track Point Selected"}));
                list->bDeleteClick();
                EXPECT_EQ(counts(), before);
            }
            QCoreApplication::processEvents();
            // The list shows its track as it is now (a move in Track Control takes it along).
            const int t = list->TrackNumber;
            EXPECT_EQ(list->Model->rowCount(), data::TrackTable[t].PointCount);
            EXPECT_EQ(list->windowTitle().toStdString(),
                      "Track List - [" + std::to_string(t) + "] " + data::TrackTable[t].TrackName);
            list->List1->viewport()->repaint();
            list->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

TEST_F(ObjectListRows, TheTrackPointListFollowsATrackClearedWhileItWaits)
{
    windows::TfmTrackList* list = OpenTrackList(2);
    ASSERT_NE(list, nullptr);
    SelectRow(*list->List1, 89);
    data::ClearTrack(2, true);
    AddTrack(2, "Echo", 90, 0);  // the freed points' memory is taken again
    QCoreApplication::processEvents();
    EXPECT_EQ(list->windowTitle(), "Track List - [2] Echo");
    ASSERT_EQ(list->Model->rowCount(), 90);
    EXPECT_TRUE(list->Rows().SelectedLiveRows().empty());
    list->bDeleteClick();
    EXPECT_EQ(data::TrackTable[2].PointCount, 90);
}

// The properties dialog stays open while a reader replaces the track: Save writes nothing
// to the point that now sits where the edited one was.
TEST_F(ObjectListRows, TrackPointPropertiesWriteNothingOnceTheTrackWasCleared)
{
    windows::TfmTrackList* list = OpenTrackList(2);
    ASSERT_NE(list, nullptr);
    SelectRow(*list->List1, 89);
    OnNext<windows::TfmTpProperties>([](windows::TfmTpProperties& dialog) {
        data::ClearTrack(2, true);
        AddTrack(2, "Echo", 90, 0);
        dialog.cAltitude->setText("5");
        dialog.bSave->click();
    });
    list->bPropertiesClick();
    for (const data::TTrackPointRec* p = data::TrackTable[2].Head; p; p = p->Next) EXPECT_EQ(p->Altitude, 102.0f);
    QCoreApplication::processEvents();
    EXPECT_EQ(list->windowTitle(), "Track List - [2] Echo");
    EXPECT_TRUE(list->Rows().SelectedLiveRows().empty());
}

// A track point made on the map opens its properties; track 1 is replaced meanwhile. The
// point that now takes the new point's memory keeps its on-map control.
TEST_F(ObjectListRows, ANewTrackPointsDialogLeavesThePointThatReplacedItAlone)
{
    trackControl->findChild<QAbstractButton*>("bOpenTrackProp")->setChecked(true);
    data::TTrackPointRec* made = data::AddTrackPoint(1, 0, 45000, -777, -29.5, 45.3);
    ASSERT_NE(made, nullptr);
    ++data::TrackTable[1].PointCount;
    data::TrackTable[1].TrackSaved = true;
    OnNext<windows::TfmTpProperties>([this](windows::TfmTpProperties& dialog) {
        data::ClearTrack(1, true);
        AddTrack(1, "Foxtrot", 150, 0);
        for (data::TTrackPointRec* p = data::TrackTable[1].Head; p; p = p->Next)
            pane->Objects().CreateTrackPointControl(p, "visible");
        dialog.bCancel->click();
    });
    mapview::ClickHooks().TrackPointCreated(made);
    for (const data::TTrackPointRec* p = data::TrackTable[1].Head; p; p = p->Next) ASSERT_NE(p->Control, nullptr);
}

// A track point or point made by a click on the map opens its properties, and its track or
// set is cleared and filled anew meanwhile: the count stays the number of points there are.
TEST_F(ObjectListRows, ANewPointsStoreReplacedWhileItsPropertiesAreOpenKeepsItsCount)
{
    trackControl->findChild<QAbstractButton*>("bOpenTrackProp")->setChecked(true);
    pointControl->findChild<QAbstractButton*>("bOpenPointProp")->setChecked(true);
    mapview::MapClick click;
    click.imageX = click.paneX = 300;
    click.imageY = click.paneY = 300;

    core::TheMapSession().MapToolMode = mapview::kToolTrackPoint;
    OnNext<windows::TfmTpProperties>([](windows::TfmTpProperties& dialog) {
        data::ClearTrack(1, true);
        AddTrack(1, "Golf", 5, 0);
        dialog.bCancel->click();
    });
    mapview::RunMapClick(click);
    int points = 0;
    for (const data::TTrackPointRec* p = data::TrackTable[1].Head; p; p = p->Next) ++points;
    EXPECT_EQ(points, 5);
    EXPECT_EQ(data::TrackTable[1].PointCount, 5);

    core::TheMapSession().MapToolMode = mapview::kToolPoint;
    OnNext<windows::TfmPtProperties>([](windows::TfmPtProperties& dialog) {
        data::ClearPointSet(1, true);
        AddPoints(1, "Hotel", 5);
        dialog.bCancel->click();
    });
    mapview::RunMapClick(click);
    points = 0;
    for (const data::PointRecord* p = data::PointSetTable[1].Head; p; p = p->Next) ++points;
    EXPECT_EQ(points, 5);
    EXPECT_EQ(data::PointSetTable[1].PointCount, 5);
    core::TheMapSession().MapToolMode = mapview::kToolNone;
}

TEST_F(ObjectListRows, AddAltitudeFromTheMoreMenuRewritesTheAltitudeCells)
{
    struct Ground : data::ElevationSource {
        data::ElevationReading Elevation(double, double, int, char) override
        {
            data::ElevationReading r;
            r.Elevation = 1234;
            return r;
        }
        bool DisplayOn() const override { return false; }
        void ShowElevationAt(double, double, int) override {}
    } ground;
    data::ElevationSource* installed = data::InstalledElevationSource();
    data::InstallElevationSource(&ground);
    core::TheSettings().ElevationSettings.UseElevation = true;
    windows::TfmTrackList* list = OpenTrackList(3);
    ASSERT_NE(list, nullptr);

    list->findChild<QAbstractButton*>("bMenu")->click();
    EXPECT_TRUE(list->PopupMenu2->isVisible()) << "the menu pops up, nothing runs at once";
    ASSERT_EQ(list->PopupMenu2->actions().size(), 1);
    QAction* addAltitude = list->PopupMenu2->actions().front();
    EXPECT_EQ(addAltitude->text(), "Add Altitude to Selected Track Points");
    list->PopupMenu2->hide();
    EXPECT_EQ(data::TrackTable[3].Head->Altitude, 103.0f);

    dialogs.asked.clear();
    addAltitude->trigger();
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"There are no Track Points Selected"}));

    SelectRow(*list->List1, 4);
    addAltitude->trigger();
    EXPECT_EQ(list->Model->Text(4, windows::TrackListModel::Alt), "1234");
    EXPECT_EQ(list->Model->index(4, windows::TrackListModel::Alt).data().toString(), "1234");
    EXPECT_EQ(list->Model->Text(3, windows::TrackListModel::Alt), "103");
    EXPECT_FALSE(data::TrackTable[3].TrackSaved);
    data::InstallElevationSource(installed);
}

TEST_F(ObjectListRows, ThePointListFollowsItsSetAndNeverReadsAFreedPoint)
{
    ASSERT_TRUE(data::WritePointFile(2, Path("wells.pnt")));
    struct Change {
        const char* what;
        std::function<void()> run;
    };
    const Change changes[] = {
        {"Clear in the set's properties",
         [this] {
             OnNext<windows::TfmPointProperties>([](windows::TfmPointProperties& dialog) {
                 dialog.findChild<QAbstractButton*>("bClear1")->click();
                 dialog.findChild<QAbstractButton*>("bClose")->click();
             });
             pointControl->findChild<QAbstractButton*>("bProperties")->click();
         }},
        {"a point file loaded into the set",
         [this] { ASSERT_TRUE(data::ReadPointFile(2, Path("wells.pnt"), true)); }},
        {"the set moved up in Point Control",
         [this] { pointControl->findChild<QAbstractButton*>("SpeedButton2")->click(); }},
        {"File > Close Map",
         [] { ASSERT_TRUE(core::RunCommand("CloseMap1Click")); }},
    };
    // Each command checks the rows itself: either may be the first after the change.
    for (const Change& change : changes)
        for (const bool deleteFirst : {false, true}) {
            SCOPED_TRACE(change.what);
            SCOPED_TRACE(deleteFirst ? "Delete first" : "Properties first");
            data::ClearAllPointSets(true);
            AddPoints(1, "", 20);
            AddPoints(2, "Wells", 30);
            windows::TfmPointList* list = OpenPointList(2);
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->Model->rowCount(), 30);
            SelectRow(*list->List1, 29);

            change.run();
            list->List1->viewport()->repaint();  // the rows show what they hold, not the freed points
            const auto counts = [] {
                std::vector<int> n;
                for (int set = 1; set <= 3; ++set) n.push_back(data::PointSetTable[set].PointCount);
                return n;
            };
            const std::vector<int> before = counts();
            dialogs.asked.clear();
            if (deleteFirst) {
                // Were the stale row taken for a point, the question would be answered Yes.
                dialogs.messageAnswers = {ModalResult::Yes};
                list->bDeleteClick();
                EXPECT_TRUE(dialogs.asked.empty());
                dialogs.messageAnswers.clear();
            } else {
                list->bPropertiesClick();
                EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"There is no Point Selected"}));
            }
            EXPECT_EQ(counts(), before);
            QCoreApplication::processEvents();
            // The list shows its set as it is now (a move in Point Control takes it along).
            const int set = list->SetNumber;
            EXPECT_EQ(list->Model->rowCount(), data::PointSetTable[set].PointCount);
            EXPECT_EQ(list->windowTitle().toStdString(),
                      "Point List - [" + std::to_string(set) + "] " + data::PointSetTable[set].SetName);
            list->List1->viewport()->repaint();
            list->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

// A refill that keeps the place (here the degrees button) keeps the selected row, selected,
// though another row has the focus; without a selection it keeps the top visible row in
// view, and selects nothing.
TEST_F(ObjectListRows, ARefillKeepsTheSelectedRowElseTheTopVisibleRow)
{
    AddPoints(3, "Many", 90);
    const std::pair<const char*, std::function<QWidget*()>> lists[] = {
        {"track point list", [this]() -> QWidget* { return OpenTrackList(2); }},
        {"point list", [this]() -> QWidget* { return OpenPointList(3); }},
    };
    for (const auto& [name, open] : lists) {
        SCOPED_TRACE(name);
        QWidget* list = open();
        ASSERT_NE(list, nullptr);
        list->resize(list->width(), 300);
        auto* view = list->findChild<QTreeView*>("List1");
        ASSERT_NE(view, nullptr);
        QAbstractItemModel* model = view->model();
        ASSERT_EQ(model->rowCount(), 90);
        const auto shown = [view, model](int row) {
            const QRect r = view->visualRect(model->index(row, 0));
            return !r.isEmpty() && view->viewport()->rect().contains(r.center());
        };
        const auto selectedRows = [view] {
            std::vector<int> rows;
            for (const QModelIndex& i : view->selectionModel()->selectedRows()) rows.push_back(i.row());
            return rows;
        };

        SelectRow(*view, 60);
        view->selectionModel()->setCurrentIndex(model->index(10, 0), QItemSelectionModel::NoUpdate);
        list->findChild<QAbstractButton*>("bDeg")->click();
        EXPECT_EQ(selectedRows(), std::vector<int>{60});
        EXPECT_TRUE(shown(60));

        view->clearSelection();
        view->selectionModel()->setCurrentIndex(model->index(5, 0), QItemSelectionModel::NoUpdate);
        view->scrollTo(model->index(70, 0), QAbstractItemView::PositionAtTop);
        list->findChild<QAbstractButton*>("bDeg")->click();
        EXPECT_TRUE(selectedRows().empty());
        EXPECT_TRUE(shown(70));
        list->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Append Point Sets is made anew at each opening from Point Control: "from" is the set
// selected there and "To" starts at 1, whatever the last opening left in it.
TEST_F(ObjectListRows, AppendPointSetsOpensAnewEachTime)
{
    pointControl->show();
    pointControl->TrackList->setCurrentItem(pointControl->TrackList->topLevelItem(1));  // set 2
    QAbstractButton* append = pointControl->findChild<QAbstractButton*>("bAppend");
    ASSERT_NE(append, nullptr);
    OnNext<windows::TfmAppendPoints>([](windows::TfmAppendPoints& d) {
        EXPECT_EQ(d.cFrom->value(), 2);
        EXPECT_EQ(d.cTo->value(), 1);
        d.cTo->setValue(5);
        d.bCancel->click();
    });
    append->click();
    EXPECT_EQ(data::PointSetTable[5].PointCount, 0);
    OnNext<windows::TfmAppendPoints>([](windows::TfmAppendPoints& d) {
        EXPECT_EQ(d.cTo->value(), 1) << "the last opening's set";
        d.cTo->setValue(3);
        d.bAppend->click();
    });
    append->click();
    EXPECT_EQ(data::PointSetTable[3].PointCount, 30);
    EXPECT_TRUE(data::PointSetTable[3].SetShown);
}

// The map popup's "Delete" on points of set 1 while the list shows the set.
TEST_F(ObjectListRows, ThePointListFollowsPointsDeletedOnTheMap)
{
    windows::TfmPointList* list = OpenPointList(1);
    ASSERT_NE(list, nullptr);
    SelectRow(*list->List1, 0);
    data::PointRecord* first = data::PointSetTable[1].Head;
    pane->Objects().CreatePointControl(first, "visible");
    ASSERT_NE(first->Control, nullptr);
    mapview::HitResult hit;
    hit.Kind = data::MapObjectKind::Point;
    hit.Control = first->Control;
    hit.Point = data::HeldSetPoint(1, first);
    pane->Objects().SetPopupObject(hit);
    ASSERT_TRUE(core::RunCommand("Delete1Click"));
    list->List1->viewport()->repaint();
    list->bDeleteClick();
    EXPECT_EQ(data::PointSetTable[1].PointCount, 19);
    QCoreApplication::processEvents();
    EXPECT_EQ(list->Model->rowCount(), 19);
}

// The point files saved from Point Control's menu and from the point list end with the
// program folder current, also when their dialog is cancelled.
TEST_F(ObjectListRows, PointSavesLeaveTheProgramFolderCurrentAlsoWhenCancelled)
{
    const std::filesystem::path program = std::filesystem::canonical(core::GetProgramFolder());
    const std::filesystem::path elsewhere = std::filesystem::path(Path("Elsewhere"));
    std::filesystem::create_directories(elsewhere);
    struct Case {
        const char* what;
        std::function<void()> save;
    };
    const Case cases[] = {
        {"Save Active Points to a File", [this] { pointControl->PopupMenu2->actions().front()->trigger(); }},
        {"point list Save",
         [this] {
             windows::TfmPointList* list = OpenPointList(2);
             ASSERT_NE(list, nullptr);
             SelectRow(*list->List1, 1);
             dialogs.messageAnswers.push_back(ModalResult::Yes);
             list->bSaveClick();
         }},
    };
    for (const Case& c : cases) {
        for (const bool cancel : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (cancel ? ", cancelled" : ", saved"));
            dialogs.asked.clear();
            if (cancel) dialogs.CancelFile();
            else dialogs.AcceptFile(Path("saved.pnt"));
            std::filesystem::current_path(elsewhere);
            c.save();
            ASSERT_FALSE(dialogs.asked.empty());
            EXPECT_EQ(dialogs.asked.back().kind, "file");
            EXPECT_EQ(std::filesystem::current_path(), program);
        }
    }
}

// Each list marks its selected point on the map while its objects are shown, and takes the
// mark away when it closes.
TEST_F(ObjectListRows, EachListMarksTheSelectedPointAndClearsTheMarkWhenItCloses)
{
    struct Case {
        const char* list;
        const char* shownItem;
        std::function<QWidget*()> open;
        std::function<QTreeView*(QWidget*)> view;
        double lat, lon;  // of row 3
    };
    const Case cases[] = {
        {"track point list", "MenuShowTrack", [this]() -> QWidget* { return OpenTrackList(2); },
         [](QWidget* w) { return static_cast<windows::TfmTrackList*>(w)->List1; }, 45.3, -29.9 + 3 * 0.008},
        {"point list", "ShowPointsonMap1", [this]() -> QWidget* { return OpenPointList(2); },
         [](QWidget* w) { return static_cast<windows::TfmPointList*>(w)->List1; }, 45.3, -29.8 + 3 * 0.01},
    };
    const mapview::PositionMarkers& marks = mapview::ThePositionMarkers();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        QAction* shown = form->Item(c.shownItem);
        ASSERT_NE(shown, nullptr);
        shown->setChecked(true);
        QWidget* list = c.open();
        ASSERT_NE(list, nullptr);
        QTreeView* view = c.view(list);
        SelectRow(*view, 3);
        EXPECT_NEAR(marks.PlottedLat, c.lat, 1e-9);  // the demo map is on WGS 84
        EXPECT_NEAR(marks.PlottedLon, c.lon, 1e-9);

        shown->setChecked(false);
        SelectRow(*view, 5);
        EXPECT_NEAR(marks.PlottedLon, c.lon, 1e-9) << "not while the objects are hidden";
        shown->setChecked(true);

        list->findChild<QAbstractButton*>("bClose")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(marks.PlottedLat, -1);
        EXPECT_EQ(marks.PlottedLon, -1);
    }
}

TEST_F(ObjectListRows, EachListRollsUpAndDownByItsRollerButton)
{
    const std::pair<const char*, std::function<QWidget*()>> lists[] = {
        {"track point list", [this]() -> QWidget* { return OpenTrackList(2); }},
        {"point list", [this]() -> QWidget* { return OpenPointList(2); }},
    };
    for (const auto& [name, open] : lists) {
        SCOPED_TRACE(name);
        QWidget* list = open();
        ASSERT_NE(list, nullptr);
        const int height = list->height();
        auto* roll = list->findChild<QAbstractButton*>("RollButton");
        ASSERT_NE(roll, nullptr);
        roll->click();
        QCoreApplication::processEvents();
        EXPECT_LT(list->height(), height / 2);
        roll->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(list->height(), height);
        list->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The Delete key on the map feature and comment lists deletes the focused row without a
// question; a "Fixed" feature is reported and kept, a row already deleted stays as it is and
// keeps its texts, so that the user sees what was deleted.
TEST_F(ObjectListRows, TheDeleteKeyDeletesTheFocusedMapObjectWithoutAQuestion)
{
    data::MapFeatureTable[7].Lat = 45.3, data::MapFeatureTable[7].Lon = -29.5, data::MapFeatureTable[7].Name = "Gate";
    data::MapFeatureTable[7].Comment = "Locked", data::MapFeatureTable[7].SymbolFile = "gate.bmp";
    data::MapFeatureTable[7].Locked = 1;
    data::MapFeatureTable[8].Lat = 45.4, data::MapFeatureTable[8].Lon = -29.6, data::MapFeatureTable[8].Name = "Well";
    data::MapFeatureTable[8].Comment = "Fresh water", data::MapFeatureTable[8].SymbolFile = "well.bmp";
    data::MapCommentTable[9].Lat = 45.2, data::MapCommentTable[9].Lon = -29.4, data::MapCommentTable[9].Text = "Camp";
    const struct {
        const char* command;
        int slot;
        bool deleted;
        std::vector<std::string> told;
        QStringList texts;  // the text cells after the deletion
    } cases[] = {
        {"MapFeatureList1Click", 8, true, {}, {"Well", "Fresh water", "well.bmp"}},
        {"MapFeatureList1Click", 7, false,
         {"This is a \"Fixed\" Map Feature and cannot be deleted",  // at each press
          "This is a \"Fixed\" Map Feature and cannot be deleted"},
         {"Gate", "Locked", "gate.bmp"}},
        {"MapCommentList1Click", 9, true, {}, {"Camp"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " slot " + std::to_string(c.slot));
        dialogs.asked.clear();
        QString onMap;
        QStringList texts;
        OnNext<windows::TfmMapObjectList>([&](windows::TfmMapObjectList& list) {
            int row = 0;
            while (row < list.Model->rowCount() && list.Model->Rows()[std::size_t(row)].Slot != c.slot) ++row;
            ASSERT_LT(row, list.Model->rowCount());
            list.List->setCurrentIndex(list.Model->index(row, 0));
            list.List->setFocus();
            for (int press = 0; press < 2; ++press) {  // the second press finds the row deleted
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
                QCoreApplication::sendEvent(list.List, &key);
            }
            onMap = list.Model->index(row, 1).data().toString();
            for (int column = 4; column < list.Model->columnCount(); ++column)
                texts << list.Model->index(row, column).data().toString();
            list.reject();
        });
        ASSERT_TRUE(core::RunCommand(c.command));
        const bool gone = std::string(c.command) == "MapFeatureList1Click"
                              ? data::MapFeatureTable[std::size_t(c.slot)].Lat == 0
                              : data::MapCommentTable[std::size_t(c.slot)].Lat == 0;
        EXPECT_EQ(gone, c.deleted);
        EXPECT_EQ(onMap == "Deleted", c.deleted) << onMap.toStdString();
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(dialogs.Texts(), c.told);
    }
}

// "Set to the Datum of the currently Loaded Map" on the map object lists takes the datum of
// the map loaded now, also when the box shows "Datum of Loaded Map" already: after another
// datum became the map's, the positions are shown in it again and the hint names it.
TEST_F(ObjectListRows, TheMapDatumButtonOfTheMapObjectListsTakesTheMapsDatumNow)
{
    data::MapFeatureTable[7].Lat = 45.3, data::MapFeatureTable[7].Lon = -29.5, data::MapFeatureTable[7].Name = "Gate";
    data::MapCommentTable[9].Lat = 45.3, data::MapCommentTable[9].Lon = -29.5, data::MapCommentTable[9].Text = "Camp";
    core::TheMapSession().LatLonFormat = "d";
    const int mapDatum = core::TheMapSession().SourceDatumIndex;
    const int otherDatum = geodesy::FindDatumIndex("European 1950");
    ASSERT_NE(otherDatum, mapDatum);
    for (const auto& [command, slot] : {std::pair{"MapFeatureList1Click", 7}, std::pair{"MapCommentList1Click", 9}}) {
        SCOPED_TRACE(command);
        QString latitude, hint;
        OnNext<windows::TfmMapObjectList>([&](windows::TfmMapObjectList& list) {
            ASSERT_EQ(list.cDatum->currentIndex(), 0);
            core::TheMapSession().SourceDatumIndex = otherDatum;  // the map's datum is another now
            list.bMapDatum->click();
            int row = 0;
            while (row < list.Model->rowCount() && list.Model->Rows()[std::size_t(row)].Slot != slot) ++row;
            ASSERT_LT(row, list.Model->rowCount());
            latitude = list.Model->index(row, 2).data().toString().trimmed();
            hint = list.cDatum->toolTip();
            list.reject();
        });
        ASSERT_TRUE(core::RunCommand(command));
        core::TheMapSession().SourceDatumIndex = mapDatum;
        EXPECT_EQ(latitude, "45.300000");
        EXPECT_EQ(hint.toStdString(), geodesy::DatumTable[std::size_t(otherDatum)].Name);
    }
}

}  // namespace

// The map popup names a point of track 1 or set 1; a reader replaces the store while the
// menu is open. The popup's commands then act on nothing: the point that took the named
// one's memory is neither deleted, split, snapped, re-sectioned nor made a waypoint.
TEST_F(ObjectListRows, PopupCommandsActOnNothingOnceThePointsStoreWasReplaced)
{
    const auto snapshot = [](int track) {
        std::vector<std::tuple<double, double, int>> points;
        for (const data::TTrackPointRec* p = data::TrackTable[track].Head; p; p = p->Next)
            points.emplace_back(p->Lat, p->Lon, p->NewSegment);
        return points;
    };
    const auto setSnapshot = [] {
        std::vector<std::pair<double, double>> points;
        for (const data::PointRecord* p = data::PointSetTable[1].Head; p; p = p->Next) points.emplace_back(p->Lat, p->Lon);
        return points;
    };
    for (const char* command : {"Delete1Click", "DeleteSplittrack1Click", "TpCreateWaypoint1Click",
                                "NewTrackSection1Click", "SnaptoClosestTrackPoint1Click", "SnaptoClosestTrackLine1Click"}) {
        SCOPED_TRACE(command);
        data::TTrackPointRec* named = data::TrackTable[1].Head->Next->Next;
        pane->Objects().CreateTrackPointControl(named, "visible");
        mapview::HitResult hit;
        hit.Kind = data::MapObjectKind::TrackPoint;
        hit.Control = named->Control;
        hit.TrackPoint = data::HeldTrackPoint(1, named);
        pane->Objects().SetPopupObject(hit);
        data::ClearTrack(1, true);
        AddTrack(1, "Golf", 100, 40);
        const auto before = snapshot(1);
        const int waypoints = data::CountWaypoints();
        if (QAction* section = form->Item("NewTrackSection1")) section->setChecked(true);
        core::RunCommand(command);
        EXPECT_EQ(snapshot(1), before);
        EXPECT_EQ(data::TrackTable[1].PointCount, 100);
        EXPECT_EQ(data::CountWaypoints(), waypoints);
    }
    data::PointRecord* named = data::PointSetTable[1].Head->Next;
    pane->Objects().CreatePointControl(named, "visible");
    mapview::HitResult hit;
    hit.Kind = data::MapObjectKind::Point;
    hit.Control = named->Control;
    hit.Point = data::HeldSetPoint(1, named);
    pane->Objects().SetPopupObject(hit);
    data::ClearPointSet(1, true);
    AddPoints(1, "Hotel", 20);
    const auto before = setSnapshot();
    core::RunCommand("Delete1Click");
    EXPECT_EQ(setSnapshot(), before);
    EXPECT_EQ(data::PointSetTable[1].PointCount, 20);
}
