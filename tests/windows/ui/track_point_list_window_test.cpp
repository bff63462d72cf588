// The track point list offscreen: deleting one row asks nothing, two rows ask once, deleted
// rows show "Deleted" and are skipped afterwards, also when the point went elsewhere.
#include "windows/ui/track_point_list_window.h"

#include "app/program_state.h"
#include "core/globals.h"
#include "data/elevation_source.h"
#include "data/track_store.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/recording_list_hooks.h"
#include "tests/support/store_window_stand_ins.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cmath>

namespace windows {
namespace {

// Opens the point list on a track of six points and calls its handlers on selected rows. The rows
// refer to points in the store, so the tests cover both deletion through the window and deletion
// behind its back. A deleted point leaves its row in place until the next fill, which is why row
// count and point count are checked apart.
class TrackListWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        core::TheProgramFiles().ProgramFolder = dir.path().toStdString();
        core::TheProgramFiles().IniFileName = "trovim.ini";
        platform::InstallDialogs(&dialogs);
        testsupport::JoinStoresWithoutWindows();
        data::InitTrackLists();
        for (int i = 0; i < 6; ++i) {
            // Row i stands for the point at latitude 50 + i * 0.01; later expectations are worked
            // out from this.
            data::AddTrackPoint(3, i == 0, 45000 + i / 1440.0, -777, 10, 50 + i * 0.01);
            ++data::TrackTable[3].PointCount;
        }
        window = std::make_unique<TfmTrackList>();
        window->TrackNumber = 3;
        // The window was built without a track number, so the list is filled once the number is
        // set.
        window->RefreshList(false);
    }
    void TearDown() override
    {
        // The window goes first, because its rows still refer to points that the next line frees.
        window.reset();
        data::ClearAllTracks(false);
        testsupport::LeaveStoresWithoutWindows();
        platform::InstallDialogs(nullptr);
        app::ResetAllState();
    }
    void Select(std::initializer_list<int> rows)
    {
        // The captured initializer_list does not own its elements. They last until the caller's
        // statement ends, so the predicate may be used during SelectRows but not kept.
        window->SelectRows([rows](int r) { return std::find(rows.begin(), rows.end(), r) != rows.end(); });
    }
    QTemporaryDir dir;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<TfmTrackList> window;
};

TEST_F(TrackListWindowTest, DeletingAsksOnlyForSeveralRowsAndMarksThemDeleted)
{
    ASSERT_EQ(window->Model->rowCount(), 6);
    Select({1});
    window->bDeleteClick();
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(data::TrackTable[3].PointCount, 5);
    EXPECT_EQ(window->Model->Text(1, TrackListModel::Map), "Deleted");

    Select({1, 2, 4});  // row 1 is gone already
    // One answer serves both remaining rows: the question is put once per command, not per row.
    dialogs.messageAnswers = {platform::ModalResult::Yes};
    window->bDeleteClick();
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Delete the Selected Track Points"}));
    // Rows 2 and 4 go, and row 1 must not be counted a second time: 5 becomes 3.
    EXPECT_EQ(data::TrackTable[3].PointCount, 3);
    EXPECT_EQ(window->Model->rowCount(), 6);  // the rows stay until the next fill
}

TEST_F(TrackListWindowTest, AddAltitudeTakesTheGroundElevationOfTheSelectedPoints)
{
    struct Ground : data::ElevationSource {
        data::ElevationReading Elevation(double lat, double, int, char units) override
        {
            EXPECT_EQ(units, 'f');
            data::ElevationReading r;
            // The ground rises 10000 units per degree, so 50.02 gives 200 and 50.04 gives 400.
            // Rounding removes the binary error of lat - 50. The limit 50.045 leaves the last
            // point, at 50.05, without data.
            r.Elevation = lat > 50.045 ? data::kNoElevation : float(std::lround((lat - 50) * 10000));
            return r;
        }
        bool DisplayOn() const override { return false; }
        void ShowElevationAt(double, double, int) override {}
    } ground;
    data::InstallElevationSource(&ground);
    window->AddAltitudetoSelectedTrackpoints1Click();  // elevation data off: says so, changes nothing
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"[Use Elevation Data] is turned off in Trovimapper3D Configuration."}));
    core::TheSettings().ElevationSettings.UseElevation = true;
    // Set to true so that the change made by the command shows as false.
    data::TrackTable[3].TrackSaved = true;
    data::TrackTable[3].Tail->Altitude = 123;  // no data set covers it: it becomes -777
    Select({2, 4, 5});
    window->AddAltitudetoSelectedTrackpoints1Click();
    const data::TTrackPointRec* p = data::TrackTable[3].Head;
    std::vector<float> altitudes;
    for (; p; p = p->Next) altitudes.push_back(p->Altitude);
    // Points 0, 1 and 3 were not selected and keep their -777. Point 5 loses its 123 because no
    // ground is known there.
    EXPECT_EQ(altitudes, (std::vector<float>{-777, -777, 200, -777, 400, -777}));
    EXPECT_FALSE(data::TrackTable[3].TrackSaved);
    // The source is a local object and must be uninstalled before it goes out of scope.
    data::InstallElevationSource(nullptr);
}

TEST_F(TrackListWindowTest, AfterADeletionElsewhereTheListIsFilledAnewAndNoRowActs)
{
    // Deletes straight from the store, so the window still shows six rows, one of them for a point
    // that is gone.
    data::DeleteTrackPoint(3, window->Model->Rows()[2].Point.Get(), false);
    Select({2, 3});
    window->bDeleteClick();  // the rows no longer name the track's points
    EXPECT_TRUE(dialogs.asked.empty());
    // One point went by the direct deletion. The click itself must delete nothing and ask nothing,
    // only fill the list anew.
    EXPECT_EQ(data::TrackTable[3].PointCount, 5);
    EXPECT_EQ(window->Model->rowCount(), 5);
    EXPECT_TRUE(window->Rows().SelectedLiveRows().empty());

    data::DeleteTrackPoint(3, window->Model->Rows()[0].Point.Get(), false);
    Select({2});
    window->SpeedButton1Click();  // split or join needs a live row
    EXPECT_EQ(dialogs.Texts().back(), "There is no Track Point Selected");
    // A second direct deletion took the count from five to four, and this button too has brought
    // the list up to date.
    EXPECT_EQ(window->Model->rowCount(), 4);
}

TEST_F(TrackListWindowTest, FindMapAndGoToUseTheStoredPosition)
{
    testsupport::RecordingListHooks hooks;
    using Request = testsupport::RecordingListHooks::Request;
    window->bFindMapClick();
    EXPECT_EQ(dialogs.Texts().back(), "There is no Track Point Selected");

    Select({2});
    window->bFindMapClick();
    window->bGotoClick();  // no map loaded: the point is off it
    EXPECT_EQ(dialogs.Texts().back(), "Track Point is not located on this Map");
    // Set by hand, since there is no map that could place the point.
    window->Model->Rows()[2].OnMap = true;
    window->bGotoClick();
    // The refused Go To leaves no request. Latitudes are written as the same sum as in SetUp, so
    // the doubles compare equal.
    EXPECT_EQ(hooks.requests, (std::vector<Request>{{"tp", 50 + 2 * 0.01, 10}, {"", 50 + 2 * 0.01, 10}}));
}

// "Set to the Datum of the currently Loaded Map" fills the list anew, also when the box shows
// that datum already.
TEST_F(TrackListWindowTest, MapDatumButtonFillsTheListAnew)
{
    // With the box already on this datum, choosing it again raises no index change, so the refill
    // has to come from the button.
    ASSERT_EQ(window->findChild<QComboBox*>("cDatum")->currentIndex(), 0);
    // Changed behind the list's back: the row can show 328 only after a new fill.
    data::TrackTable[3].Head->Altitude = 328.084f;
    window->findChild<QAbstractButton*>("bMapDatum")->click();
    EXPECT_EQ(window->Model->Text(0, TrackListModel::Alt), "328");
}

}  // namespace
}  // namespace windows
