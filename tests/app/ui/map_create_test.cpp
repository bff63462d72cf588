// The feature edit window in the main window: a product folder whose region holds the map
// centre, a LINE feature opened in a corner cell with its neighbours, edited, saved and
// reopened, a NAME feature viewed and hidden, Cancel Edit with unsaved changes, Check with a
// cell that cannot be saved, Check over a neighbourhood of cells, the main window's lock, and
// the cell outlines drawn through the map renderer while editing.
#include "core/ui/form_registry.h"
#include "app/ui/install_map_window.h"
#include "app/ui/main_form.h"
#include "core/unknown_values.h"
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
    double centreNorth = 0, centreEast = 0;  // the view centre
    double north0 = 0, east0 = 0;            // the region's origin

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
        mapmaking::TfmMapCreate probe;
        double lat = 0, lon = 0;
        ASSERT_TRUE(probe.ViewCentre(lat, lon));
        centreNorth = geodesy::LatToLowranceMercator(lat);
        centreEast = geodesy::LonToLowranceMercator(lon);
        WriteLibraries(500);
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

    // The region of 20 x 20 cells of 1000 units starts `offset` units south-west of the view
    // centre: 500 puts the centre in cell (0, 0), 1500 in cell (1, 1).
    void WriteLibraries(double offset)
    {
        north0 = centreNorth - offset;
        east0 = centreEast - offset;
        const std::string region = " " + std::to_string(east0) + " " + std::to_string(north0) + " " +
                                   std::to_string(east0 + 20000) + " " + std::to_string(north0 + 20000) +
                                   " 1000 1000\r\n";
        std::ofstream(product / "res" / "wmsa_kiv_n.lib")
            << "TEXT Kiv Roads\r\nPATH data\\\r\nRESOLUTION 10\r\nTYPE LINE\r\nLAYER RDS .rds x LINE\r\nREGION R01"
            << region;
        std::ofstream(product / "res" / "wmsb_kiv_n.lib") << "TEXT Kiv Water Names\r\nPATH data\\\r\nRESOLUTION "
                                                             "10\r\nTYPE NAME\r\nLAYER WTN .nam x NAME\r\nREGION R01"
                                                          << region;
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

// Check saves the cell being edited before it shows what the file holds. Only that cell is
// written, so the changes count as saved only when no neighbour was loaded with it: with
// neighbours Cancel Edit still asks. A cell the save refuses (more points than its block can
// carry) or cannot write (its backup file cannot be made) leaves the changes unsaved: Quit and
// Cancel Edit ask about them.
TEST_F(MapCreateWindowTest, CheckMarksTheChangesSavedOnlyWhenTheWholeFeatureWasSaved)
{
    const fs::path backup = product / "data" / "R01" / "R01.bak";
    const struct {
        const char* what;
        int neighbours;       // cells loaded each way around the current one
        int extraPoints;      // added to the current cell's line
        bool backupBlocked;   // a folder where the backup file goes
        const char* warning;  // the start of the box the save shows; nullptr: none
        bool marksSaved;
    } cases[] = {
        {"the cell alone, saved", 0, 0, false, nullptr, true},
        {"saved, with its neighbours loaded", 1, 0, false, nullptr, false},
        // 2 bytes a point: past the 128000 bytes a block may hold.
        {"more points than the cell's block can carry", 0, 65000, false,
         "The Feature cannot be Saved: the data of cell 0:0 is larger than 128000 bytes", false},
        {"the backup file cannot be written", 0, 0, true, "Cannot replace file ", false},
    };
    core::TheSettings().AskBeforeQuitting = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->ui->sNumX2Edit->setValue(c.neighbours);
        window->ui->sNumY2Edit->setValue(c.neighbours);
        window->ui->MapGrid->setCurrentCell(0, 0);
        window->bEditClick();
        ASSERT_TRUE(mapmaking::FeatureEdit().FeatureEditActive);
        data::TTrackPointRec* first = data::TrackTable[1].Head;
        ASSERT_NE(first, nullptr);
        first->Lat = geodesy::LowranceMercatorToLat(north0 + 400);
        first->Lon = geodesy::LowranceMercatorToLon(east0 + 400);
        for (int k = 0; k < c.extraPoints; ++k) {
            const double at = k % 2 ? 400 : 420;
            ASSERT_TRUE(data::AddTrackPoint(1, 0, 0, core::NoAltitude, geodesy::LowranceMercatorToLon(east0 + at),
                                            geodesy::LowranceMercatorToLat(north0 + at)));
            ++data::TrackTable[1].PointCount;
        }
        data::MarkActiveTrackChanged();
        if (c.backupBlocked) fs::create_directories(backup / "keep");
        dialogs.asked.clear();

        window->ui->bCheck->click();
        ASSERT_TRUE(window->ui->bCheck->isChecked());
        if (c.warning == nullptr) {
            EXPECT_TRUE(dialogs.asked.empty());
        } else {
            ASSERT_EQ(dialogs.asked.size(), 1u);
            EXPECT_EQ(dialogs.asked[0].text.rfind(c.warning, 0), 0u) << dialogs.asked[0].text;
        }
        EXPECT_EQ(mapmaking::FeatureEdit().FeatureTrackSaved, c.marksSaved);
        window->ui->bCheck->click();

        if (!c.marksSaved) {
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
        if (c.marksSaved) {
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

// A LINE and a NAME feature opened in the middle of 3 x 3 cells, each cell with a line or a
// name of its own, and edited in the current cell. After Check pressed twice, and after Check
// and Save, every cell holds the block its own data encodes to (worked out from the layout),
// with the edit in the current cell and nothing of its neighbours; reopened, the feature has
// each cell's data once.
TEST_F(MapCreateWindowTest, CheckWritesOnlyTheCurrentCellsPartOfTheNeighbourhood)
{
    WriteLibraries(1500);
    const double cellNorth = north0 + 1000, cellEast = east0 + 1000;  // the origin of cell (1, 1)
    CellBlocks lines, names;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // A line from (200, 200) to (500, 500) in the cell, moved 10 units a row and a column.
            lines[{r, c}] = {2, std::uint8_t(20 + r), std::uint8_t(20 + c), 30, 30, 0};
            // "Nrc" at (300 + 10 r, 400 + 10 c), symbol code 5.
            names[{r, c}] = {'A', 3, std::uint8_t(30 + r), std::uint8_t(40 + c), 5, 'N', std::uint8_t('0' + r),
                             std::uint8_t('0' + c), 0};
        }
    const struct {
        const char* what;
        int listRow;
        const char* file;
        const CellBlocks& blocks;
        std::function<void()> edit;
        Bytes editedBlock;  // cell (1, 1) after the edit
        std::function<int()> points;
        int loadedPoints, editedPoints;
    } cases[] = {
        {"line: the current cell's line ends at (610, 710)", 1, "R01.rds", lines,
         [&] {
             data::TTrackPointRec* p = data::TrackTable[1].Head;
             for (int k = 0; k < 9 && p; ++k) p = p->Next;  // cells rows outer: (1, 1) holds points 8 and 9
             ASSERT_NE(p, nullptr);
             p->Lat = geodesy::LowranceMercatorToLat(cellNorth + 610);
             p->Lon = geodesy::LowranceMercatorToLon(cellEast + 710);
             data::MarkActiveTrackChanged();
         },
         {2, 21, 21, 40, 50, 0}, [] { return data::TrackTable[1].PointCount; }, 18, 18},
        {"names: \"New\" added at (600, 700) with code 7", 2, "R01.nam", names,
         [&] {
             ASSERT_TRUE(data::AddPoint(1, "New", "", 7, core::NoAltitude, "", "",
                                        geodesy::LowranceMercatorToLon(cellEast + 700),
                                        geodesy::LowranceMercatorToLat(cellNorth + 600)));
             ++data::PointSetTable[1].PointCount;
         },
         {'A', 3, 31, 41, 5, 'N', '1', '1', 3, 60, 70, 7, 'N', 'e', 'w', 0},
         [] { return data::PointSetTable[1].PointCount; }, 9, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = (product / "data" / "R01" / c.file).string();
        WriteBytes(file, RegionFileBytes(20, 20, c.blocks));
        CellBlocks expected = c.blocks;
        expected[{1, 1}] = c.editedBlock;
        const auto expectFileHolds = [&](const char* after) {
            SCOPED_TRACE(after);
            const Bytes bytes = ReadBytes(file);
            for (int r = 0; r < 20; ++r)
                for (int col = 0; col < 20; ++col) {
                    const auto it = expected.find({r, col});
                    EXPECT_EQ(BlockOf(bytes, 20, 3600, r, col), it == expected.end() ? Bytes{} : it->second)
                        << "cell " << r << ":" << col;
                }
        };

        dialogs.asked.clear();
        window->ui->MapGrid->setCurrentCell(c.listRow - 1, 0);
        window->bEditClick();
        ASSERT_TRUE(mapmaking::FeatureEdit().FeatureEditActive);
        ASSERT_EQ(mapmaking::FeatureEdit().FeatureRow, 1);
        ASSERT_EQ(mapmaking::FeatureEdit().FeatureCol, 1);
        ASSERT_EQ(c.points(), c.loadedPoints);
        c.edit();
        ASSERT_EQ(c.points(), c.editedPoints);

        for (int press = 0; press < 2; ++press) {
            window->ui->bCheck->click();
            ASSERT_TRUE(window->ui->bCheck->isChecked());
            window->ui->bCheck->click();
            EXPECT_EQ(c.points(), c.editedPoints) << "the edit is kept whole";
        }
        EXPECT_TRUE(dialogs.asked.empty());
        expectFileHolds("Check twice");

        // Closed without Save (the line's neighbours count as unsaved), and opened again.
        dialogs.messageAnswers.push_back(platform::ModalResult::No);
        window->bCancelEditClick();
        dialogs.messageAnswers.clear();
        window->ui->MapGrid->setCurrentCell(c.listRow - 1, 0);
        window->bEditClick();
        EXPECT_EQ(c.points(), c.editedPoints);
        window->ui->bCheck->click();
        window->ui->bCheck->click();
        window->bSaveClick();
        expectFileHolds("reopened, Check, then Save");
        window->bCancelEditClick();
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
