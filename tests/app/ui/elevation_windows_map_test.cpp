// The elevation windows on the demo map, reached from the main window's menu: the profile's
// start and end clicked on the map, the new profile track drawn on the map while it is made
// and when it is done, and a point picked on its track profile marked on the map.
#include <QCoreApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QEvent>
#include <QHelpEvent>
#include <QThread>
#include <QToolTip>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "core/command_registry.h"
#include "core/globals.h"
#include "core/ui/form_registry.h"
#include "data/track_store.h"
#include "elevation/ui/map_profile_window.h"
#include "elevation/ui/track_graph_window.h"
#include "mapview/position_markers.h"
#include "mapview/ui/map_frame.h"
#include "tests/support/program_fixture.h"
#include "tests/support/time_zone.h"

namespace {

template <class T>
T* Child(QWidget* window, const char* name)
{
    auto* child = window->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// The track's point count at each paint of the map.
struct MapPaints : QObject {
    int track = 0;
    std::vector<int> pointsAtPaint;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) pointsAtPaint.push_back(data::TrackTable[std::size_t(track)].PointCount);
        return false;
    }
};

class ElevationProfileMap : public testsupport::DemoMapTest {
protected:
    // The profile window from the menu, its start and end clicked on the map.
    elevation::TfmMapprofile* ProfileBetween(QPoint start, QPoint end, int track)
    {
        form->resize(900, 700);
        EXPECT_TRUE(core::RunCommand("ElevationProfile1Click"));
        auto* profile = dynamic_cast<elevation::TfmMapprofile*>(core::FindForm("fmMapProfile"));
        if (!profile) return nullptr;
        Child<QDoubleSpinBox>(profile, "spTrackNo")->setValue(track);
        Child<QLineEdit>(profile, "cDistance")->setText("100");
        Child<QRadioButton>(profile, "cPoint1")->click();
        ClickMap(start);
        ClickMap(end);
        EXPECT_TRUE(Child<QPushButton>(profile, "bCreate")->isEnabled());
        return profile;
    }
    void ClickMap(QPoint at)
    {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, form->Map3->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(form->Map3, &event);
        }
    }
};

TEST_F(ElevationProfileMap, CreateDrawsTheProfileTrackAsItGrowsAndWhenDone)
{
    elevation::TfmMapprofile* profile = ProfileBetween(QPoint(100, 100), QPoint(500, 400), 3);
    ASSERT_NE(profile, nullptr);
    QCoreApplication::processEvents();

    MapPaints paints;
    paints.track = 3;
    pane->Frame().map2a->installEventFilter(&paints);
    Child<QPushButton>(profile, "bCreate")->click();
    const int made = data::TrackTable[3].PointCount;
    ASSERT_GT(made, 50);  // tens of kilometres at 100 m
    // Painted on the way, before the last point was in.
    ASSERT_FALSE(paints.pointsAtPaint.empty());
    EXPECT_LT(paints.pointsAtPaint.front(), made);
    // And once it is whole, with no other event needed.
    QCoreApplication::processEvents();
    ASSERT_FALSE(paints.pointsAtPaint.empty());
    EXPECT_EQ(paints.pointsAtPaint.back(), made);
    pane->Frame().map2a->removeEventFilter(&paints);
    profile->close();
}

// The profile's points, the clicked ends and the made ones, hold UTC now, in a zone east
// and one west of Greenwich alike (the system clock under TZ, UTC from the C++ library).
TEST_F(ElevationProfileMap, ProfilePointsHoldUtcNow)
{
    for (const char* zone : {"EET-2", "EST5"}) {
        SCOPED_TRACE(zone);
        testsupport::ZoneGuard guard(zone);
        data::ClearAllTracks(false);
        const double before = testsupport::UtcDaysNow();
        elevation::TfmMapprofile* profile = ProfileBetween(QPoint(100, 100), QPoint(130, 100), 3);
        ASSERT_NE(profile, nullptr);
        Child<QPushButton>(profile, "bCreate")->click();
        const double after = testsupport::UtcDaysNow();
        ASSERT_GT(data::TrackTable[3].PointCount, 2);
        for (const data::TTrackPointRec* p = data::TrackTable[3].Head; p; p = p->Next) {
            EXPECT_GE(p->Date, before - 1.0 / 86400);
            EXPECT_LE(p->Date, after + 1.0 / 86400);
        }
        profile->close();
    }
    data::ClearAllTracks(false);
}

// The local date and time of a moment as the track names show them ("16-Dec-26 01:15:00"),
// from the C library's zone rules alone.
std::string LocalNameTime(std::time_t moment)
{
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
    localtime_r(&moment, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%s-%02d %02d:%02d:%02d", local.tm_mday, months[local.tm_mon],
                  local.tm_year % 100, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// The profile track's name and file name show the local time it was made, in a zone east
// and one west of Greenwich alike (the program started there), while its points hold UTC.
TEST_F(ElevationProfileMap, ProfileNameShowsLocalTime)
{
    for (const char* zone : {"EET-2", "EST5"}) {
        SCOPED_TRACE(zone);
        testsupport::ZoneGuard guard(zone);
        Restart();
        ASSERT_TRUE(core::TheMapSession().MapLoaded);
        elevation::TfmMapprofile* profile = ProfileBetween(QPoint(100, 100), QPoint(130, 100), 3);
        ASSERT_NE(profile, nullptr);
        const std::time_t before = std::time(nullptr);
        Child<QPushButton>(profile, "bCreate")->click();
        const std::time_t after = std::time(nullptr);
        // The names round to the nearest second; the name is cut to 35 characters, before them.
        std::vector<std::string> files, names;
        for (std::time_t t = before; t <= after + 1; ++t) {
            files.push_back("Elevation profile - " + LocalNameTime(t));
            names.push_back(files.back().substr(0, data::TrackNameLength));
        }
        const data::TTrackSlot& track = data::TrackTable[3];
        EXPECT_NE(std::find(names.begin(), names.end(), track.TrackName), names.end()) << track.TrackName;
        EXPECT_NE(std::find(files.begin(), files.end(), track.TrackFile), files.end()) << track.TrackFile;
        profile->close();
    }
    data::ClearAllTracks(false);
}

TEST_F(ElevationProfileMap, APointPickedOnTheProfileIsMarkedOnTheMapWhileTracksAreShown)
{
    elevation::TfmMapprofile* profile = ProfileBetween(QPoint(100, 100), QPoint(500, 400), 3);
    ASSERT_NE(profile, nullptr);
    Child<QPushButton>(profile, "bCreate")->click();
    Child<QPushButton>(profile, "bView")->click();
    auto* graph = dynamic_cast<elevation::TfmTrackGraph*>(core::FindForm("fmTrackGraph"));
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(graph->isVisible());
    QWidget* plot = Child<QWidget>(graph, "pb");
    ASSERT_NE(plot, nullptr);
    auto press = [plot](QPoint at) {
        QMouseEvent event(QEvent::MouseButtonPress, at, plot->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(plot, &event);
    };
    // The profile starts at the first click: the left end of the plot is near it (the demo
    // map is on WGS 84, so the mark is the point's own position).
    const data::TTrackPointRec& first = *data::TrackTable[3].Head;
    press(QPoint(52, plot->height() / 2));
    const mapview::PositionMarkers& marks = mapview::ThePositionMarkers();
    EXPECT_NEAR(marks.PlottedLat, first.Lat, 0.003);
    EXPECT_NEAR(marks.PlottedLon, first.Lon, 0.003);

    // With the tracks hidden on the map, a pick marks nothing.
    mapview::ForgetPlottedPosition();
    form->Item("MenuShowTrack")->trigger();
    ASSERT_FALSE(form->Item("MenuShowTrack")->isChecked());
    press(QPoint(plot->width() - 5, plot->height() / 2));
    EXPECT_EQ(marks.PlottedLat, -1);
    graph->close();
    profile->close();
}

// The read-out of a picked point is the plot's hint: resting on the plot shows it, resting
// beside the axes (left of the altitude axis, below the distance axis) shows none.
TEST_F(ElevationProfileMap, TheProfileReadOutIsShownOnlyOverThePlot)
{
    elevation::TfmMapprofile* profile = ProfileBetween(QPoint(100, 100), QPoint(500, 400), 3);
    ASSERT_NE(profile, nullptr);
    Child<QPushButton>(profile, "bCreate")->click();
    Child<QPushButton>(profile, "bView")->click();
    auto* graph = dynamic_cast<elevation::TfmTrackGraph*>(core::FindForm("fmTrackGraph"));
    ASSERT_NE(graph, nullptr);
    QWidget* plot = Child<QWidget>(graph, "pb");
    ASSERT_NE(plot, nullptr);
    const QPoint inside(plot->width() / 2, plot->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, inside, plot->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(plot, &press);
    ASSERT_TRUE(plot->toolTip().startsWith("Mouse Point")) << plot->toolTip().toStdString();

    const auto tipAfterRestingAt = [plot](QPoint at) {
        // The hint label of the last rest hides a moment after it is told to.
        QToolTip::hideText();
        QElapsedTimer waited;
        waited.start();
        while (QToolTip::isVisible() && waited.elapsed() < 5000) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        EXPECT_FALSE(QToolTip::isVisible());
        QHelpEvent help(QEvent::ToolTip, at, plot->mapToGlobal(at));
        QCoreApplication::sendEvent(plot, &help);  // looked at at once: the mouse is not really there
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const int bottom = plot->height() - 32;
    EXPECT_EQ(tipAfterRestingAt(inside), plot->toolTip());
    EXPECT_EQ(tipAfterRestingAt(QPoint(50, bottom)), plot->toolTip()) << "the corner of the axes is the plot's";
    EXPECT_EQ(tipAfterRestingAt(QPoint(49, bottom / 2)), "");
    EXPECT_EQ(tipAfterRestingAt(QPoint(plot->width() / 2, bottom + 1)), "");
    graph->close();
    profile->close();
}

}  // namespace

namespace {

class TrackProfileLimit : public testsupport::ProgramTest {};

// The profile holds at most 20000 points. The walk ends at the first point beyond them,
// said in a message, and the section list stops there too; a track of exactly 20000 points
// is whole and says nothing.
TEST_F(TrackProfileLimit, TheWalkEndsAtTheLimitWithItsSections)
{
    struct Case {
        int firstSection, secondSection;
        bool told;
        int sectionsListed;
    };
    for (const Case c : {Case{20000, 5, true, 1}, Case{10000, 10000, false, 2}}) {
        SCOPED_TRACE(c.firstSection);
        data::ClearAllTracks(false);
        dialogs.asked.clear();
        for (int i = 0; i < c.firstSection + c.secondSection; ++i) {
            data::AddTrackPoint(1, i == 0 || i == c.firstSection, 45000 + i / 86400.0, 100, 45 + i * 1e-5, 7);
            ++data::TrackTable[1].PointCount;
        }
        ASSERT_TRUE(core::RunCommand("TrackProfile1Click"));
        auto* graph = dynamic_cast<elevation::TfmTrackGraph*>(core::FindForm("fmTrackGraph"));
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(graph->Profile.Points.size(), 20000u);
        const std::string limit = "The number of points in this track exceeds the limit of 20000.";
        EXPECT_EQ(dialogs.Texts(), c.told ? std::vector<std::string>{limit} : std::vector<std::string>{});
        auto* sections = Child<QComboBox>(graph, "cSectionNo");
        ASSERT_NE(sections, nullptr);
        EXPECT_EQ(sections->count(), 1 + c.sectionsListed);
        graph->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
