// The moving map and the track replay on the demo map, with the navigation windows open:
// the navigation read-outs of an ended navigation or an earlier run do not stay, the
// rolled-up caption goes back when navigation is cancelled, a map change the user gives
// up ends the fix that asked for it, the replay goes on across maps with its track and
// stops when the next map cannot be opened, and Find Map at the moving-map position has
// nothing to look for before the first fix. Positions come in as sentences from another
// program, as a receiver's would.
#include "app/ui/main_form.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/ui/form_registry.h"
#include "data/map_opening.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "gps/nmea_input.h"
#include "navigation/moving_map.h"
#include "navigation/track_replay.h"
#include "navigation/ui/navigation_windows.h"
#include "navigation/ui/track_replay_window.h"
#include "tests/support/nmea_sentence.h"
#include "tests/support/no_room_for_files.h"
#include "tests/support/program_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QColor>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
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

std::string DemoMapText()
{
    std::ifstream in(std::string(TROVIM_SOURCE_DIR) + "/resources/demo/demo.map", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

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
TEST_F(MovingMapNavigation, MapSwitchBringsTrackOneBackWholeWhenItsScratchFileCannotBeWritten)
{
    const std::string maps = MapFolder();
    core::TheSettings().AlwaysCheckForNewMap = true;
    core::TheSettings().AlwaysCheckMapInterval = 0;
    core::TheSettings().AutoLogTrackToMap = false;  // the fix that switches adds no point
    core::TheMapSession().KeepMapObjects = false;
    std::string text = DemoMapText();
    const std::size_t at = text.find("MM1B,");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, text.find('\n', at) - at, "MM1B,10.000000\r");
    std::ofstream(maps + "/detail.map", std::ios::binary) << text;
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
        data::ClearTrack(1, false);
        for (int i = 0; i < 7; ++i)
            data::AddTrackPoint(1, i == 0 || i == 4, 45000.123456789 + i / 1441.0, 12.5 * i,
                                -29.5 + i * 0.0012345678901, 45.3 + i * 0.0009876543211);
        data::DeleteTrackPoint(1, data::TrackTable[1].Head->Next, false);  // numbers with a gap
        data::TrackTable[1].PointCount = 6;
        data::TrackTable[1].TrackName = "Morning run";
        data::TrackTable[1].TrackFile = Path("morning.plt");
        data::TrackTable[1].TrackColor = 0x123456;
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

TEST_F(TrackReplayAcrossMaps, ReplayStopsWhenTheNextMapCannotBeOpened)
{
    WriteEastMap("gone.png");
    ReplayTrackOneEast();
    Ticks(5);
    dialogs.messageAnswers = {platform::ModalResult::Abort};
    Ticks(1);
    ASSERT_TRUE(dialogs.messageAnswers.empty()) << "the image was not asked for";
    EXPECT_EQ(LoadedMap(), "demo.map");
    EXPECT_FALSE(replay->bStart->isChecked());
    EXPECT_FALSE(replay->Timer1->isActive());
    EXPECT_FALSE(navigation::ReplayStateOf().Running);
    EXPECT_FALSE(std::filesystem::exists(Path("track.$$$")));
    // Start goes on from the next point.
    replay->bStart->click();
    Ticks(1);
    EXPECT_EQ(navigation::ReplayStateOf().ReplayCount, 7);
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
