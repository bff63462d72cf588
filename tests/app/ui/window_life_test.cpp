// Windows that closing frees, opened from the menus again after another map was loaded,
// show the map of that moment; and the close work of the windows that have some runs on
// every way they close, their owner closing and the program's end included.
#include "core/command_registry.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/ui/color_combo.h"
#include "core/ui/form_registry.h"
#include "data/map_opening.h"
#include "data/map_pixel.h"
#include "data/object_tables.h"
#include "data/place_names.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "geodesy/datums.h"
#include "geodesy/grid_dispatch.h"
#include "mapview/map_print_state.h"
#include "mapview/ui/create_map_view_window.h"
#include "mapview/ui/print_area_window.h"
#include "mapview/ui/print_map_window.h"
#include "tests/support/map_data_text.h"
#include "tests/support/program_fixture.h"
#include "ui_fmNameSearch.h"
#include "windows/ui/adv_name_search_window.h"
#include "windows/ui/event_windows.h"
#include "windows/ui/name_search_window.h"
#include "windows/ui/print_list_windows.h"
#include "windows/ui/waypoint_list_window.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using mapview::TfmPrintDRG;
using mapview::TfmPrintSel;

// Delivers the key press straight to the widget with sendEvent, so it needs no keyboard focus and
// the widget has handled it by the time the call returns. QDialog's own key handling turns Escape
// into reject().
void PressEscape(QWidget& w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
}

class WindowLife : public testsupport::DemoMapTest {
protected:
    // A second map of other proportions and datum: 600 x 1200 pixels, 45.6 N 30 W to 45 N 29.5 W
    // on European 1950.
    void LoadTallMap()
    {
        // Pixels of a new QImage are uninitialised, so the fill gives the file defined contents.
        // The portrait shape is what later tells this map's thumbnail from the landscape demo's.
        QImage image(600, 1200, QImage::Format_RGB32);
        image.fill(Qt::white);
        ASSERT_TRUE(image.save(QString::fromStdString(Path("tall.png"))));
        using testsupport::LatLonPointLine;
        // The stream is a temporary that ends with this statement, so the file is written out and
        // closed before OpenMap reads it. The two points pin opposite corners: 0.6 degrees of
        // latitude over 1200 pixels is 0.0005 degrees a pixel, with west longitudes negative.
        std::ofstream(Path("tall.map"), std::ios::binary) << testsupport::MapDataText(
            Path("tall.png"), "European 1950", "Latitude/Longitude",
            {LatLonPointLine(1, 0, 0, 45.6, -30), LatLonPointLine(2, 600, 1200, 45.0, -29.5),
             testsupport::kEndOfCalibration, "IWH,Map Image Width/Height,600,1200"},
            "Tall");
        // A failing ASSERT here leaves this helper alone, not the test that called it, which then
        // goes on with whatever map is open.
        ASSERT_EQ(data::OpenMap(Path("tall.map")), data::MapOpened);
        ASSERT_EQ(core::TheMapSession().MapImageWidth, 600);
        ASSERT_EQ(core::TheMapSession().MapImageHeight, 1200);
    }

    // What the Print Map window shows at an opening from the menu; with the selection button
    // offered, the area dragged over the whole thumbnail.
    struct PrintMapOpening {
        bool selectOffered = false;
        int modesOffered = 0;
        QImage thumbnail;
        // Map pixels per thumbnail pixel across and down. They stay 0 when the selection window
        // was not opened, so divide by them only after checking that the thumbnail is not null.
        double sx = 0, sy = 0;
    };
    // The handler for the window is registered before the command runs and writes into the local
    // seen by reference. That works because the handler closes the window and the command returns
    // before seen is handed back.
    PrintMapOpening OpenPrintMap()
    {
        PrintMapOpening seen;
        OnNext<TfmPrintDRG>([&seen](TfmPrintDRG& window) {
            seen.selectOffered = !window.bSelect->isHidden();
            // isHidden() reports a button's own hidden state, whereas isVisible() would also
            // depend on whether the window around it is shown yet.
            for (QAbstractButton* b : window.page4Items->buttons()) seen.modesOffered += b->isHidden() ? 0 : 1;
            if (seen.selectOffered) {
                // The selecting mode is set and its click handler called directly before the
                // selection button is pressed, so the window has taken the mode by then.
                window.SelectMode(mapview::MapPrintMode::SelectedFit);
                window.rgPage4Click();
                // Registered inside the outer handler and ahead of the click that opens the
                // selection window, since that window has to be answered before the click can
                // return.
                OnNext<TfmPrintSel>([&seen](TfmPrintSel& selection) {
                    seen.thumbnail = selection.Thumbnail;
                    seen.sx = selection.ScaleX();
                    seen.sy = selection.ScaleY();
                    selection.PaintBox1MouseDown({0, 0});
                    // The release point lies one past the last thumbnail pixel, so the drag spans
                    // the full width and height. Multiplied by the scale this gives the exact map
                    // size: width * (600 / width) is 600, while width - 1 would fall short.
                    selection.PaintBox1MouseUp({selection.Thumbnail.width(), selection.Thumbnail.height()});
                    selection.bClose->click();
                });
                window.bSelect->click();
            }
            window.bCancel->click();
        });
        EXPECT_TRUE(core::RunCommand("PrintDRGMaptoScale1Click"));
        return seen;
    }
};

TEST_F(WindowLife, PrintMapAfterAnotherMapSelectsOnTheNewMap)
{
    // The first opening leaves a selection of the whole demo map, 1200 x 900, in the shared print
    // state. The second opening has to replace both that and the thumbnail.
    const PrintMapOpening demo = OpenPrintMap();
    ASSERT_FALSE(demo.thumbnail.isNull());
    EXPECT_GT(demo.thumbnail.width(), demo.thumbnail.height());
    EXPECT_EQ(mapview::PrintState().selection.width, 1200);
    EXPECT_EQ(mapview::PrintState().selection.height, 900);

    LoadTallMap();
    const PrintMapOpening tall = OpenPrintMap();
    ASSERT_FALSE(tall.thumbnail.isNull());
    EXPECT_LT(tall.thumbnail.width(), tall.thumbnail.height()) << "the first map's thumbnail";
    // The scale must come from the new map's size. With a thumbnail of 200 x 400, for example, it
    // would be 3 both ways.
    EXPECT_DOUBLE_EQ(tall.sx, 600.0 / tall.thumbnail.width());
    EXPECT_DOUBLE_EQ(tall.sy, 1200.0 / tall.thumbnail.height());
    // The area is kept in the new map's pixels: the whole thumbnail is the whole map.
    const mapview::ImageRect& s = mapview::PrintState().selection;
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(s.width, 600);
    EXPECT_EQ(s.height, 1200);
}

TEST_F(WindowLife, PrintMapOffersTheModesOfTheMapOpenAtEachOpening)
{
    EXPECT_TRUE(OpenPrintMap().selectOffered);
    EXPECT_EQ(OpenPrintMap().modesOffered, 6);
    // A RIK map prints only what the window shows.
    const std::string image = core::TheMapSession().MapImageFileName;
    // Just the file name in the session changes; no such file is made and no map is opened, so the
    // modes offered have to follow from the name at the time of opening.
    core::TheMapSession().MapImageFileName = Path("area.rik");
    const PrintMapOpening rik = OpenPrintMap();
    EXPECT_FALSE(rik.selectOffered);
    EXPECT_EQ(rik.modesOffered, 2);
    // The name is put back before the last opening, which shows that the hidden modes return and
    // do not stay hidden from the opening before.
    core::TheMapSession().MapImageFileName = image;
    EXPECT_EQ(OpenPrintMap().modesOffered, 6);
}

TEST_F(WindowLife, PrintMapThumbnailMarksTheEventsTracksAndWaypoints)
{
    // The demo's coastal track in track 2, and an event in pure red away from the demo's waypoints.
    ASSERT_TRUE(data::ReadTrackFile(2, std::string(TROVIM_SOURCE_DIR) + "/resources/demo/demo.plt", true));
    data::TEventRec& event = data::EventTable[7];
    // The colour has red in its low byte, the reverse of qRgb's order, so 0x0000FF is expected on
    // the thumbnail as qRgb(255, 0, 0).
    event.Lat = 45.05, event.Lon = -29.05, event.ForeColor = 0x0000FF, event.Symbol = 1;
    const PrintMapOpening seen = OpenPrintMap();
    ASSERT_FALSE(seen.thumbnail.isNull());
    int x = 0, y = 0;
    data::LatLonToImagePixel(x, y, event.Lat, event.Lon);
    // LatLonToImagePixel fills x and y with map pixels, and dividing by the scale gives thumbnail
    // pixels. The event is rounded but the waypoints below are truncated: 100.7 becomes 101 here
    // and 100 there. Exact pixels are compared, so each must match the way its mark is drawn.
    const QPoint at(qRound(x / seen.sx), qRound(y / seen.sy));
    for (const QPoint step : {QPoint(0, 0), QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
        EXPECT_EQ(seen.thumbnail.pixel(at + step), qRgb(255, 0, 0)) << "event plus at " << step.x() << "," << step.y();

    int marked = 0;
    // Waypoint slots count from 1 up to and including WaypointSlots, so index 0 is left out.
    for (int n = 1; n <= data::WaypointSlots; ++n) {
        const data::WayPoints& wp = data::WaypointTable[std::size_t(n)];
        if (!data::IsUsedSlot(wp)) continue;
        data::LatLonToImagePixel(x, y, wp.Lat, wp.Lon);
        const QPoint centre(int(x / seen.sx), int(y / seen.sy));
        SCOPED_TRACE(wp.Name);
        // Two opposite corners, at -2 and +2 from the centre, fix the mark's place and its size of
        // five pixels a side.
        EXPECT_EQ(seen.thumbnail.pixel(centre + QPoint(-2, -2)), qRgb(0, 0, 0)) << "the square's black corner";
        EXPECT_EQ(seen.thumbnail.pixel(centre + QPoint(2, 2)), qRgb(0, 0, 0));
        ++marked;
    }
    // Without this count the loop would pass with no used slot at all, having compared nothing.
    EXPECT_GT(marked, 0) << "the demo map's waypoints";

    // The track, shown: a line in its colour through its points.
    const data::TTrackSlot& track = data::TrackTable[2];
    ASSERT_TRUE(track.TrackShown && track.Head);
    int points = 0, onLine = 0;
    // The points form a linked list that ends in null. Each comparison adds 1 to onLine when the
    // pixel at the point has the track's colour.
    for (const data::TTrackPointRec* p = track.Head; p; p = p->Next) {
        data::LatLonToImagePixel(x, y, p->Lat, p->Lon);
        ++points;
        onLine += seen.thumbnail.pixel(qRound(x / seen.sx), qRound(y / seen.sy)) ==
                  core::ColorFromTColor(track.TrackColor).rgb();
    }
    // More than half is enough, which leaves room for points whose rounded pixel has another
    // colour. Of 100 points 51 must match; 50 would fail.
    EXPECT_GT(onLine, points / 2) << onLine << " of " << points << " track points on a line of its colour";
}

// The waypoint and event printouts take the grid and the map's datum of each opening.
TEST_F(WindowLife, ListPrintWindowsShowTheGridAndDatumOfEachOpening)
{
    for (const char* command : {"PrintWaypointListClick", "PrintEventList1Click"}) {
        SCOPED_TRACE(command);
        struct Seen {
            QString grid, datumHint;
        };
        // Opens the printout once and closes it with Escape. The hint is read after
        // bMapDatumClick, so it shows the datum of the map open at that moment.
        auto open = [command] {
            Seen seen;
            OnNext<windows::ObjectListPrintWindow>([&seen](windows::ObjectListPrintWindow& window) {
                seen.grid = window.rgFormat->button(1)->text();
                window.bMapDatumClick();
                seen.datumHint = window.cDatum->toolTip();
                PressEscape(window);
            });
            EXPECT_TRUE(core::RunCommand(command));
            return seen;
        };
        core::TheMapSession().PositionFormat = "deg";
        const Seen first = open();
        EXPECT_EQ(first.datumHint, "WGS 84");
        LoadTallMap();
        // Set after the map is loaded, so the grid the window finds is this one whatever loading
        // does to the session.
        core::TheMapSession().PositionFormat = "utm";
        const Seen second = open();
        EXPECT_EQ(second.grid.toStdString(), geodesy::GridCodeToName("utm"));
        EXPECT_NE(second.grid, first.grid);
        EXPECT_EQ(second.datumHint, "European 1950");
        // The demo map is opened again for the next command, whose first opening expects WGS 84
        // and would otherwise find European 1950.
        ASSERT_EQ(data::OpenMap(std::string(TROVIM_SOURCE_DIR) + "/resources/demo/demo.map"), data::MapOpened);
    }
}

// Each way the modal lists close: their Close button, Escape, the close box.
const std::vector<std::pair<const char*, std::function<void(QDialog&)>>> kListCloseWays = {
    {"Close", [](QDialog& w) { w.findChild<QPushButton*>("bClose")->click(); }},
    {"Escape", [](QDialog& w) { PressEscape(w); }},
    {"close box", [](QDialog& w) { w.close(); }},
};

TEST_F(WindowLife, WaypointListKeepsItsGridAndMarksItsChangesHoweverItCloses)
{
    for (const auto& [way, close] : kListCloseWays) {
        SCOPED_TRACE(way);
        // Both values are reset for each way of closing. Left over from the round before, an
        // unsaved mark and a stored UTM would let a close that does no work pass.
        core::TheMapSession().WaypointsSaved = true;
        core::WriteIniString("WP List", "Default Grid", "DEG");
        OnNext<windows::TfmWpView>([close](windows::TfmWpView& list) {
            // The fields are set directly, as if the user had changed the grid and a waypoint.
            // Closing must then store the grid and clear WaypointsSaved.
            list.DisplayMode = "UTM";
            list.ListChanged = true;
            close(list);
        });
        // The list is modal and its handler closes it, so the command has returned and the close
        // work is done when the checks below run.
        ASSERT_TRUE(core::RunCommand("WaypointList1Click"));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(core::ReadIniString("WP List", "Default Grid", ""), "UTM");
        EXPECT_FALSE(core::TheMapSession().WaypointsSaved);
        EXPECT_FALSE(core::FormExists("fmWpView"));
    }
}

TEST_F(WindowLife, EventListMarksItsChangesHoweverItCloses)
{
    for (const auto& [way, close] : kListCloseWays) {
        SCOPED_TRACE(way);
        // Set back to saved in each round, so the false found afterwards comes from this close and
        // not from an earlier one.
        core::TheMapSession().EventsSaved = true;
        OnNext<windows::TfmEvView>([close](windows::TfmEvView& list) {
            list.ListChanged = true;
            close(list);
        });
        ASSERT_TRUE(core::RunCommand("EventList1Click"));
        EXPECT_FALSE(core::TheMapSession().EventsSaved);
        EXPECT_FALSE(core::FormExists("fmEvView"));
    }
}

// Advanced Search closes with Name Search, whichever way Name Search closes, and the
// program's end closes it too: the circle goes and its settings are kept.
class AdvancedSearchLife : public WindowLife {
protected:
    // Name Search from the menu with Advanced Search open on a drawn circle.
    windows::TfmNameSearch* OpenWithCircle()
    {
        // The stored distance is emptied first, so a 5 read later can only have been written after
        // this opening.
        core::WriteIniString("Advanced Name Search", "Distance", "");
        EXPECT_TRUE(core::RunCommand("NameSearch1Click"));
        auto* search = dynamic_cast<windows::TfmNameSearch*>(core::FindForm("fmNameSearch"));
        // A missing window gives null, which the callers' ASSERT_NE turns into a failure before
        // anything is closed.
        if (!search) return nullptr;
        search->ui->bAdvancedSearch->click();
        auto* advanced = search->findChild<windows::TfmAdvNameSearch*>("fmAdvNameSearch");
        if (!advanced) return nullptr;
        // The position and the distance go in before bProject is clicked, as the click is what
        // uses them. The check after it makes sure there is a circle for the closing to remove; a
        // latitude of -1 stands for none.
        advanced->ShowPosition(45.4, -29.7);
        advanced->findChild<QLineEdit*>("cDistance")->setText("5");
        advanced->findChild<QPushButton*>("bProject")->click();
        EXPECT_NEAR(data::SearchCircleState().Lat, 45.4, 1e-6);
        return search;
    }
};

TEST_F(AdvancedSearchLife, ItClosesWithItsNameSearch)
{
    const std::vector<std::pair<const char*, std::function<void(windows::TfmNameSearch&)>>> ways = {
        {"Close", [](windows::TfmNameSearch& s) { s.ui->bClose->click(); }},
        {"menu", [](windows::TfmNameSearch&) { core::RunCommand("NameSearch1Click"); }},
        {"close box", [](windows::TfmNameSearch& s) { s.close(); }},
    };
    for (const auto& [way, close] : ways) {
        SCOPED_TRACE(way);
        windows::TfmNameSearch* search = OpenWithCircle();
        ASSERT_NE(search, nullptr);
        close(*search);
        EXPECT_EQ(data::SearchCircleState().Lat, -1) << "the circle stays on the map";
        EXPECT_EQ(data::SearchCircleState().Lon, -1);
        EXPECT_EQ(core::ReadIniString("Advanced Name Search", "Distance", ""), "5");
        EXPECT_FALSE(core::FormExists("fmNameSearch"));
        // No event loop takes over between rounds, so deletions put off with deleteLater are
        // carried out here. Otherwise the closed windows could live on into the next round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(AdvancedSearchLife, TheProgramsEndClosesIt)
{
    ASSERT_NE(OpenWithCircle(), nullptr);
    // Nothing closes the two windows beforehand, so the distance can be stored only if ending the
    // program runs their close work. The window pointer from OpenWithCircle must not be used after
    // this.
    Restart();
    EXPECT_EQ(core::ReadIniString("Advanced Name Search", "Distance", ""), "5");
}

}  // namespace

// Every window the registry frees at close, made by its name and closed: no longer found,
// deleted, and made anew at the next asking. The registry alone frees them (the overview
// image window refuses to close until its job is done: it is given one that ends at once).
TEST_F(WindowLife, EveryWindowThatClosingFreesIsMadeAnew)
{
    // The windows whose closing frees them, as the program's description has it.
    std::vector<std::string> described = {
        "fmConfig", "fmInfoView", "fmDatumList", "AboutBox", "fmNearest", "fmSetWpRoute", "fmEditPosition",
        "fmPjUser", "fmDatumDialog", "fmGPSfix", "fmGarminSymbolCreate", "fmBSBImport", "fmImportKivMaps",
        "fmQVimport", "fmECWimport", "fmMaptechImport", "fmRIKimport", "fmMFTimport", "fmImportDRG",
        "fmDRGdefaults", "fmMapImage", "fmMoveCal", "fmDshift", "fmMapCrConfig", "fmQMBfind", "fmCFSfind",
        "fmPointproperties", "fmPointList", "fmAppendPoints", "fmMfList", "fmMcList", "fmTrackList", "fmTrackprop",
        "fmTrackTime", "fmEditdate", "fmAreaCalc", "fmAddWp2Route", "fmWpView", "fmEvView", "fmEvProperties",
        "fmMarkControl", "fmWpDistance", "fmMergeEv", "fmGetMap1", "fmProjectWp", "fmPrintRoute", "fmPrintWp", "fmPrintEv",
        "fmE00File", "fmShpFileWp", "fmShpFile", "fmNameSearch", "fmCFStrack", "fmQMBtrack", "fmPOI", "fmElevConfig",
        "fmElevationDisplay", "fmMapProfile", "fmTrackFilter", "fmTrackGraph", "fmElevControl", "fmPrintDRG",
        "fmCrMapView", "fmGridConfig", "fmRangeRings", "fmMovingMapControl", "fmNavControl", "fmRegMap",
        "fmMMsimulator", "fmTrackReverse", "fmWarning", "fmCompassRose", "fmSetActiveRoute", "fmMtProperties",
        "fmMultiTrack"};
    // The registry gives its names in upper case and sorted, and vectors compare element by
    // element, so the list is brought into the same form. A window newly registered as freed at
    // close must be added above.
    for (std::string& name : described) name = core::UpperCaseText(name);
    std::sort(described.begin(), described.end());
    const std::vector<std::string> freed = core::FreedAtCloseFormNames();
    EXPECT_EQ(freed, described);
    // Runs over the registry's own list, so a mismatch reported above does not keep the remaining
    // windows from being tried.
    for (const std::string& name : freed) {
        SCOPED_TRACE(name);
        // A QPointer turns null when its widget is destroyed, which is how the deletion is seen
        // further down; a plain pointer would be left dangling.
        QPointer<QWidget> first = core::GetForm(name);
        ASSERT_TRUE(first);
        // Declared outside the branch so that the bitmap handed to the job outlives the closing of
        // its window.
        images::Bitmap target;
        if (auto* progress = dynamic_cast<mapview::TfmCrMapView*>(first.data())) {
            images::MapViewImageJob job{"", 10, 10, {}};
            job.draw = [](images::Bitmap&, double, images::TileProgress&) {};
            progress->Start(job, target, 1);
            QElapsedTimer clock;
            clock.start();
            // Events are processed so the job can report its end, in passes of at most about 20
            // ms. The 5 second limit turns a job that never ends into a failure, not a hang.
            while (!progress->Finished() && clock.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            ASSERT_TRUE(progress->Finished());
        }
        // With this attribute set Qt would delete the window itself, and the deletion check below
        // would pass even if the registry freed nothing.
        EXPECT_FALSE(first->testAttribute(Qt::WA_DeleteOnClose)) << "the registry frees it, not the window";
        // QDialog turns a close into reject() only while it is visible, and this test shows none
        // of the windows, so dialogs are rejected directly.
        if (auto* dialog = qobject_cast<QDialog*>(first.data()))
            dialog->reject();
        else
            first->close();
        // The name must be given up at once, before the deferred deletion has run, or the next
        // GetForm would hand out the window being closed.
        EXPECT_FALSE(core::FormExists(name)) << "kept after closing";
        QWidget* again = core::GetForm(name);
        // If the first window still exists, its address cannot have been reused, so a different
        // pointer means a new window. If it is already gone, the QPointer gives null and the check
        // asks that a window was made.
        EXPECT_NE(again, first.data());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(first) << "not deleted";
        // The second window is closed and deleted as well, so none is left open while the next
        // name is tried.
        if (again) again->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
