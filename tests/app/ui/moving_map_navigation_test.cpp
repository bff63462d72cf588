// The moving map and the track replay on the demo map, with the navigation windows open:
// the navigation read-outs of an ended navigation or an earlier run do not stay, the
// rolled-up caption goes back when navigation is cancelled, a map change the user gives
// up ends the fix that asked for it, the replay goes on across maps with its track and
// stops when the next map cannot be opened, a map switch brings track 1 back as it was
// (also to map creation, and to a save through the program interface that comes meanwhile),
// a damaged map gives way to the blank map with track 1 whole, the track log loads every
// point that got through a full disk and keeps a last point saved without its line end (in
// each form a point line takes, and only when what is there reads as the point written), and
// Find Map at the moving-map position has nothing to look for before the first fix.
// Positions come in as sentences from another program, as a receiver's would.
#include "app/ui/main_form.h"
#include "app/ui/program_link.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/startup_state.h"
#include "core/ui/form_registry.h"
#include "data/map_opening.h"
#include "data/map_pixel.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "gps/nmea_input.h"
#include "mapmaking/feature_edit_state.h"
#include "navigation/map_change.h"
#include "navigation/moving_map.h"
#include "navigation/track_replay.h"
#include "navigation/ui/navigation_windows.h"
#include "navigation/ui/track_replay_window.h"
#include "platform/clock.h"
#include "tests/support/api_raw_client.h"
#include "tests/support/nmea_sentence.h"
#include "tests/support/no_room_for_files.h"
#include "tests/support/program_fixture.h"
#include "windows/track_control.h"
#include "windows/ui/track_control_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QColor>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// Named apart: the test sources are compiled together in batches.
namespace moving_map_navigation_test {
namespace {

// Sentences delivered by another program.
constexpr int ProgramSentences = 1;

// ddmm.mmmm,H of a coordinate.
std::string NmeaAngle(double value, int degreeDigits, char positive, char negative)
{
    const double a = std::fabs(value);
    const int degrees = static_cast<int>(a);
    char text[32];
    std::snprintf(text, sizeof text, "%0*d%07.4f,%c", degreeDigits, degrees, (a - degrees) * 60.0,
                  value >= 0 ? positive : negative);
    return text;
}

// An RMC at 12 knots, course 45.
std::string Rmc(double lat, double lon)
{
    return testsupport::NmeaSentence("GPRMC,120000,A," + NmeaAngle(lat, 2, 'N', 'S') + "," +
                                     NmeaAngle(lon, 3, 'E', 'W') + ",12.0,45.0,150324,,");
}

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string DemoMapText() { return FileText(std::string(TROVIM_SOURCE_DIR) + "/resources/demo/demo.map"); }

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

class MovingMapNavigation : public testsupport::DemoMapTest {
protected:
    void SetUp() override
    {
        DemoMapTest::SetUp();
        core::TheMapSession().NmeaOutputDatumIndex = core::TheMapSession().SourceDatumIndex;
        core::TheSettings().AutoLogTrackToFile = false;
        core::TheSettings().AutoLogTrackToMap = true;
        core::TheSettings().TrackLogDistance = 0;
    }
    void TearDown() override
    {
        navigation::StopMovingMap();
        DemoMapTest::TearDown();
    }
    static void Fix(double lat, double lon) { gps::ProcessExternalNmeaSentence(Rmc(lat, lon)); }
    static navigation::TfmNavControl* NavControl()
    {
        return dynamic_cast<navigation::TfmNavControl*>(core::FindForm("fmNavControl"));
    }
    static std::vector<std::string> Readouts()
    {
        std::vector<std::string> texts;
        navigation::TfmNavControl* nav = NavControl();
        for (QLabel* box : {nav->NextWp, nav->distance, nav->cts, nav->xte, nav->ete, nav->eta})
            texts.push_back(box->text().toStdString());
        return texts;
    }
    static bool AllEmpty(const std::vector<std::string>& texts)
    {
        for (const std::string& t : texts)
            if (!t.empty()) return false;
        return true;
    }
    // "Navigate Along a Route" from the menu; act presses one of its buttons.
    void ChooseRoute(const std::function<void(navigation::TfmSetActiveRoute&)>& act)
    {
        OnNext<navigation::TfmSetActiveRoute>(act);
        ASSERT_TRUE(core::RunCommand("AlongaRoute1Click"));
    }
    static void SetTheIslandTour(navigation::TfmSetActiveRoute& window)
    {
        window.RouteList->setCurrentRow(0);
        window.bSet->click();
    }
    // A folder of maps for the map changes, with the demo map's image.
    std::string MapFolder()
    {
        const std::string maps = Path("maps");
        std::filesystem::create_directories(maps);
        QFile::copy(QString(TROVIM_SOURCE_DIR) + "/resources/demo/demo.png", QString::fromStdString(maps + "/demo.png"));
        core::TheProgramFiles().MapFilePath = maps;
        core::TheSettings().CurrentMapDirOnly = false;
        core::TheSettings().IgnoreMapWithError = false;
        std::filesystem::remove_all(Path("System Files"));  // the index is built afresh
        return maps;
    }
};

TEST_F(MovingMapNavigation, ReadoutsGoWhenNavigationIsDisabledANewRouteIsChosenOrANewRunStarts)
{
    ASSERT_TRUE(core::RunCommand("NavigationControl1Click"));
    ASSERT_NE(NavControl(), nullptr);
    ChooseRoute(SetTheIslandTour);
    ASSERT_TRUE(navigation::StartMovingMap(ProgramSentences));
    const auto fill = [] {
        Fix(45.30, -29.50);
        Fix(45.31, -29.49);
    };
    fill();
    const std::vector<std::string> shown = Readouts();
    ASSERT_FALSE(shown[0].empty()) << "the next waypoint is shown";
    ASSERT_FALSE(shown[4].empty()) << "the time en route is shown";

    // "Disable": no target is left, and no fix writes the boxes again.
    ChooseRoute([](navigation::TfmSetActiveRoute& window) { window.bDisable->click(); });
    EXPECT_TRUE(AllEmpty(Readouts())) << Readouts()[0];
    fill();
    EXPECT_TRUE(AllEmpty(Readouts()));

    // A route chosen anew: the last target's values go before the first fix.
    ChooseRoute(SetTheIslandTour);
    fill();
    ASSERT_FALSE(Readouts()[0].empty());
    ChooseRoute(SetTheIslandTour);
    EXPECT_TRUE(AllEmpty(Readouts()));

    // A new run starts without the last run's values.
    fill();
    ASSERT_FALSE(Readouts()[0].empty());
    ASSERT_TRUE(core::RunCommand("StopCommunication1Click"));
    EXPECT_FALSE(Readouts()[0].empty()) << "a stop alone leaves them";
    ASSERT_TRUE(navigation::StartMovingMap(ProgramSentences));
    EXPECT_TRUE(AllEmpty(Readouts()));
}

TEST_F(MovingMapNavigation, CancelNavigationTakesTheRolledUpReadoutOffTheCaption)
{
    core::TheSettings().DockControls = false;
    ASSERT_TRUE(core::RunCommand("NavigationControl1Click"));
    navigation::TfmNavControl* nav = NavControl();
    ASSERT_NE(nav, nullptr);
    ASSERT_TRUE(nav->isWindow());
    nav->bRoll->click();
    ChooseRoute(SetTheIslandTour);
    ASSERT_TRUE(navigation::StartMovingMap(ProgramSentences));
    Fix(45.30, -29.50);
    Fix(45.31, -29.49);
    ASSERT_TRUE(nav->windowTitle().startsWith("[")) << nav->windowTitle().toStdString();

    nav->bCancelNav->click();
    EXPECT_EQ(nav->windowTitle(), "Navigation Control");
    Fix(45.32, -29.48);
    EXPECT_EQ(nav->windowTitle(), "Navigation Control");
}

// A more detailed map that cannot be used: its image has gone and the user gives up looking
// for it, or a damaged line stops its reading.
TEST_F(MovingMapNavigation, MapChangeThatStopsTheMovingMapEndsTheFixThatAskedForIt)
{
    const std::string maps = MapFolder();
    core::TheSettings().AlwaysCheckForNewMap = true;
    core::TheSettings().AlwaysCheckMapInterval = 0;
    if (!form->Item("AutoCenterPosition1")->isChecked()) form->Item("AutoCenterPosition1")->trigger();
    const std::string demo = core::TheMapSession().CurrentMapFile;
    struct Case {
        const char* what;
        const char *from, *to;
        platform::ModalResult answer;  // to the question or the error shown
        bool oldMapStays;
    } cases[] = {{"image gone", "demo.png", "gone.png", platform::ModalResult::Abort, true},
                 {"damaged line", "Point01,xy", "PointAB,xy", platform::ModalResult::Ok, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(data::OpenMap(demo), data::MapOpened);
        std::string text = DemoMapText();
        ReplaceAll(text, c.from, c.to);
        const std::size_t at = text.find("MM1B,");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, text.find('\n', at) - at, "MM1B,10.000000\r");
        std::ofstream(maps + "/detail.map", std::ios::binary) << text;
        std::filesystem::remove_all(Path("System Files"));
        const int points = data::TrackTable[1].PointCount;

        ASSERT_TRUE(navigation::StartMovingMap(ProgramSentences));
        dialogs.messageAnswers = {c.answer};
        dialogs.asked.clear();
        Fix(45.30, -29.50);
        ASSERT_EQ(dialogs.asked.size(), 1u) << "the map was not opened";
        EXPECT_EQ(core::TheMapSession().CurrentMapFile == demo, c.oldMapStays);
        EXPECT_FALSE(navigation::MovingMapStateOf().MovingMapOn);
        // Nothing of the fix after the stop: no position, no logged point, no position read-out.
        EXPECT_EQ(gps::FixStateOf().Lat, 0.0);
        EXPECT_EQ(gps::FixStateOf().Lon, 0.0);
        EXPECT_EQ(data::TrackTable[1].PointCount, points);
        EXPECT_EQ(form->StatusText(0), "Moving Map is Off");
        EXPECT_EQ(form->StatusText(3), "");
    }
}

// A fix logged to track 1 in memory only leaves it unsaved, and its file button says so;
// logged to the track log file as well, it is kept there and the button stays as it was.
TEST_F(MovingMapNavigation, TrackOneLoggedOnlyInMemoryShowsUnsavedOnItsFileButton)
{
    const QAbstractButton* button = form->Button("TrackFileButton");
    ASSERT_NE(button, nullptr);
    // The caption's colour, however the sheet spells it.
    const auto captionColour = [button] {
        return QColor::fromString(button->styleSheet().section(':', 1).remove(';').trimmed());
    };
    for (bool toFile : {false, true}) {
        SCOPED_TRACE(toFile ? "memory and file" : "memory only");
        core::TheSettings().AutoLogTrackToFile = toFile;
        data::UpdateTrackFileButton(true);
        const QColor before = captionColour();
        ASSERT_TRUE(before.isValid()) << button->styleSheet().toStdString();
        ASSERT_NE(before, QColor(Qt::red));
        const int points = data::TrackTable[1].PointCount;
        ASSERT_TRUE(navigation::StartMovingMap(ProgramSentences));
        Fix(45.30, -29.50);
        ASSERT_EQ(data::TrackTable[1].PointCount, points + 1);
        EXPECT_EQ(data::TrackTable[1].TrackSaved, toFile);
        EXPECT_EQ(captionColour(), toFile ? before : QColor(Qt::red)) << button->styleSheet().toStdString();
        navigation::StopMovingMap();
    }
}

// A track log file that keeps failing is said once, not at every fix; once a line got
// through, its next failure is said again.
TEST_F(MovingMapNavigation, AFailingTrackLogIsSaidOnceUntilALineGetsThrough)
{
    core::TheSettings().AutoLogTrackToFile = true;
    const std::string log = Path("tracklog.plt");
    core::TheProgramFiles().AutoTrackLogFileName = log;
    const std::string failure = "Could not write to the Track Log File " + log;
    const auto failuresShown = [&] {
        const std::vector<std::string> texts = dialogs.Texts();
        return std::count(texts.begin(), texts.end(), failure);
    };
    std::filesystem::create_directory(log);  // no file can be made in its place
    ASSERT_TRUE(navigation::StartMovingMap(ProgramSentences));
    dialogs.asked.clear();
    for (int i = 0; i < 3; ++i) Fix(45.30 + i * 0.01, -29.50);
    EXPECT_EQ(failuresShown(), 1);
    std::filesystem::remove(log);
    Fix(45.34, -29.50);
    EXPECT_TRUE(std::filesystem::is_regular_file(log));
    EXPECT_EQ(failuresShown(), 1);
    std::filesystem::remove(log);
    std::filesystem::create_directory(log);
    for (int i = 0; i < 2; ++i) Fix(45.35 + i * 0.01, -29.50);
    EXPECT_EQ(failuresShown(), 2);
}

// The latitudes of a track slot, point by point.
std::vector<double> TrackLatitudes(int track)
{
    std::vector<double> lats;
    for (const data::TTrackPointRec* p = data::TrackTable[std::size_t(track)].Head; p; p = p->Next)
        lats.push_back(p->Lat);
    return lats;
}

// A track log line that meets a full disk leaves nothing of itself: not an empty file or a
// header cut short (the reader would take the next lines for the header), not half a line.
// A log left by a crash with no whole header is started again. The log then loads every
// point that got through.
TEST_F(MovingMapNavigation, ATrackLogLoadsEveryPointThatGotThroughAFullDisk)
{
    core::TheSettings().AutoLogTrackToFile = true;
    const std::string log = Path("tracklog.plt");
    core::TheProgramFiles().AutoTrackLogFileName = log;
    struct Case {
        const char* what;
        const char* leftByACrash;  // the log before the run; nullptr: none
        int throughBefore;         // fixes logged before the one that fails
        long room;                 // bytes the failing fix may add; -1: a crash leaves half a line instead
    } cases[] = {
        {"first line, no room at all", nullptr, 0, 0},
        {"first line, room for part of the header", nullptr, 0, 40},
        {"a later line cut short", nullptr, 2, 10},
        {"an empty log left by a crash", "", 1, 0},
        {"a header cut short by a crash", "Trovimapper Track Point File Version 2.0\r\nWGS 84\r\nAlti", 1, 0},
        {"half a line left by a crash", nullptr, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(log);
        if (c.leftByACrash) std::ofstream(log, std::ios::binary) << c.leftByACrash;
        ASSERT_TRUE(navigation::StartMovingMap(ProgramSentences));
        std::vector<double> logged;
        double lat = 45.30;
        for (int i = 0; i < c.throughBefore; ++i, lat += 0.01) {
            Fix(lat, -29.50);
            logged.push_back(lat);
        }
        if (c.room < 0) {
            std::ofstream(log, std::ios::binary | std::ios::app) << "  45.3900000, -29.5";
        } else {
            const rlim_t held = std::filesystem::exists(log) ? rlim_t(std::filesystem::file_size(log)) : 0;
            testsupport::NoRoomForFiles noRoom(held + rlim_t(c.room));
            Fix(lat, -29.50);
            lat += 0.01;
        }
        for (int i = 0; i < 3; ++i, lat += 0.01) {
            Fix(lat, -29.50);
            logged.push_back(lat);
        }
        navigation::StopMovingMap();
        ASSERT_TRUE(data::ReadTrackFile(2, log, false));
        const std::vector<double> loaded = TrackLatitudes(2);
        ASSERT_EQ(loaded.size(), logged.size());
        for (std::size_t i = 0; i < logged.size(); ++i) EXPECT_NEAR(loaded[i], logged[i], 1e-6) << i;
        EXPECT_EQ(data::TrackTable[2].TrackName.rfind("Track Log File - ", 0), 0u) << data::TrackTable[2].TrackName;
    }
}

// A track log the user named, a file the program wrote whose last point an editor saved
// without its line end (or with only its CR): the next fixes end that point and follow it,
// and the user's header and points stay byte for byte.
TEST_F(MovingMapNavigation, ATrackLogWhoseLastPointHasNoLineEndKeepsIt)
{
    core::TheSettings().AutoLogTrackToFile = true;
    const std::string log = Path("my walk.plt");
    core::TheProgramFiles().AutoTrackLogFileName = log;
    for (const char* end : {"", "\r"}) {
        SCOPED_TRACE(*end ? "only its CR" : "no line end");
        data::ClearTrack(2, false);
        data::AddTrackPoint(2, 1, 45000.5, 120.0, -29.51, 45.29);
        data::AddTrackPoint(2, 0, 45000.5 + 1 / 1440.0, 121.0, -29.505, 45.295);
        data::TrackTable[2].PointCount = 2;
        data::TrackTable[2].TrackName = "My walk";
        ASSERT_TRUE(data::WriteTrackFile(2, log));
        std::string saved = FileText(log);
        ASSERT_TRUE(saved.ends_with("\r\n"));
        saved.resize(saved.size() - 2);
        saved += end;
        std::ofstream(log, std::ios::binary | std::ios::trunc) << saved;

        ASSERT_TRUE(navigation::StartMovingMap(ProgramSentences));
        Fix(45.30, -29.50);
        Fix(45.31, -29.50);
        navigation::StopMovingMap();
        const std::string logged = FileText(log);
        EXPECT_EQ(logged.substr(0, saved.size() + (*end ? 1 : 2)), saved + (*end ? "\n" : "\r\n"));
        ASSERT_TRUE(data::ReadTrackFile(2, log, false));
        const std::vector<double> loaded = TrackLatitudes(2);
        const std::vector<double> expected{45.29, 45.295, 45.30, 45.31};
        ASSERT_EQ(loaded.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(loaded[i], expected[i], 1e-6) << i;
        EXPECT_EQ(data::TrackTable[2].TrackName, "My walk");
    }
}

// A track log whose last point a crash or an editor left without its line end, in each form
// a point line takes (the writer's seven fields; five, as the shipped demo track writes its
// points, ended by a blank or as an exponent form; no time; a compact date, its seconds apart
// or not; blank date texts), cut at every character: the first fix keeps that point when the
// piece reads as the point written whatever may have followed it, and only then. Load Track then gives the
// points before it, that point as written where it was kept, and the new fixes: none garbled.
TEST_F(MovingMapNavigation, ATrackLogKeepsAnUnendedLastPointWhenItReadsAsWritten)
{
    core::TheSettings().AutoLogTrackToFile = true;
    const std::string log = Path("tracklog.plt");
    core::TheProgramFiles().AutoTrackLogFileName = log;
    const std::string before = "Trovimapper Track Point File Version 2.0\r\nWGS 84\r\nAltitude is in Feet\r\n"
                               "Reserved 3\r\n0,2,255,My walk,1\r\n2\r\n"
                               "  45.290000, -29.510000,1,  120.0,45361.2500000\r\n"
                               "  45.292000, -29.508000,0,  120.5,45361.2600000\r\n";
    struct Point {
        double lat, lon;
        float altitude;
        double date;  // 0: "now", the time of the load
    };
    const double sixThirty = 45361.0 + 6.5 / 24.0;  // 10 Mar 2024 06:30:00 (day 45292 is 1 Jan 2024)
    const std::string point = "  45.295000, -29.505000,0,  121.0,";
    const struct {
        const char* what;
        std::string line;
        std::string wholeAfter;  // the text the line reads whole after; empty: never
        double date;
    } cases[] = {
        // A day number with all its decimals is the day of a fix, which no exponent cut off
        // after its digits reads as.
        {"seven fields", point + "45361.2708333, 10-Mar-24, 06:30:00", "45361.2708333", 45361.2708333},
        {"five fields, as the demo track writes them", point + "45361.2708333", "45361.2708333", 45361.2708333},
        {"five fields ended by a blank", point + "45361.2708333 ", "45361.2708333", 45361.2708333},
        {"five fields, an exponent form of the day", point + "4536.12708333e+01 ", "e+01 ", 45361.2708333},
        // A 0 may yet be followed by a compact date, whatever blanks stand between.
        {"five fields, no time", point + "    0.0000000    ", "", 0},
        // The time ends at a blank after its seconds only: six digits may yet take decimals
        // ("063000.7"), and HHMM its seconds after a blank ("0630 45").
        {"seven fields, a compact date", point + "0, 100324, 063000 ", "063000 ", sixThirty},
        {"seven fields, a compact date, seconds apart", point + "0, 100324, 0630 45 ", "0630 45 ",
         sixThirty + 45.0 / 86400},
        {"seven fields, no time", point + "    0.0000000,  ,  ", "0.0000000,  ,", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t wholeFrom =
            c.wholeAfter.empty() ? c.line.size() + 1 : c.line.find(c.wholeAfter) + c.wholeAfter.size();
        ASSERT_GT(wholeFrom, point.size()) << c.line;
        for (std::size_t n = 0; n <= c.line.size(); ++n) {
            SCOPED_TRACE(c.line.substr(0, n));
            std::ofstream(log, std::ios::binary | std::ios::trunc) << before << c.line.substr(0, n);
            data::ClearTrack(1, false);
            ASSERT_TRUE(navigation::StartMovingMap(ProgramSentences));
            Fix(45.30, -29.50);
            Fix(45.31, -29.50);
            navigation::StopMovingMap();
            const double loadStart = platform::GetClock().UtcNow();
            ASSERT_TRUE(data::ReadTrackFile(2, log, false));
            const double loadEnd = platform::GetClock().UtcNow();

            std::vector<Point> expected{{45.29, -29.51, 120.0f, 45361.25}, {45.292, -29.508, 120.5f, 45361.26}};
            if (n >= wholeFrom) expected.push_back({45.295, -29.505, 121.0f, c.date});
            std::vector<Point> loaded;
            for (const data::TTrackPointRec* p = data::TrackTable[2].Head; p; p = p->Next)
                loaded.push_back({p->Lat, p->Lon, p->Altitude, p->Date});
            ASSERT_EQ(loaded.size(), expected.size() + 2);
            for (std::size_t i = 0; i < expected.size(); ++i) {
                EXPECT_NEAR(loaded[i].lat, expected[i].lat, 1e-6) << i;
                EXPECT_NEAR(loaded[i].lon, expected[i].lon, 1e-6) << i;
                EXPECT_EQ(loaded[i].altitude, expected[i].altitude) << i;
                if (expected[i].date != 0) {
                    EXPECT_NEAR(loaded[i].date, expected[i].date, 1e-8) << i;
                } else {
                    EXPECT_GE(loaded[i].date, loadStart) << i;
                    EXPECT_LE(loaded[i].date, loadEnd) << i;
                }
            }
            EXPECT_NEAR(loaded[expected.size()].lat, 45.30, 1e-6);
            EXPECT_NEAR(loaded[expected.size() + 1].lat, 45.31, 1e-6);
        }
    }
}

// Track 1 point by point, as a switch must bring it back.
struct TrackPointValues {
    double lat, lon, date;
    float altitude;
    int number, newSegment;
    bool operator==(const TrackPointValues&) const = default;
};
std::vector<TrackPointValues> TrackOnePoints()
{
    std::vector<TrackPointValues> points;
    for (const data::TTrackPointRec* p = data::TrackTable[1].Head; p; p = p->Next)
        points.push_back({p->Lat, p->Lon, p->Date, p->Altitude, p->Number, p->NewSegment});
    return points;
}

// A moving-map switch to a more detailed map brings track 1 back whole, whatever became of
// its scratch file "track.$$$": written; not written for want of room, with nothing there;
// or not written with an older copy left there by an earlier switch.
// The demo map again as a more detailed one, "detail.map": the first fix on the moving map
// switches to it, and the switch empties the user's objects.
void SwitchToADetailedMapOnTheFirstFix(const std::string& maps)
{
    core::TheSettings().AlwaysCheckForNewMap = true;
    core::TheSettings().AlwaysCheckMapInterval = 0;
    core::TheSettings().AutoLogTrackToMap = false;  // the fix that switches adds no point
    core::TheMapSession().KeepMapObjects = false;
    std::string text = DemoMapText();
    const std::size_t at = text.find("MM1B,");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, text.find('\n', at) - at, "MM1B,10.000000\r");
    std::ofstream(maps + "/detail.map", std::ios::binary) << text;
}

// Track 1 as the switch tests give it: seven points in two segments, one deleted (numbers
// with a gap), a name, a file and a colour.
void FillTrackOne(const std::string& file)
{
    data::ClearTrack(1, false);
    for (int i = 0; i < 7; ++i)
        data::AddTrackPoint(1, i == 0 || i == 4, 45000.123456789 + i / 1441.0, 12.5 * i,
                            -29.5 + i * 0.0012345678901, 45.3 + i * 0.0009876543211);
    data::DeleteTrackPoint(1, data::TrackTable[1].Head->Next, false);
    data::TrackTable[1].PointCount = 6;
    data::TrackTable[1].TrackName = "Morning run";
    data::TrackTable[1].TrackFile = file;
    data::TrackTable[1].TrackColor = 0x123456;
}

TEST_F(MovingMapNavigation, MapSwitchBringsTrackOneBackWholeWhenItsScratchFileCannotBeWritten)
{
    SwitchToADetailedMapOnTheFirstFix(MapFolder());
    const std::string demo = core::TheMapSession().CurrentMapFile;
    const std::string scratch = Path("track.$$$");
    struct Case {
        const char* what;
        bool olderCopy, noRoom;
    } cases[] = {{"written", false, false}, {"no room, nothing there", false, true}, {"no room, older copy", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(data::OpenMap(demo), data::MapOpened);
        std::filesystem::remove(scratch);
        if (c.olderCopy) {
            data::ClearTrack(1, false);
            data::AddTrackPoint(1, 1, 45000.0, 0, -29.4, 45.2);
            data::TrackTable[1].PointCount = 1;
            ASSERT_TRUE(data::WriteTrackFile(1, scratch));
        }
        FillTrackOne(Path("morning.plt"));
        const std::vector<TrackPointValues> before = TrackOnePoints();
        const bool saved = data::TrackTable[1].TrackSaved;

        ASSERT_TRUE(navigation::StartMovingMap(ProgramSentences));
        dialogs.asked.clear();
        {
            std::optional<testsupport::NoRoomForFiles> noRoom;
            if (c.noRoom) noRoom.emplace();
            Fix(45.30, -29.50);
        }
        navigation::StopMovingMap();
        EXPECT_EQ(std::filesystem::path(core::TheMapSession().CurrentMapFile).filename(), "detail.map");
        EXPECT_EQ(TrackOnePoints(), before);
        EXPECT_EQ(data::TrackTable[1].PointCount, 6);
        EXPECT_EQ(data::TrackTable[1].TrackName, "Morning run");
        EXPECT_EQ(data::TrackTable[1].TrackFile, Path("morning.plt"));
        EXPECT_EQ(data::TrackTable[1].TrackColor, 0x123456);
        EXPECT_EQ(data::TrackTable[1].TrackSaved, saved);
        // The scratch file's failure is said all the same.
        bool said = false;
        for (const std::string& shown : dialogs.Texts()) said = said || shown.find("track.$$$") != std::string::npos;
        EXPECT_EQ(said, c.noRoom);
    }
}

// A switch while map creation edits track 1 leaves it as a read of its file did: the tools
// working on its points end, map creation sees its track change, and the track keeps its
// unsaved state, so that Quit asks about it.
TEST_F(MovingMapNavigation, MapSwitchWhileMapCreationEditsTrackOneEndsItsToolsAndKeepsItUnsaved)
{
    SwitchToADetailedMapOnTheFirstFix(MapFolder());
    FillTrackOne(Path("morning.plt"));
    data::UpdateTrackFileButton(false);
    auto* tracks = core::GetForm<windows::TfmTrackControl>("fmTrackControl");
    ASSERT_NE(tracks, nullptr);
    tracks->show();
    auto* insert = tracks->findChild<QToolButton*>("bInsertTrackPoint");
    ASSERT_NE(insert, nullptr);
    insert->click();
    ASSERT_TRUE(windows::TrackControl().InsertTrackPoint);
    mapmaking::FeatureEdit().FeatureEditActive = true;
    mapmaking::FeatureEdit().FeatureTrackSaved = true;

    ASSERT_TRUE(navigation::StartMovingMap(ProgramSentences));
    Fix(45.30, -29.50);
    navigation::StopMovingMap();
    ASSERT_EQ(std::filesystem::path(core::TheMapSession().CurrentMapFile).filename(), "detail.map");
    EXPECT_EQ(data::TrackTable[1].PointCount, 6);
    EXPECT_FALSE(data::TrackTable[1].TrackSaved);
    EXPECT_FALSE(mapmaking::FeatureEdit().FeatureTrackSaved);
    EXPECT_FALSE(windows::TrackControl().InsertTrackPoint);
    EXPECT_FALSE(insert->isChecked());

    // Editing ends with the feature saved; Quit asks about track 1 alone, and No keeps it.
    mapmaking::FeatureEdit().FeatureEditActive = false;
    mapmaking::FeatureEdit().FeatureTrackSaved = true;
    core::TheSettings().AskBeforeQuitting = false;
    core::TheMapSession().MapFileSaved = core::TheMapSession().WaypointsSaved = core::TheMapSession().EventsSaved =
        core::TheMapSession().PointsSaved = core::TheMapSession().RoutesSaved = true;
    for (int track = 2; track <= data::TrackCount; ++track) data::TrackTable[std::size_t(track)].TrackSaved = true;
    dialogs.asked.clear();
    dialogs.messageAnswers = {platform::ModalResult::No};
    EXPECT_FALSE(form->close());
    EXPECT_EQ(dialogs.Texts(),
              std::vector<std::string>{"The Track Loaded into Track 1 has changes which have not been Saved\r\n\r\n"
                                       "Are you sure you want to Discard the Changes?"});
}

// A save of track 1 through the program interface that comes while a switch opens the next
// map waits until track 1 is back: the file holds every point, never an empty track.
TEST_F(MovingMapNavigation, AnInterfaceSaveOfTrackOneDuringAMapSwitchWritesEveryPoint)
{
    SwitchToADetailedMapOnTheFirstFix(MapFolder());
    ASSERT_TRUE(app::StartProgramLink(Path("Trovimapper")));
    const auto stopLink = qScopeGuard([] { app::StopProgramLink(); });
    core::Startup().StartingUp = false;
    testsupport::ApiRawClient client(Path("Trovimapper"),
                                     [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); });
    FillTrackOne(Path("morning.plt"));
    const std::vector<TrackPointValues> before = TrackOnePoints();
    const std::string saved = Path("saved during the switch.plt");
    // The command comes once the open has emptied the objects, at the open's next turn of
    // the event loop.
    bool sent = false;
    QTimer during;
    during.setInterval(0);
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (sent || !data::MapOpening || data::TrackTable[1].Head) return;
        client.Send(1, 121, "1\t" + saved);
        sent = true;
    });
    during.start();
    ASSERT_TRUE(navigation::StartMovingMap(ProgramSentences));
    Fix(45.30, -29.50);
    during.stop();
    navigation::StopMovingMap();
    ASSERT_TRUE(sent);
    ASSERT_EQ(std::filesystem::path(core::TheMapSession().CurrentMapFile).filename(), "detail.map");
    const auto frames = client.Receive(2);  // the command's reply, then its result
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].code, 121u);
    EXPECT_EQ(frames[1].Result(), 1);
    EXPECT_EQ(TrackOnePoints(), before);
    ASSERT_TRUE(data::ReadTrackFile(1, saved, false));
    EXPECT_EQ(data::TrackTable[1].PointCount, 6);
    EXPECT_EQ(data::TrackTable[1].TrackName, "Morning run");
    const std::vector<TrackPointValues> reread = TrackOnePoints();
    ASSERT_EQ(reread.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(reread[i].lat, before[i].lat, 1e-6) << i;
        EXPECT_NEAR(reread[i].lon, before[i].lon, 1e-6) << i;
    }
}

// A map that cannot be read whole gives way to the blank map, as its message says, whoever
// opened it: the program interface (code 101) or a moving-map switch. Nothing of the damaged
// map stays (its calibration and outline under the old image), and track 1 is whole on the
// blank map: kept by the open, or carried across by the switch.
TEST_F(MovingMapNavigation, ADamagedMapGivesWayToTheBlankMapWithTrackOneWhole)
{
    const std::string maps = MapFolder();
    SwitchToADetailedMapOnTheFirstFix(maps);
    const std::string detail = maps + "/detail.map";
    std::string text = FileText(detail);
    ReplaceAll(text, "Point01,xy", "PointAB,xy");  // stops the read in the calibration
    std::ofstream(detail, std::ios::binary | std::ios::trunc) << text;
    ASSERT_TRUE(app::StartProgramLink(Path("Trovimapper")));
    const auto stopLink = qScopeGuard([] { app::StopProgramLink(); });
    core::Startup().StartingUp = false;
    testsupport::ApiRawClient client(Path("Trovimapper"),
                                     [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); });
    const std::string demo = core::TheMapSession().CurrentMapFile;
    struct Case {
        const char* what;
        bool viaInterface;  // else a moving-map switch
        bool keepMapObjects;
    } const cases[] = {{"code 101, objects kept", true, true},
                       {"moving-map switch, objects emptied", false, false},
                       {"moving-map switch, objects kept", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::TheMapSession().KeepMapObjects = true;
        ASSERT_EQ(data::OpenMap(demo), data::MapOpened);
        core::TheMapSession().KeepMapObjects = c.keepMapObjects;
        FillTrackOne(Path("morning.plt"));
        const std::vector<TrackPointValues> before = TrackOnePoints();
        std::filesystem::remove_all(Path("System Files"));
        dialogs.asked.clear();
        if (c.viaInterface) {
            // The command's result alone: no "0" before it tells the client that its map opened.
            EXPECT_TRUE(client.CommandReplies(101, detail).empty());
        } else {
            ASSERT_TRUE(navigation::StartMovingMap(ProgramSentences));
            Fix(45.30, -29.50);
            EXPECT_FALSE(navigation::MovingMapStateOf().MovingMapOn);
        }
        int failures = 0;
        for (const std::string& shown : dialogs.Texts())
            failures += shown.rfind("Error opening the map, the blank map is shown instead.", 0) == 0;
        EXPECT_EQ(failures, 1);
        // The blank map: a white world, calibrated corner to corner, under its own name.
        EXPECT_TRUE(core::TheMapSession().BlankMapShown);
        EXPECT_EQ(core::TheMapSession().CurrentMapFile, "");
        EXPECT_EQ(core::TheMapSession().MapName, "Blank Map");
        EXPECT_TRUE(form->windowTitle().contains("Blank Map")) << form->windowTitle().toStdString();
        const int w = core::TheMapSession().MapImageWidth, h = core::TheMapSession().MapImageHeight;
        EXPECT_NEAR(data::MapPixelToLat(0, 0), 90.0, 1e-9);
        EXPECT_NEAR(data::MapPixelToLon(0, 0), -180.0, 1e-9);
        EXPECT_NEAR(data::MapPixelToLat(w, h), -90.0, 1e-9);
        EXPECT_NEAR(data::MapPixelToLon(w, h), 180.0, 1e-9);
        EXPECT_TRUE(navigation::InsideLoadedMap(-45.0, 100.0)) << "a position far from either map";
        EXPECT_EQ(TrackOnePoints(), before);
        EXPECT_EQ(data::TrackTable[1].TrackName, "Morning run");
        EXPECT_EQ(data::TrackTable[1].TrackColor, 0x123456);
    }
}

class TrackReplayAcrossMaps : public MovingMapNavigation {
protected:
    void SetUp() override
    {
        MovingMapNavigation::SetUp();
        maps = MapFolder();
        ASSERT_TRUE(core::RunCommand("TrackReplayControl1Click"));
        replay = dynamic_cast<navigation::TfmTrackReplay*>(core::FindForm("fmTrackReplay"));
        ASSERT_NE(replay, nullptr);
    }
    // The demo map moved one degree east, beside it; imageName as its file names it.
    void WriteEastMap(const std::string& imageName)
    {
        std::string text = DemoMapText();
        ReplaceAll(text, "29,  0.0000,W", "28,  0.0000,W");
        ReplaceAll(text, "30,  0.0000,W", "29,  0.0000,W");
        ReplaceAll(text, "-29.000000", "-28.000000");
        ReplaceAll(text, "-30.000000", "-29.000000");
        ReplaceAll(text, "demo.png", imageName);
        for (const char* attached : {"TF,demo.wpt\r\n", "TF,demo.rte\r\n", "TF,demo.plt\r\n"})
            ReplaceAll(text, attached, "");
        std::ofstream(maps + "/east.map", std::ios::binary) << text;
    }
    // Track 1: ten points eastwards along 45.3 N from 29.225 W, five on each map.
    void ReplayTrackOneEast()
    {
        data::ClearTrack(1, false);
        for (int i = 0; i < 10; ++i)
            data::AddTrackPoint(1, i == 0, 45000.0 + i / 1440.0, 0, -29.225 + i * 0.05, 45.3);
        data::TrackTable[1].PointCount = 10;
        data::TrackTable[1].PointInterval = 0;
        replay->spTrackNo->setValue(2);
        replay->spTrackNo->setValue(1);  // from the head of the track
        replay->bStart->click();
        ASSERT_TRUE(replay->Timer1->isActive());
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) replay->Timer1Timer();
    }
    std::string LoadedMap() const
    {
        return std::filesystem::path(core::TheMapSession().CurrentMapFile).filename().string();
    }

    std::string maps;
    navigation::TfmTrackReplay* replay = nullptr;
};

TEST_F(TrackReplayAcrossMaps, ReplayGoesOnOnTheNextMapWithItsTrack)
{
    WriteEastMap("demo.png");
    struct Case {
        const char* what;
        bool keep, noRoom;
    } cases[] = {{"Keep Map Objects", true, false},
                 {"objects emptied", false, false},
                 {"objects emptied, no room for the swap file", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::TheMapSession().KeepMapObjects = c.keep;
        ASSERT_EQ(data::OpenMap(Path("demo/demo.map")), data::MapOpened);
        std::filesystem::remove(Path("track.$$$"));
        ReplayTrackOneEast();
        Ticks(5);
        const std::vector<TrackPointValues> track = TrackOnePoints();
        {
            std::optional<testsupport::NoRoomForFiles> noRoom;
            if (c.noRoom) noRoom.emplace();
            Ticks(1);  // the sixth point is the first beyond the demo map
        }
        EXPECT_EQ(LoadedMap(), "east.map");
        EXPECT_EQ(TrackOnePoints(), track);
        EXPECT_EQ(std::filesystem::exists(Path("track.$$$")), !c.keep && !c.noRoom)
            << "the track goes through the swap file";
        EXPECT_TRUE(replay->bStart->isChecked());
        EXPECT_TRUE(navigation::ReplayStateOf().Running);
        // It plays the rest of the track to its end.
        Ticks(4);
        EXPECT_EQ(navigation::ReplayStateOf().ReplayCount, 10);
        EXPECT_EQ(data::TrackTable[1].PointCount, 10);
        EXPECT_FALSE(replay->bStart->isChecked());
        EXPECT_FALSE(replay->Timer1->isActive());
    }
}

// The next map's image is gone and the user gives up looking for it (the demo map stays), or
// a damaged line stops its reading (the blank map takes its place, with track 1 carried
// across): either way the replay stops, and Start goes on from the next point.
TEST_F(TrackReplayAcrossMaps, ReplayStopsWhenTheNextMapCannotBeOpened)
{
    struct Case {
        const char* what;
        const char *from, *to;
        platform::ModalResult answer;  // to the question or the error shown
        bool keepMapObjects;
        const char* mapAfter;
    } const cases[] = {{"image gone", "demo.png", "gone.png", platform::ModalResult::Abort, true, "demo.map"},
                       {"damaged line", "Point01,xy", "PointAB,xy", platform::ModalResult::Ok, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::TheMapSession().KeepMapObjects = true;
        ASSERT_EQ(data::OpenMap(Path("demo/demo.map")), data::MapOpened);
        core::TheMapSession().KeepMapObjects = c.keepMapObjects;
        WriteEastMap("demo.png");
        std::string text = FileText(maps + "/east.map");
        ReplaceAll(text, c.from, c.to);
        std::ofstream(maps + "/east.map", std::ios::binary | std::ios::trunc) << text;
        std::filesystem::remove_all(Path("System Files"));
        std::filesystem::remove(Path("track.$$$"));
        ReplayTrackOneEast();
        Ticks(5);
        const std::vector<TrackPointValues> track = TrackOnePoints();
        dialogs.asked.clear();
        dialogs.messageAnswers = {c.answer};
        Ticks(1);
        ASSERT_TRUE(dialogs.messageAnswers.empty()) << "the user was not asked or told";
        EXPECT_EQ(dialogs.asked.size(), 1u);
        EXPECT_EQ(LoadedMap(), c.mapAfter);
        EXPECT_EQ(TrackOnePoints(), track);
        EXPECT_FALSE(replay->bStart->isChecked());
        EXPECT_FALSE(replay->Timer1->isActive());
        EXPECT_FALSE(navigation::ReplayStateOf().Running);
        EXPECT_EQ(std::filesystem::exists(Path("track.$$$")), !c.keepMapObjects);
        // Start goes on from the next point.
        replay->bStart->click();
        Ticks(1);
        EXPECT_EQ(navigation::ReplayStateOf().ReplayCount, 7);
        replay->bStart->click();
    }
}

// Key command 35 "Other - Find Map at MM Position" on a function key.
TEST_F(MovingMapNavigation, FindMapAtTheMovingMapPositionWaitsForTheFirstFix)
{
    core::TheSettings().FunctionKeyCommands[6] = 35;
    form->HandleFunctionKeyEvent(Qt::Key_F6);
    EXPECT_TRUE(dialogs.asked.empty()) << dialogs.asked.front().text;
    const QWidget* maps = core::FindForm("fmGetMap1");
    EXPECT_TRUE(!maps || !maps->isVisible());

    // With a position it looks there.
    ASSERT_TRUE(navigation::StartMovingMap(ProgramSentences));
    Fix(45.30, -29.50);
    form->HandleFunctionKeyEvent(Qt::Key_F6);
    maps = core::FindForm("fmGetMap1");
    ASSERT_NE(maps, nullptr);
    EXPECT_EQ(maps->windowTitle(), "Maps Available for MM Position");
}

}  // namespace
}  // namespace moving_map_navigation_test
