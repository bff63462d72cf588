// Object popup commands on the stores and the box selection's marks: which objects a
// drawn box marks, the map feature and track point made at a waypoint (and the full
// feature table), snapping a track point onto track 1 and starting a new track section.
#include "app/object_commands.h"

#include "core/globals.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "geodesy/distance_bearing.h"
#include "tests/support/object_store_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace app {
namespace {

// Joins the store fixture with a record of mark repaints. The tests tell the kinds by number: 0
// nothing marked, 1 waypoints, 2 events, 3 track points.
class ObjectCommands : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        platform::InstallDialogs(&dialogs);
        data::InitTrackLists();
        MarkedObjectKind = 0;
        // The hook stands in for the repaint of a control and keeps its tag and new state in call
        // order. It captures this fixture, so TearDown has to remove it.
        ObjectMarkHooks().ShowMarked = [this](data::MapObjectControl& c, bool marked) {
            shown.push_back({c.Tag(), marked});
        };
    }
    void TearDown() override
    {
        ObjectMarkHooks() = {};
        // The controls are locals of the test bodies and are gone by now. Their pointers are
        // dropped before the base class clears up, so nothing can reach through them.
        for (auto& w : data::WaypointTable) w.Control = nullptr;
        for (auto& e : data::EventTable) e.Control = nullptr;
        // Set as saved first, so the clearing finds no unsaved track.
        data::TrackTable[1].TrackSaved = true;
        data::ClearTrack(1, false);
        platform::InstallDialogs(nullptr);
        ObjectStoreTest::TearDown();
    }
    // Takes latitude before longitude, while AddTrackPoint wants longitude first. The point count
    // is raised here because adding to the list does not do it. The returned pointer is the point
    // in the list itself, so a test can mark or move it.
    static data::TTrackPointRec* AddPoint(double lat, double lon)
    {
        data::TTrackPointRec* p = data::AddTrackPoint(1, 0, 45000, -777, lon, lat);
        ++data::TrackTable[1].PointCount;
        return p;
    }
    // The box from (50 N, 10 E) to (49 N, 11 E) as the map pane hands it over: five
    // lat/lon corners, the first repeated at the end.
    static std::array<data::PolyPoint, 4> Box()
    {
        // Latitude and longitude alternate, which gives five corners. The result has four, as the
        // repeated first corner is dropped.
        const std::array<double, 10> outline = {49, 10, 50, 10, 50, 11, 49, 11, 49, 10};
        return BoxOutlineToArea(outline);
    }

    struct Shown {
        int tag;
        bool marked;
        // Lets whole lists be compared, so a missing, extra or misplaced repaint fails a test.
        bool operator==(const Shown&) const = default;
    };
    std::vector<Shown> shown;
};

TEST_F(ObjectCommands, BoxMarksTheWaypointsWithControlsInsideAndUnmarksTheRest)
{
    testsupport::FakeControl c1(data::MapObjectKind::Waypoint, 1), c2(data::MapObjectKind::Waypoint, 2);
    auto place = [](int n, double lat, double lon) {
        data::WaypointTable[std::size_t(n)].Lat = lat;
        data::WaypointTable[std::size_t(n)].Lon = lon;
    };
    place(1, 49.5, 10.5);
    place(2, 48.5, 10.5);
    place(3, 49.5, 10.6);  // inside, but without a control: never marked
    data::WaypointTable[1].Control = &c1;
    data::WaypointTable[2].Control = &c2;
    // Marked beforehand and lying south of 49 N, so the box has to take the mark away.
    data::WaypointTable[2].Selected = 1;

    const auto box = Box();
    MarkObjectsInArea(box, 1);
    EXPECT_EQ(MarkedObjectKind, 1);
    EXPECT_EQ(data::WaypointTable[1].Selected, 1);
    EXPECT_EQ(data::WaypointTable[2].Selected, 0);
    EXPECT_EQ(data::WaypointTable[3].Selected, 0);
    // Both changes are repainted in slot order. Waypoint 3 has no control and so no entry.
    EXPECT_EQ(shown, (std::vector<Shown>{{1, true}, {2, false}}));

    // A box holding no waypoint unmarks them all and leaves the marked kind as it was.
    place(1, 40, 10.5);
    shown.clear();
    MarkObjectsInArea(box, 1);
    EXPECT_EQ(data::WaypointTable[1].Selected, 0);
    EXPECT_EQ(MarkedObjectKind, 1);

    data::WaypointTable[1].Selected = 1;
    data::WaypointTable[3].Selected = 1;  // marked while it had a control, since hidden
    shown.clear();
    // Waypoint 2 has a control but no mark, so it is not repainted. Waypoint 3 has a mark but no
    // control, so it loses the mark without a repaint.
    UnmarkAllWaypoints();
    EXPECT_EQ(MarkedObjectKind, 0);
    EXPECT_EQ(shown, (std::vector<Shown>{{1, false}}));  // only marked ones repaint
    EXPECT_EQ(data::WaypointTable[3].Selected, 0);
}

TEST_F(ObjectCommands, BoxMarksEventsOrTrackPointsByTheModeThatIsOn)
{
    testsupport::FakeControl ev(data::MapObjectKind::Event, 4);
    // The event lies inside the box too, so its staying unmarked in mode 3 shows that the mode
    // picks the kind. The second track point, at 11.2 E, is just outside the east side.
    data::EventTable[4].Lat = 49.9;
    data::EventTable[4].Lon = 10.1;
    data::EventTable[4].Control = &ev;
    data::TTrackPointRec* in = AddPoint(49.2, 10.8);
    data::TTrackPointRec* out = AddPoint(49.2, 11.2);

    MarkObjectsInArea(Box(), 3);
    EXPECT_EQ(MarkedObjectKind, 3);
    EXPECT_EQ(in->Marked, 1);
    EXPECT_EQ(out->Marked, 0);
    EXPECT_EQ(data::EventTable[4].Marked, 0);

    MarkObjectsInArea(Box(), 2);
    EXPECT_EQ(MarkedObjectKind, 2);
    EXPECT_EQ(data::EventTable[4].Marked, 1);

    MarkObjectsInArea(Box(), 0);  // no mode on: nothing changes
    EXPECT_EQ(data::EventTable[4].Marked, 1);
    // Needs no control to work on: the marks of track points sit in the points themselves.
    UnmarkAllTrackPoints();
    EXPECT_EQ(in->Marked, 0);
    data::EventTable[5].Lat = 49.5;
    data::EventTable[5].Lon = 10.5;
    // Unmarking must reach the event that has no control as well, or a hidden mark would stay
    // behind.
    data::EventTable[5].Marked = 1;  // without a control
    UnmarkAllEvents();
    EXPECT_EQ(data::EventTable[4].Marked, 0);
    EXPECT_EQ(data::EventTable[5].Marked, 0);
}

TEST_F(ObjectCommands, MapFeatureAtWaypointTakesTheFirstFreeSlotOrReportsAFullTable)
{
    data::WayPoints& wp = data::WaypointTable[7];
    wp.Name = "Cape";
    wp.Description = "Rock";
    wp.Lat = 45.2;
    wp.Lon = -29.5;
    // A longitude other than 0 makes a slot used, so slots 1 and 2 are taken. Slot 3 has just a
    // latitude, which the new feature overwrites.
    data::MapFeatureTable[1].Lon = 3;
    data::MapFeatureTable[2].Lon = 4;
    data::MapFeatureTable[3].Lat = 5;  // a free slot by its longitude alone
    core::TheMapSession().MapFileSaved = true;

    // The result is the slot number. Slots count from 1, which leaves 0 free to report a full
    // table.
    EXPECT_EQ(CreateMapFeatureAtWaypoint(7), 3);
    const data::MapFeatures& mf = data::MapFeatureTable[3];
    EXPECT_EQ(mf.Lat, 45.2);
    EXPECT_EQ(mf.Lon, -29.5);
    EXPECT_EQ(mf.Name, "Cape");
    // The number comes from waypoint 7, not from feature slot 3.
    EXPECT_EQ(mf.WaypointName, "MF7");
    EXPECT_EQ(mf.Comment, "Rock");
    EXPECT_EQ(mf.Code, 0);
    EXPECT_EQ(mf.TextColor, 0xFFFFFF);
    EXPECT_EQ(mf.FillColor, 0xFF0000);
    // A new feature is a change to the map, so the map counts as unsaved.
    EXPECT_FALSE(core::TheMapSession().MapFileSaved);

    for (auto& f : data::MapFeatureTable) f.Lon = 1;
    core::TheMapSession().MapFileSaved = true;
    // A copy of the table, so that the failed call can be shown to have renamed no feature. The
    // map must also stay saved, since nothing was added.
    const auto before = data::MapFeatureTable;
    EXPECT_EQ(CreateMapFeatureAtWaypoint(7), 0);
    EXPECT_EQ(hooks.calls, std::vector<std::string>{"Beep"});
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"There are no more free Map Features to Allocate"});
    EXPECT_TRUE(core::TheMapSession().MapFileSaved);
    for (int f = 1; f <= data::MapFeatureSlots; ++f) EXPECT_EQ(data::MapFeatureTable[std::size_t(f)].Name, before[std::size_t(f)].Name);
}

TEST_F(ObjectCommands, TrackPointAtWaypointIsAppendedToTrack1InUtc)
{
    // Noon local time. UTC is local time plus the offset of 120 minutes, so the point must be
    // dated two hours later, 45000.5 + 2/24.
    clock.now = 45000.5;
    clock.utcOffset = 120;  // minutes UTC minus local time
    data::WaypointTable[2].Lat = 45.1;
    data::WaypointTable[2].Lon = -29.2;
    // A first point is needed for the track to have a leg, without which the length could not be
    // above 0.
    AddPoint(45.0, -29.0);
    ASSERT_TRUE(CreateTrackPointAtWaypoint(2));
    const data::TTrackSlot& t = data::TrackTable[1];
    EXPECT_EQ(t.PointCount, 2);
    EXPECT_TRUE(t.TrackShown);
    EXPECT_FALSE(t.TrackSaved);
    EXPECT_GT(t.TrackLengthCache, 0);
    EXPECT_EQ(t.Tail->Lat, 45.1);
    EXPECT_EQ(t.Tail->Lon, -29.2);
    EXPECT_EQ(t.Tail->Altitude, -777.0f);
    // The new point carries on the current section, so the leg leading to it counts in the length.
    EXPECT_EQ(t.Tail->NewSegment, 0);
    EXPECT_DOUBLE_EQ(t.Tail->Date, 45000.5 + 2.0 / 24.0);
}

TEST_F(ObjectCommands, SnapMovesAPointOntoTrack1AndDropsItsCachedPixel)
{
    AddPoint(10, 10);
    data::TTrackPointRec* b = AddPoint(10, 10.02);
    AddPoint(10, 10.04);
    // This point is itself the last one of track 1, so the search has to pass over it: its
    // distance to itself is 0. The nearest other point is b, 0.001 degrees of longitude away.
    data::TTrackPointRec* p = AddPoint(10.001, 10.019);
    // Stands for a pixel worked out at the old place. The snap has to reset both values, or the
    // point would still be drawn there.
    p->PixelX = p->PixelY = 5;

    ASSERT_TRUE(SnapTrackPoint(*p, false));
    EXPECT_EQ(p->Lat, b->Lat);
    EXPECT_EQ(p->Lon, b->Lon);
    EXPECT_EQ(p->PixelX, -777);
    EXPECT_EQ(p->PixelY, -777);

    // Onto the line: the foot of the perpendicular on the leg along 10 N.
    p->Lat = 10.001;
    p->Lon = 10.011;
    // The longitude 10.011 lies between the points at 10.0 and 10.02, so only the latitude
    // changes. The leg from 10.04 ends in the snapped point itself and must not win with its
    // distance of 0.
    ASSERT_TRUE(SnapTrackPoint(*p, true));
    EXPECT_NEAR(p->Lat, 10.0, 1e-9);
    EXPECT_NEAR(p->Lon, 10.011, 1e-9);
}

TEST_F(ObjectCommands, NewTrackSectionSplitsTheLengthOfTrack1)
{
    AddPoint(0.5, 1);
    AddPoint(0.5, 2);
    data::TTrackPointRec* third = AddPoint(0.5, 3);
    const double whole = data::TrackLength(1);
    // Sets the flag and works the cached length out again. The leg leading to the point that
    // starts a section is left out.
    SetNewTrackSection(*third, true);
    EXPECT_EQ(third->NewSegment, 1);
    // Two equal legs along one parallel: the new section drops one of them.
    EXPECT_NEAR(data::TrackTable[1].TrackLengthCache, whole / 2, whole * 1e-9);
    // Taking the flag away joins the sections again and brings back the full length.
    SetNewTrackSection(*third, false);
    EXPECT_EQ(third->NewSegment, 0);
    EXPECT_NEAR(data::TrackTable[1].TrackLengthCache, whole, whole * 1e-12);
}


TEST_F(ObjectCommands, DeleteMarkedObjectsRunsOnlyOnAnExplicitYes)
{
    // Counts how often the control is let go, which must happen once, with the deletion, and not
    // for the two refused calls.
    int releases = 0;
    testsupport::FakeControl c1(data::MapObjectKind::Waypoint, 1, &releases);
    data::WayPoints& wp = data::WaypointTable[1];
    wp.Name = "Gone";
    wp.Lat = 49.5;
    wp.Lon = 10.5;
    // Differs from the default colour, so the check below can tell that the slot was put back.
    wp.ForeColor = 0x123456;
    wp.Control = &c1;
    wp.Selected = 1;
    MarkedObjectKind = 1;

    // Closing the box (no answer) and No both keep the waypoint.
    for (auto answer : {platform::ModalResult::Cancel, platform::ModalResult::No}) {
        dialogs.messageAnswers.push_back(answer);
        DeleteMarkedObjects();
        EXPECT_TRUE(data::IsUsedSlot(wp));
    }
    EXPECT_EQ(dialogs.Texts().back(), "All Selected Objects will be Deleted\r\nContinue");
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    DeleteMarkedObjects();
    EXPECT_FALSE(data::IsUsedSlot(wp));
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(wp.Name, "");
    EXPECT_EQ(wp.ForeColor, core::TheSettings().WaypointForeColor);  // the defaults of a new waypoint
    EXPECT_FALSE(core::TheMapSession().WaypointsSaved);

    // Events and track points by the marked kind.
    testsupport::FakeControl ev(data::MapObjectKind::Event, 2);
    data::EventTable[2].Lat = 1;
    data::EventTable[2].Control = &ev;
    data::EventTable[2].Marked = 1;
    data::TTrackPointRec* keep = AddPoint(1, 1);
    // The marked point is the middle one of three, so the deletion has to link 1 to 3 and lower
    // the count to 2.
    AddPoint(2, 2)->Marked = 1;
    AddPoint(3, 3);
    // An event is marked as well, but only objects of the marked kind are deleted. The event stays
    // until the kind is set to 2.
    MarkedObjectKind = 3;
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    DeleteMarkedObjects();
    EXPECT_EQ(data::TrackTable[1].PointCount, 2);
    EXPECT_EQ(keep->Next->Lat, 3);
    EXPECT_EQ(keep->Next->NewSegment, 0);  // no gap where the point went
    EXPECT_TRUE(data::IsUsedSlot(data::EventTable[2]));
    MarkedObjectKind = 2;
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    DeleteMarkedObjects();
    EXPECT_FALSE(data::IsUsedSlot(data::EventTable[2]));
}

TEST_F(ObjectCommands, InvertAndDistanceMarkingAndNothingMarked)
{
    testsupport::FakeControl c1(data::MapObjectKind::Waypoint, 1), c2(data::MapObjectKind::Waypoint, 2);
    data::WaypointTable[1].Lat = 50;
    data::WaypointTable[1].Lon = 10;
    data::WaypointTable[1].Control = &c1;
    data::WaypointTable[2].Lat = 50.01;
    data::WaypointTable[2].Lon = 10;
    data::WaypointTable[2].Control = &c2;

    // The limit itself counts as inside, so distance 0 finds the waypoint at the very spot and not
    // the one 0.01 degrees north.
    MarkWaypointsWithinDistance(50, 10, 0);  // only the waypoint exactly there
    EXPECT_EQ(MarkedObjectKind, 1);
    EXPECT_EQ(data::WaypointTable[1].Selected, 1);
    EXPECT_EQ(data::WaypointTable[2].Selected, 0);

    shown.clear();
    InvertMarking();
    EXPECT_EQ(data::WaypointTable[1].Selected, 0);
    EXPECT_EQ(data::WaypointTable[2].Selected, 1);
    EXPECT_EQ(shown, (std::vector<Shown>{{1, false}, {2, true}}));

    // With nothing marked Invert and Save do nothing, Delete still asks.
    UnmarkAllWaypoints();
    shown.clear();
    InvertMarking();
    SaveMarkedObjects();
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(dialogs.asked.empty());
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    // The question comes before the look at the marked kind matters, so Yes with nothing marked
    // deletes nothing.
    DeleteMarkedObjects();
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_TRUE(data::IsUsedSlot(data::WaypointTable[1]));
}

TEST_F(ObjectCommands, SaveMarkedWaypointsWritesOnlyTheMarkedOnes)
{
    testsupport::FakeControl c1(data::MapObjectKind::Waypoint, 1);
    data::WaypointTable[1] = {};
    data::WaypointTable[1].Name = "In";
    data::WaypointTable[1].Lat = 50;
    data::WaypointTable[1].Lon = 10;
    data::WaypointTable[1].Selected = 1;
    data::WaypointTable[2].Name = "Out";
    data::WaypointTable[2].Lat = 51;
    data::WaypointTable[2].Lon = 10;
    MarkedObjectKind = 1;
    // Gives the file dialog its answer in advance, as saving asks for the file name.
    dialogs.AcceptFile(TempPath("marked.wpt"));
    SaveMarkedObjects();
    const std::string text = ReadFile(TempPath("marked.wpt"));
    // The commas on both sides make the name match a whole field and not part of another word.
    EXPECT_NE(text.find(",In,"), std::string::npos);
    EXPECT_EQ(text.find(",Out,"), std::string::npos);
}

}  // namespace
}  // namespace app

namespace app {
namespace {

TEST_F(ObjectCommands, NearestWaypointsAtMostTheDistanceFromAWaypointOrAlongTrack1)
{
    core::TheMapSession().SphericalDistances = true;
    std::vector<testsupport::FakeControl> controls;
    // The waypoints keep pointers to these elements. Without the reserved room the vector would
    // move them as it grows and leave the pointers dangling.
    controls.reserve(3);
    for (int n = 1; n <= 3; ++n) {
        controls.emplace_back(data::MapObjectKind::Waypoint, n);
        data::WayPoints& wp = data::WaypointTable[std::size_t(n)];
        wp.Lat = 0;
        wp.Lon = 0.01 * n;
        wp.Name = std::string(1, char('A' + n - 1));
        wp.Control = &controls.back();
    }
    // Each row breaks one thing and names the message returned for it; an empty message means
    // success. The track row relies on track 1 still having no points here.
    const struct {
        const char *source, *distance, *unit, *message;
    } refused[] = {
        {" ", "1", "Meters", "Waypoint Name or Object not Specified"},
        {"*Track Number 1", "1", "Meters", "There is no Track available"},
        {"NOSUCH", "1", "Meters", "Start Waypoint not specified"},
        {"A", "0", "Meters", "Distance not specified"},
    };
    for (const auto& c : refused) EXPECT_EQ(SelectNearestWaypoints(c.source, c.distance, c.unit), c.message);

    // B lies exactly at the distance from A and is marked; A is within 0 of itself.
    char exact[64];
    // Seventeen digits bring the same double back from the text. With fewer, the limit could fall
    // just short of B, which lies exactly on it. C is twice as far away.
    std::snprintf(exact, sizeof exact, "%.17g", geodesy::DistanceInUnit("meters", 0, 0.01, 0, 0.02));
    EXPECT_EQ(SelectNearestWaypoints("A", exact, "Meters"), "");
    EXPECT_EQ(data::WaypointTable[1].Selected, 1);
    EXPECT_EQ(data::WaypointTable[2].Selected, 1);
    EXPECT_EQ(data::WaypointTable[3].Selected, 0);

    // Along track 1: only C is near a point; earlier marks go.
    AddPoint(0.001, 0.031);
    AddPoint(0.001, 0.045);
    EXPECT_EQ(SelectNearestWaypoints("*Track Number 1", "0.2", "Kilometers"), "");
    EXPECT_EQ(data::WaypointTable[1].Selected, 0);
    EXPECT_EQ(data::WaypointTable[3].Selected, 1);
}

}  // namespace
}  // namespace app
