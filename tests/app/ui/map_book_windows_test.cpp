// "DUZ Find Map" and "QMB Draw Track" open their windows from the main window's menu, and the
// windows work: on a sheet in UTM zone 54 south, the reference 456234 (345600 E 6123400 N on
// Australian Geodetic 1966) is found and drawn there. The positions are GeoConvert's for those
// grid values; the datum shift to the sheet's WGS 84 is well inside the tolerance. A damaged
// sheet gives way to the blank map after one message; a loaded map whose changes could not
// be saved stays with them, and the sheet is not opened.
#include "core/ui/form_registry.h"
#include "app/ui/main_form.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "data/object_stores.h"
#include "data/map_opening.h"
#include "data/map_pixel.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "mapmaking/ui/qmb_find_window.h"
#include "mapview/distance_tool.h"
#include "tests/support/map_data_text.h"
#include "tests/support/program_fixture.h"
#include "ui_fmCFStrack.h"
#include "windows/ui/duz_track_window.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

// 0.2 degrees round 35 S 139.3 E, on the demo image (1200 x 900).
constexpr double kNorth = -34.9, kSouth = -35.1, kWest = 139.2, kEast = 139.4;

class MapBookWindows : public testsupport::DemoMapTest {
protected:
    void SetUp() override
    {
        DemoMapTest::SetUp();
        sheet = Path("sheet.map");
        WriteSheet(sheet, kSouth, std::string(TROVIM_SOURCE_DIR) + "/resources/demo/demo.png");
    }
    // A sheet from kNorth to `south` between kWest and kEast, its image recorded as `image`.
    static void WriteSheet(const std::string& path, double south, const std::string& image)
    {
        using testsupport::LatLonPointLine;
        const auto corner = [](int n, double lon, double lat) {
            return "MMPLL," + std::to_string(n) + ", " + std::to_string(lon) + ", " + std::to_string(lat);
        };
        std::ofstream(path, std::ios::binary) << testsupport::MapDataText(
            image, "WGS 84", "Latitude/Longitude",
            {LatLonPointLine(1, 0, 0, kNorth, kWest), LatLonPointLine(2, 1200, 900, south, kEast),
             testsupport::kEndOfCalibration, "MMPNUM,4", "MMPXY,1,0,0", "MMPXY,2,1200,0", "MMPXY,3,1200,900",
             "MMPXY,4,0,900", corner(1, kWest, kNorth), corner(2, kEast, kNorth), corner(3, kEast, south),
             corner(4, kWest, south), "IWH,Map Image Width/Height,1200,900"},
            "Sheet");
    }
    // The window the menu item opens, shown.
    template <class Window>
    Window* OpenFromMenu(const char* item, const char* formName)
    {
        QAction* action = form->Item(item);
        EXPECT_NE(action, nullptr) << item;
        if (!action) return nullptr;
        action->trigger();
        auto* window = dynamic_cast<Window*>(core::FindForm(formName));
        EXPECT_TRUE(window && window->isVisible()) << formName;
        EXPECT_TRUE(dialogs.asked.empty()) << dialogs.asked.front().text;
        return window;
    }

    // check(what, find) with find pressing Find of DUZ Find Map, then of QMB Draw Track (into
    // track 3, which stays empty), each set to a reference on the sheet.
    void SearchBothWindowsForTheSheet(const std::function<void(const char*, const std::function<void()>&)>& check)
    {
        auto* find = OpenFromMenu<mapmaking::TfmCFSfind>("DUZFindMap1", "fmCFSfind");
        ASSERT_NE(find, nullptr);
        find->MapFileChange(sheet);
        find->cPosition->setText("456234");
        check("DUZ Find Map", [find] { find->bFind->click(); });
        find->close();
        dialogs.asked.clear();
        auto* track = OpenFromMenu<windows::TfmQMBtrack>("QMBDrawTrack1", "fmQMBtrack");
        ASSERT_NE(track, nullptr);
        track->ui->MapFile->setText(QString::fromStdString(sheet));
        track->cPoint[0]->setText("456234");
        track->ui->cTrackNo->setValue(3);
        check("QMB Draw Track", [track] { track->ui->bFind->click(); });
        EXPECT_EQ(data::TrackTable[3].PointCount, 0);
        track->close();
    }

    std::string sheet;
};

TEST_F(MapBookWindows, DuzFindMapFindsTheReferenceOnTheNamedSheet)
{
    auto* window = OpenFromMenu<mapmaking::TfmCFSfind>("DUZFindMap1", "fmCFSfind");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "DUZ Find Map");
    window->MapFileChange(sheet);
    EXPECT_EQ(core::ReadIniString("DUZ Find", "Last Map", ""), sheet);

    window->cPosition->setText("45623");
    window->bFind->click();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "Position not found on specified map");

    window->cPosition->setText("456234");
    window->bFind->click();
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(core::TheMapSession().CurrentMapFile, sheet);
    EXPECT_NEAR(mapview::DistanceTool().MarkedPosition.Lat, -35.02027, 0.005);
    EXPECT_NEAR(mapview::DistanceTool().MarkedPosition.Lon, 139.30764, 0.005);
    // The found position carries the map's red cross.
    const mapview::LatLon found = mapview::DistanceTool().MarkedPosition;
    const QPoint at(data::LatLonToMapX(found.Lat, found.Lon) - pane->View().h,
                    data::LatLonToMapY(found.Lat, found.Lon) - pane->View().v);
    EXPECT_EQ(form->Map3->grab().toImage().pixel(at + QPoint(8, 1)), qRgb(255, 0, 0));
    window->close();
}

TEST_F(MapBookWindows, QmbDrawTrackDrawsTheReferencesOnTheNamedSheet)
{
    auto* window = OpenFromMenu<windows::TfmQMBtrack>("QMBDrawTrack1", "fmQMBtrack");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "QMB Draw Track");
    window->ui->MapFile->setText(QString::fromStdString(sheet));
    window->cPoint[0]->setText("456234");
    window->cPoint[1]->setText("457235");
    window->ui->cTrackNo->setValue(3);
    window->ui->bFind->click();
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(core::TheMapSession().CurrentMapFile, sheet);
    const data::TTrackSlot& track = data::TrackTable[3];
    ASSERT_EQ(track.PointCount, 2);
    EXPECT_NEAR(track.Head->Lat, -35.02027, 0.005);
    EXPECT_NEAR(track.Head->Lon, 139.30764, 0.005);
    EXPECT_NEAR(track.Head->Next->Lat, -35.01939, 0.005);
    EXPECT_NEAR(track.Head->Next->Lon, 139.30876, 0.005);
    window->close();
    // Its settings are its own, apart from the DUZ window's.
    EXPECT_EQ(core::ReadIniInteger("QMB Track", "Track No", 0), 3);
    EXPECT_EQ(core::ReadIniInteger("DUZ Track", "Track No", 0), 0);
}

// The named sheet's own border decides before anything opens: a reference that lies on no
// candidate of the sheet leaves the loaded map and its objects alone.
TEST_F(MapBookWindows, QmbDrawTrackOpensTheSheetOnlyForAReferenceOnIt)
{
    const std::string loaded = core::TheMapSession().CurrentMapFile;
    core::TheMapSession().KeepMapObjects = false;
    data::WaypointTable[1].Name = "CAMP";
    data::WaypointTable[1].Lat = -35.0;
    data::WaypointTable[1].Lon = 139.3;
    auto* window = OpenFromMenu<windows::TfmQMBtrack>("QMBDrawTrack1", "fmQMBtrack");
    ASSERT_NE(window, nullptr);
    window->ui->MapFile->setText(QString::fromStdString(sheet));
    window->cPoint[0]->setText("111111");
    window->ui->bFind->click();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "Position not found on specified map");
    EXPECT_EQ(core::TheMapSession().CurrentMapFile, loaded);
    EXPECT_EQ(data::WaypointTable[1].Name, "CAMP");

    window->cPoint[0]->setText("456234");
    window->ui->bFind->click();
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(core::TheMapSession().CurrentMapFile, sheet);
    window->close();
}

// A text of six characters that is no six-figure reference has no position: as the first
// reference it finds nothing, among the others it is passed over, and the program goes on.
// Read as numbers, these overflow, underflow or stop early.
TEST_F(MapBookWindows, DrawTrackPassesOverTextsThatAreNoReference)
{
    const struct {
        const char* item;
        const char* form;
    } windowsOf[] = {{"DUZDrawTrack1", "fmCFStrack"}, {"QMBDrawTrack1", "fmQMBtrack"}};
    for (const auto& w : windowsOf) {
        dialogs.asked.clear();
        auto* window = OpenFromMenu<windows::TfmCFStrack>(w.item, w.form);
        ASSERT_NE(window, nullptr);
        window->ui->MapFile->setText(QString::fromStdString(sheet));
        window->ui->cTrackNo->setValue(5);
        for (const char* bad : {"E23456", "e99000", "000e99", "000e-9", "456e-1", "4562.4", "45623 ", "+56234", "0x1234"}) {
            dialogs.asked.clear();
            window->cPoint[0]->setText(bad);
            window->cPoint[1]->clear();
            window->ui->bFind->click();
            ASSERT_EQ(dialogs.asked.size(), 1u) << w.form << " " << bad;
            EXPECT_EQ(dialogs.asked[0].text, "Position not found on specified map");

            window->cPoint[0]->setText("456234");
            window->cPoint[1]->setText(bad);
            data::TrackTable[5].TrackSaved = true;  // the track drawn before: replacing it asks nothing
            window->ui->bFind->click();
            EXPECT_EQ(dialogs.asked.size(), 1u) << w.form << " " << bad;
            EXPECT_FALSE(data::TrackTable[5].TrackSaved) << w.form << " " << bad;
            ASSERT_EQ(data::TrackTable[5].PointCount, 1) << w.form << " " << bad;
            EXPECT_NEAR(data::TrackTable[5].Head->Lat, -35.02027, 0.005);
        }
        window->close();
    }
}

// A sheet that cannot be read whole says so once and gives way to the blank map, as its
// message says: no other candidate tries it again, and no "not found" comes on top.
TEST_F(MapBookWindows, ADamagedSheetSaysSoOnceAndLeavesTheBlankMap)
{
    std::string text;
    {
        std::ifstream in(sheet, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t point = text.find("Point02,xy");
    ASSERT_NE(point, std::string::npos);
    text.replace(point, 7, "PointAB");  // stops the read in the calibration
    std::ofstream(sheet, std::ios::binary | std::ios::trunc) << text;
    const std::string loaded = core::TheMapSession().CurrentMapFile;
    const auto opensTheBlankMap = [&](const char* what, const std::function<void()>& find) {
        SCOPED_TRACE(what);
        ASSERT_EQ(data::OpenMap(loaded), data::MapOpened);
        dialogs.asked.clear();
        find();
        ASSERT_EQ(dialogs.asked.size(), 1u) << dialogs.asked.back().text;
        EXPECT_EQ(dialogs.asked[0].text.rfind("Error opening the map, the blank map is shown instead.", 0), 0u);
        EXPECT_TRUE(core::TheMapSession().BlankMapShown);
        EXPECT_EQ(core::TheMapSession().CurrentMapFile, "");
        EXPECT_EQ(core::TheMapSession().MapName, "Blank Map");
    };
    SearchBothWindowsForTheSheet(opensTheBlankMap);
}

TEST_F(MapBookWindows, ALoadedMapWhoseSaveFailsStaysAndTheSheetIsNotOpened)
{
    const std::string loaded = core::TheMapSession().CurrentMapFile;
    const auto keepsTheMap = [&](const char* what, const std::function<void()>& find) {
        SCOPED_TRACE(what);
        ASSERT_EQ(data::OpenMap(loaded), data::MapOpened);
        data::MapCommentTable[1].Text = "Ferry pier";
        data::UpdateMapFileButton(false);
        // The map file's name is taken by a folder: its save fails.
        std::filesystem::rename(loaded, loaded + ".kept");
        std::filesystem::create_directory(loaded);
        dialogs.asked.clear();
        dialogs.messageAnswers = {platform::ModalResult::Yes, platform::ModalResult::Ok};
        find();
        const std::vector<std::string> shown = dialogs.Texts();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0], "The Map File has changes which have not been Saved\r\n\r\nSave the Map File?");
        EXPECT_NE(shown[1].find("demo.map"), std::string::npos) << shown[1];
        EXPECT_EQ(core::TheMapSession().CurrentMapFile, loaded);
        EXPECT_FALSE(core::TheMapSession().MapFileSaved);
        EXPECT_EQ(data::MapCommentTable[1].Text, "Ferry pier");
        // Put right, a save writes the change.
        std::filesystem::remove(loaded);
        std::filesystem::rename(loaded + ".kept", loaded);
        form->MapFileButtonClick();
        std::ifstream in(loaded, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        EXPECT_NE(text.find("\r\nFerry pier\r\n"), std::string::npos);
    };
    SearchBothWindowsForTheSheet(keepsTheMap);
}

// A sheet reaching down to 36 S holds two candidates of the reference (northings 6123400 and
// 6023400). With its image gone, the loaded map's save question comes once: No holds for the
// whole search, and each candidate asks only for the image, which the user gives up.
TEST_F(MapBookWindows, TheSaveQuestionComesOncePerSearchWhenTheImageSearchIsGivenUp)
{
    sheet = Path("long sheet.map");
    WriteSheet(sheet, -36.0, Path("gone.png"));
    const std::string loaded = core::TheMapSession().CurrentMapFile;
    const auto asksToSaveOnce = [&](const char* what, const std::function<void()>& find) {
        SCOPED_TRACE(what);
        ASSERT_EQ(data::OpenMap(loaded), data::MapOpened);
        data::MapCommentTable[1].Text = "Ferry pier";
        data::UpdateMapFileButton(false);
        dialogs.asked.clear();
        dialogs.messageAnswers = {platform::ModalResult::No, platform::ModalResult::Abort, platform::ModalResult::Abort};
        find();
        const std::vector<std::string> shown = dialogs.Texts();
        ASSERT_EQ(shown.size(), 4u) << shown.back();
        EXPECT_EQ(shown[0], "The Map File has changes which have not been Saved\r\n\r\nSave the Map File?");
        for (std::size_t n : {1, 2}) EXPECT_EQ(shown[n].rfind("Cannot Find the Image File for Map", 0), 0u) << shown[n];
        EXPECT_EQ(shown[3], "Position not found on specified map");
        EXPECT_EQ(core::TheMapSession().CurrentMapFile, loaded);
        EXPECT_FALSE(core::TheMapSession().MapFileSaved);
        EXPECT_EQ(data::MapCommentTable[1].Text, "Ferry pier");
    };
    SearchBothWindowsForTheSheet(asksToSaveOnce);
}

}  // namespace
