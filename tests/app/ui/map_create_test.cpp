// The feature edit window in the main window: a product folder whose region holds the map
// centre, a LINE feature opened in a corner cell with its neighbours, edited, saved and
// reopened, a NAME feature viewed and hidden, Cancel Edit with unsaved changes, Check with a
// cell that cannot be saved, the main window's lock, and the cell outlines drawn through the
// map renderer while editing.
#include "core/ui/form_registry.h"
#include "app/ui/install_map_window.h"
#include "app/ui/main_form.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "geodesy/lowrance_mercator.h"
#include "mapmaking/feature_edit_state.h"
#include "mapmaking/ui/feature_edit_window.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/map_renderer.h"
#include "platform/scripted_dialogs.h"
#include "tests/mapmaking/mapcreate_test_files.h"
#include "tests/support/lat_lon_map.h"
#include "tests/support/program_fixture.h"

#include "ui_fmMapCreate.h"

#include <QAbstractButton>
#include <QAction>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>

namespace {

using namespace mapcreatetest;
namespace fs = std::filesystem;

struct MapCreateWindowTest : testsupport::ProgramTest {
    mapmaking::TfmMapCreate* window = nullptr;
    fs::path product;
    double north0 = 0, east0 = 0;  // the region's origin

    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(testsupport::CalibrateLatLonMap());
        core::TheMapSession().MapLoaded = core::TheMapSession().ImageLoaded = true;

        product = fs::path(core::TheProgramFiles().ProgramFolder) / "mc";
        fs::create_directories(product / "res");
        fs::create_directories(product / "data" / "R01");
        std::ofstream(fs::path(core::TheProgramFiles().ProgramFolder) / "kivmc.ini")
            << "[Main]\r\nMapCreate Software Path=" << product.string() << "\r\n";
        // The region starts 500 units south-west of the view centre: the centre is in cell (0, 0).
        mapmaking::TfmMapCreate probe;
        double lat = 0, lon = 0;
        ASSERT_TRUE(probe.ViewCentre(lat, lon));
        north0 = geodesy::LatToLowranceMercator(lat) - 500.0;
        east0 = geodesy::LonToLowranceMercator(lon) - 500.0;
        const std::string region = " " + std::to_string(east0) + " " + std::to_string(north0) + " " +
                                   std::to_string(east0 + 20000) + " " + std::to_string(north0 + 20000) +
                                   " 1000 1000\r\n";
        std::ofstream(product / "res" / "wmsa_kiv_n.lib")
            << "TEXT Kiv Roads\r\nPATH data\\\r\nRESOLUTION 10\r\nTYPE LINE\r\nLAYER RDS .rds x LINE\r\nREGION R01"
            << region;
        std::ofstream(product / "res" / "wmsb_kiv_n.lib") << "TEXT Kiv Water Names\r\nPATH data\\\r\nRESOLUTION "
                                                             "10\r\nTYPE NAME\r\nLAYER WTN .nam x NAME\r\nREGION R01"
                                                          << region;
        WriteBytes((product / "data" / "R01" / "R01.rds").string(),
                   RegionFileBytes(20, 20,
                                   {{{0, 0}, {2, 10, 10, 10, 20, 0}},
                                    {{0, 1}, {2, 5, 5, 1, 1, 0}},
                                    {{1, 0}, {2, 1, 1, 3, 3, 0}},
                                    {{1, 1}, {3, 1, 1, 1, 1, 1, 1, 0}}}));
        WriteBytes((product / "data" / "R01" / "R01.nam").string(),
                   RegionFileBytes(20, 20, {{{0, 0}, {'A', 4, 1, 1, 5, 'L', 'a', 'k', 'e', 0}}}));

        window = core::GetForm<mapmaking::TfmMapCreate>("fmMapCreate");
        ASSERT_NE(window, nullptr);
        window->show();
    }
    void TearDown() override
    {
        ProgramTest::TearDown();
    }

    // Locked: the map cannot be closed and no file button can save the working track.
    bool Locked() const
    {
        const QAction* closeMap = form->Item("CloseMap1");
        if (!closeMap || closeMap->isEnabled()) return false;
        for (const char* name : kFileButtons)
            if (const QAbstractButton* b = form->Button(name); !b || !b->isHidden()) return false;
        return true;
    }
    bool FileButtonsShown() const
    {
        for (const char* name : kFileButtons)
            if (const QAbstractButton* b = form->Button(name); !b || b->isHidden()) return false;
        return true;
    }
    static constexpr const char* kFileButtons[] = {"MapFileButton",  "EventFileButton", "WptFileButton",
                                                   "SaveAllButton",  "RouteFileButton", "TrackFileButton"};
    std::string Status(int row) const { return window->RowAt(row).status; }
    static QImage OverlayImage(QColor ground)
    {
        QImage image(1600, 1600, QImage::Format_RGB32);
        image.fill(ground);
        QPainter p(&image);
        mapview::OverlayContext context;
        // A map that fills the picture: the cell outlines are clipped to it.
        context.view.clientWidth = context.view.hRange = 1600;
        context.view.clientHeight = context.view.vRange = 1600;
        mapmaking::PaintTileGrid(p, context);
        p.end();
        return image;
    }
    static int PixelsOf(const QImage& image, QColor colour, bool equal)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, y) == colour.rgb()) == equal;
        return count;
    }
    int InkOfOverlays() { return PixelsOf(OverlayImage(Qt::white), Qt::white, false); }
};

TEST_F(MapCreateWindowTest, EditSaveReopenAndCancelWithTheMainWindowLocked)
{
    ASSERT_EQ(window->ui->MapGrid->rowCount(), 2);
    EXPECT_EQ(window->RowAt(1).featureName, "Kiv Roads");
    EXPECT_EQ(window->RowAt(2).layerCode, "WTN");
    EXPECT_EQ(InkOfOverlays(), 0);

    window->ui->MapGrid->setCurrentCell(0, 0);
    window->bEditClick();
    EXPECT_TRUE(mapmaking::FeatureEdit().FeatureEditActive);
    EXPECT_EQ(Status(1), "Editing - 9 Points");
    EXPECT_TRUE(Locked());
    EXPECT_FALSE(window->ui->bEdit->isEnabled());
    EXPECT_TRUE(window->ui->bSave->isEnabled());
    EXPECT_GT(InkOfOverlays(), 0);
    // The dotted cell outlines have a white ground between their red dots.
    EXPECT_GT(PixelsOf(OverlayImage(Qt::gray), Qt::white, true), 0);

    // The user moves the first point; the store reports the change to the editor.
    data::TTrackPointRec* first = data::TrackTable[1].Head;
    first->Lat = geodesy::LowranceMercatorToLat(north0 + 400);
    first->Lon = geodesy::LowranceMercatorToLon(east0 + 400);
    data::MarkActiveTrackChanged();
    EXPECT_FALSE(mapmaking::FeatureEdit().FeatureTrackSaved);

    // Cancel Edit asks; Cancel keeps the feature open and the main window locked.
    dialogs.messageAnswers.push_back(platform::ModalResult::Cancel);
    window->bCancelEditClick();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text.rfind("The Feature changes have not been Saved", 0), 0u);
    EXPECT_TRUE(mapmaking::FeatureEdit().FeatureEditActive);
    EXPECT_TRUE(Locked());

    window->bSaveClick();
    EXPECT_TRUE(mapmaking::FeatureEdit().FeatureTrackSaved);
    window->bCancelEditClick();  // nothing unsaved: no question
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_FALSE(mapmaking::FeatureEdit().FeatureEditActive);
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(FileButtonsShown());
    EXPECT_EQ(data::TrackTable[1].PointCount, 0);
    EXPECT_EQ(Status(1), "");
    EXPECT_EQ(InkOfOverlays(), 0);

    window->ui->MapGrid->setCurrentCell(0, 0);
    window->bEditClick();
    ASSERT_EQ(data::TrackTable[1].PointCount, 9);
    const data::TTrackPointRec* reread = data::TrackTable[1].Head;
    EXPECT_NEAR(geodesy::LowranceMercatorNorthing(reread->Lat), north0 + 400, 10.0);
    EXPECT_NEAR(geodesy::LonToLowranceMercator(reread->Lon), east0 + 400, 10.0);

    // Unsaved changes and the answer No: editing ends without writing.
    data::MarkActiveTrackChanged();
    dialogs.messageAnswers.push_back(platform::ModalResult::No);
    window->bCancelEditClick();
    EXPECT_FALSE(mapmaking::FeatureEdit().FeatureEditActive);
    EXPECT_FALSE(Locked());
}

// Check saves the cell being edited before it shows what the file holds. A cell the save
// refuses (a point too far from the one before it for the compact encoding) or cannot write
// (its backup file cannot be made) leaves the changes unsaved: Quit and Cancel Edit ask
// about them. A cell that was saved marks them saved, and Cancel Edit asks nothing.
TEST_F(MapCreateWindowTest, CheckMarksTheChangesSavedOnlyWhenTheCellWasSaved)
{
    const fs::path backup = product / "data" / "R01" / "R01.bak";
    const struct {
        const char* what;
        double farNorth;         // added to the moved point's northing
        bool backupBlocked;      // a folder where the backup file goes
        const char* warning;     // the start of the box the save shows; nullptr: saved
    } cases[] = {
        {"saved", 0, false, nullptr},
        {"a point too far for the compact encoding", 400000, false,
         "The Feature cannot be Saved: a position in cell 0:0 lies too far"},
        {"the backup file cannot be written", 0, true, "Cannot replace file "},
    };
    core::TheSettings().AskBeforeQuitting = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->ui->MapGrid->setCurrentCell(0, 0);
        window->bEditClick();
        ASSERT_TRUE(mapmaking::FeatureEdit().FeatureEditActive);
        data::TTrackPointRec* first = data::TrackTable[1].Head;
        ASSERT_NE(first, nullptr);
        first->Lat = geodesy::LowranceMercatorToLat(north0 + 400 + c.farNorth);
        first->Lon = geodesy::LowranceMercatorToLon(east0 + 400);
        data::MarkActiveTrackChanged();
        if (c.backupBlocked) fs::create_directories(backup / "keep");
        dialogs.asked.clear();

        window->ui->bCheck->click();
        ASSERT_TRUE(window->ui->bCheck->isChecked());
        const bool saved = c.warning == nullptr;
        if (saved) {
            EXPECT_TRUE(dialogs.asked.empty());
        } else {
            ASSERT_EQ(dialogs.asked.size(), 1u);
            EXPECT_EQ(dialogs.asked[0].text.rfind(c.warning, 0), 0u) << dialogs.asked[0].text;
        }
        EXPECT_EQ(mapmaking::FeatureEdit().FeatureTrackSaved, saved);
        window->ui->bCheck->click();

        if (!saved) {
            dialogs.asked.clear();
            dialogs.messageAnswers.push_back(platform::ModalResult::No);
            EXPECT_FALSE(form->close());
            ASSERT_EQ(dialogs.asked.size(), 1u);
            EXPECT_EQ(dialogs.asked[0].text.rfind(
                          "The MapCreate Feature being Edited has changes which have not been Saved", 0),
                      0u)
                << dialogs.asked[0].text;
            EXPECT_TRUE(form->isVisible());
        }

        dialogs.asked.clear();
        dialogs.messageAnswers.push_back(platform::ModalResult::No);
        window->bCancelEditClick();
        if (saved) {
            EXPECT_TRUE(dialogs.asked.empty());
            dialogs.messageAnswers.clear();
        } else {
            ASSERT_EQ(dialogs.asked.size(), 1u);
            EXPECT_EQ(dialogs.asked[0].text.rfind("The Feature changes have not been Saved", 0), 0u);
        }
        EXPECT_FALSE(mapmaking::FeatureEdit().FeatureEditActive);
        fs::remove_all(backup);
    }
}

TEST_F(MapCreateWindowTest, DoubleClickViewsAndHidesAFeature)
{
    window->MapGridDblClick(2);
    EXPECT_EQ(Status(2), "Viewing - 1 Points");
    ASSERT_EQ(data::PointSetTable[12].PointCount, 1);
    EXPECT_EQ(data::PointSetTable[12].Head->Name, "Lake");
    window->MapGridDblClick(2);
    EXPECT_EQ(Status(2), "");
    EXPECT_EQ(data::PointSetTable[12].PointCount, 0);
}

// The library of a listed feature gone: Edit and View each say that it cannot be opened, and
// nothing else (no region was looked for, so none is reported missing); nothing is loaded.
TEST_F(MapCreateWindowTest, ALibraryThatCannotBeOpenedIsReportedOnlyOnce)
{
    fs::remove(product / "res" / "wmsa_kiv_n.lib");
    fs::remove(product / "res" / "wmsb_kiv_n.lib");
    const struct {
        const char* name;
        int row;
        std::function<void()> act;
    } cases[] = {
        {"edit", 1, [this] {
             window->ui->MapGrid->setCurrentCell(0, 0);
             window->bEditClick();
         }},
        {"view", 2, [this] { window->MapGridDblClick(2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.asked.clear();
        c.act();
        ASSERT_EQ(dialogs.asked.size(), 1u);
        EXPECT_EQ(dialogs.asked[0].text.rfind("Cannot open file ", 0), 0u) << dialogs.asked[0].text;
        EXPECT_FALSE(mapmaking::FeatureEdit().FeatureEditActive);
        EXPECT_EQ(Status(c.row), "");
        EXPECT_EQ(data::TrackTable[1].PointCount, 0);
        EXPECT_EQ(data::PointSetTable[12].PointCount, 0);
    }
}

// The main window closed while a feature loads (the load lets events run between its
// cells): once shut-down has emptied the tracks, no further cell is read into them.
TEST_F(MapCreateWindowTest, AFeatureLoadReadsNoCellAfterTheProgramAgreedToClose)
{
    window->ui->MapGrid->setCurrentCell(0, 0);
    int closes = 0;
    // The load's first pause, after its first cell.
    QTimer::singleShot(0, form, [this, &closes] {
        ++closes;
        EXPECT_TRUE(form->close());
    });
    window->bEditClick();
    ASSERT_EQ(closes, 1);
    ASSERT_TRUE(form->Closing());
    EXPECT_EQ(data::TrackTable[1].PointCount, 0);
    EXPECT_EQ(data::TrackTable[1].Head, nullptr);
}

}  // namespace
