// The program interface commands reaching the main window: tool bar and show-tracks
// switches, and vehicle tracking with its window docked in the right-hand panel and the
// "MultiTrack" menu, and its daily log.
#include "app/ui/install_map_window.h"
#include "app/ui/form_catalogue.h"
#include "core/command_registry.h"
#include "core/ui/form_registry.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "data/route_table.h"
#include "data/track_store.h"
#include "navigation/moving_map_seams.h"
#include "navigation/program_interface_commands.h"
#include "navigation/ui/vehicle_window.h"
#include "navigation/vehicle_tracking.h"
#include "platform/profile_file.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/event_waits.h"
#include "tests/support/program_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTreeWidget>
#include <QWindow>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

class ProgramInterfaceHost : public testsupport::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        navigation::ProgramInterface().SendApiReply = [this](int code, const std::string& text) {
            replies.push_back(std::to_string(code) + " " + text);
        };
    }
    void TearDown() override
    {
        navigation::ProgramInterface().SendApiReply = nullptr;
        ProgramTest::TearDown();
    }
    void Run(int code, const std::string& text = {}) { navigation::RunApiCommand(code, text); }

    std::vector<std::string> replies;
};

TEST_F(ProgramInterfaceHost, SwitchesReachTheMainWindow)
{
    // The show-tracks state reaches the menu item and both buttons, Track Control's too.
    form->Button("bShowTrackControl")->click();
    QWidget* trackControl = core::FindForm("fmTrackControl");
    ASSERT_TRUE(trackControl && trackControl->isVisible());
    auto* trackControlButton = trackControl->findChild<QAbstractButton*>("bTcShowTrack");
    ASSERT_NE(trackControlButton, nullptr);
    for (bool shown : {false, true, false}) {
        SCOPED_TRACE(shown);
        Run(shown ? 6001 : 6002);
        EXPECT_EQ(form->Item("MenuShowTrack")->isChecked(), shown);
        EXPECT_EQ(form->Button("bShowTrack")->isChecked(), shown);
        EXPECT_EQ(trackControlButton->isChecked(), shown);
    }
    replies.clear();
    Run(6002);
    Run(6001);
    Run(10);
    EXPECT_FALSE(core::TheSettings().ToolbarVisible);
    Run(11);
    EXPECT_TRUE(core::TheSettings().ToolbarVisible);
    EXPECT_EQ(replies, (std::vector<std::string>{"6002 0", "6001 0", "10 0", "11 0"}));
}

TEST_F(ProgramInterfaceHost, VehicleTrackingDocksItsWindowAndEndsByCommand)
{
    navigation::MultiTrackStateOf().LogVehiclesToFile = false;
    core::RunCommand("Start1Click");
    ASSERT_TRUE(navigation::MultiTrackStateOf().MultiTrackRunning);
    auto* window = dynamic_cast<navigation::TfmMultiTrack*>(core::FindForm("fmMultiTrack"));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->parentWidget(), form->RightPanel);
    Run(503, "V1\tfirst\t\t50\t10");
    EXPECT_EQ(window->VehicleList->topLevelItemCount(), 1);

    Run(502);  // ends tracking and closes the window
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(navigation::MultiTrackStateOf().MultiTrackRunning);
    EXPECT_EQ(core::FindForm("fmMultiTrack"), nullptr);
    EXPECT_EQ(replies, (std::vector<std::string>{"503 0", "502 0"}));
}

// The window's Start/Stop button stops and starts tracking, its glyph following its caption.
TEST_F(ProgramInterfaceHost, VehicleWindowStartStopButtonShowsItsGlyph)
{
    navigation::MultiTrackStateOf().LogVehiclesToFile = false;
    core::RunCommand("Start1Click");
    auto* window = dynamic_cast<navigation::TfmMultiTrack*>(core::FindForm("fmMultiTrack"));
    ASSERT_TRUE(window);
    const auto glyph = [&](QStyle::StandardPixmap kind) {
        return window->style()->standardIcon(kind).pixmap(16).toImage();
    };
    const auto shown = [&] { return window->bStartStop->icon().pixmap(16).toImage(); };
    EXPECT_EQ(window->bStartStop->text(), "Stop");
    EXPECT_EQ(shown(), glyph(QStyle::SP_MediaStop));
    window->bStartStop->click();
    EXPECT_FALSE(navigation::MultiTrackStateOf().MultiTrackRunning);
    EXPECT_EQ(window->bStartStop->text(), "Start");
    EXPECT_EQ(shown(), glyph(QStyle::SP_MediaPlay));
    window->bStartStop->click();
    EXPECT_TRUE(navigation::MultiTrackStateOf().MultiTrackRunning);
    EXPECT_EQ(window->bStartStop->text(), "Stop");
    EXPECT_EQ(shown(), glyph(QStyle::SP_MediaStop));
    navigation::EndMultiTrack();
}

// A deleted active vehicle leaves no vehicle followed: the next new vehicle takes its slot
// as a new one, not followed in its place but offered in the active-vehicle list.
TEST_F(ProgramInterfaceHost, DeletedVehicleFreesItsSlotForANewVehicle)
{
    navigation::MultiTrackStateOf().LogVehiclesToFile = false;
    core::RunCommand("Start1Click");
    auto* window = dynamic_cast<navigation::TfmMultiTrack*>(core::FindForm("fmMultiTrack"));
    ASSERT_TRUE(window);
    Run(503, "V1\tfirst\t\t50\t10");
    ASSERT_EQ(navigation::MultiTrackStateOf().ActiveVehicle, 1);

    window->VehicleList->topLevelItem(0)->setSelected(true);
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    window->bDelete->click();
    EXPECT_EQ(window->VehicleList->topLevelItem(0)->text(0), "Deleted");
    EXPECT_EQ(navigation::MultiTrackStateOf().ActiveVehicle, -1);

    Run(503, "V2\tsecond\t\t51\t11");
    EXPECT_EQ(navigation::FindVehicleById("V2"), 1);
    EXPECT_EQ(navigation::MultiTrackStateOf().ActiveVehicle, -1);
    EXPECT_EQ(window->ActiveVehicleId->currentText(), "V1");
    EXPECT_GE(window->ActiveVehicleId->findText("V2"), 0);
    navigation::EndMultiTrack();
}

// A vehicle's daily log keeps a last point left without its line end as the track log does:
// five fields with the whole time stay, ended, before the next report's point; the same
// line one decimal short is a piece a crash left, and is cut off.
TEST_F(ProgramInterfaceHost, AVehicleLogKeepsAnUnendedLastPointOnlyWhenItIsWhole)
{
    navigation::TMultiTrackState& tracking = navigation::MultiTrackStateOf();
    tracking.LoadVehicleList = false;
    tracking.LogVehiclesToFile = true;
    core::RunCommand("Start1Click");
    Run(503, "Van\tDelivery\tdefault.bmp\t45.3\t-29.3\t20\t-777");
    const int van = navigation::FindVehicleById("Van");
    ASSERT_GT(van, 0);
    const QString log = QString::fromStdString(navigation::VehicleLogFileName(van));
    const auto text = [&log] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    };
    const std::string point = "  45.295000, -29.505000,0,  -777.0,45361.2708333";
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "whole" : "one decimal short");
        const std::string logged = text();
        ASSERT_TRUE(logged.ends_with("\r\n"));
        const std::string unended = whole ? point : point.substr(0, point.size() - 1);
        {
            QFile file(log);
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write(unended.data(), qint64(unended.size()));
        }
        Run(503, "Van\tDelivery\tdefault.bmp\t45.2\t-29.3\t20\t-777");
        const std::string after = text();
        const std::string kept = logged + (whole ? unended + "\r\n" : "");
        ASSERT_EQ(after.substr(0, kept.size()), kept);
        const std::string added = after.substr(kept.size());
        EXPECT_EQ(added.rfind("  45.200000, -29.300000,", 0), 0u) << added;
        EXPECT_EQ(added.find("\r\n"), added.size() - 2) << added;
    }
    navigation::EndMultiTrack();
}

// On the demo map, where a vehicle's log is read back as its track.
class ProgramInterfaceOnDemoMap : public testsupport::DemoMapTest {
protected:
    void Run(int code, const std::string& text = {}) { navigation::RunApiCommand(code, text); }
};

// A vehicle's ID comes in the program's text: its daily log is a file named in the letters
// the client sent (UTF-8 on the disk), which every report appends to and which tracking
// started again reads back; the track inside is named in the program's text.
TEST_F(ProgramInterfaceOnDemoMap, AVehicleNamedWithAnAccentKeepsItsLogUnderThatName)
{
    navigation::TMultiTrackState& tracking = navigation::MultiTrackStateOf();
    tracking.LogVehiclesToFile = true;
    core::RunCommand("Start1Click");
    const std::string id = "Caf\xE9 \x80";
    Run(503, id + "\tDelivery\t\t45.3\t-29.3");
    Run(503, id + "\tDelivery\t\t45.2\t-29.3");
    const int slot = navigation::FindVehicleById(id);
    ASSERT_GT(slot, 0);
    std::vector<std::string> logs;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path().toStdString()))
        if (entry.path().filename().string().starts_with("Mt - ")) logs.push_back(entry.path().filename().string());
    ASSERT_EQ(logs.size(), 1u);
    const std::string prefix = "Mt - Caf\xC3\xA9 \xE2\x82\xAC - ";
    ASSERT_TRUE(logs[0].starts_with(prefix) && logs[0].ends_with(".plt")) << logs[0];
    EXPECT_EQ(navigation::VehicleLogFileName(slot), Path(logs[0]));
    const std::string trackName = "Mt - " + id + " - " + logs[0].substr(prefix.size());
    const auto text = [&] {
        std::ifstream in(Path(logs[0]), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string logged = text();
    EXPECT_NE(logged.find("\r\n0,2,255," + trackName + ",1\r\n"), std::string::npos) << logged;
    EXPECT_NE(logged.find("\r\n  45.300000,"), std::string::npos);
    EXPECT_NE(logged.find("\r\n  45.200000,"), std::string::npos);

    navigation::EndMultiTrack();
    tracking.LogVehiclesToFile = tracking.LogVehiclesToTrack = true;
    tracking.LoadVehicleList = false;  // the vehicle comes anew, its track read from its log
    core::RunCommand("Start1Click");
    Run(503, id + "\tDelivery\t\t45.1\t-29.3");
    const int again = navigation::FindVehicleById(id);
    ASSERT_GT(again, 0);
    EXPECT_EQ(data::TrackTable[std::size_t(again)].PointCount, 3);  // two read back, one new
    logged = text();
    EXPECT_NE(logged.find("\r\n  45.100000,"), std::string::npos);
    EXPECT_EQ(logged.find("0,2,255,"), logged.rfind("0,2,255,"));  // one header: the same file
    navigation::EndMultiTrack();
}

// A command that fails (here: the settings file cannot be written) shows why and sends no
// reply, on both channels, and the program goes on taking commands.
TEST_F(ProgramInterfaceHost, AFailedCommandShowsWhyAndTheProgramGoesOn)
{
    const QString settings = QString::fromStdString(core::SettingsFilePath());
    // The permissions come back however the block ends.
    struct Writable {
        explicit Writable(const QString& name) : file(name), permissions(QFile::permissions(name)) {}
        ~Writable() { QFile::setPermissions(file, permissions); }
        QString file;
        QFile::Permissions permissions;
    };
    {
        const Writable restored(settings);
        ASSERT_TRUE(QFile::setPermissions(settings, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        ASSERT_TRUE(platform::IsReadOnlyFile(core::SettingsFilePath()));
        Run(10);
        EXPECT_NO_THROW(navigation::RunApiPostedMessage(11));
    }
    const std::string why = core::UnableToWriteText(core::SettingsFilePath());
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{why, why}));
    EXPECT_TRUE(replies.empty());

    Run(11);
    EXPECT_EQ(replies, std::vector<std::string>{"11 0"});
    EXPECT_TRUE(core::TheSettings().ToolbarVisible);
}

// Objects a client program makes, deletes or clears show so on the map at once, as the
// program's controls appear and vanish with their objects: the map paints again without
// waiting for the client's repaint (1001).
class ProgramInterfaceObjects : public testsupport::DemoMapTest {
protected:
    void SetUp() override
    {
        DemoMapTest::SetUp();
        navigation::ProgramInterface().SendApiReply = [](int, const std::string&) {};
    }
    void TearDown() override
    {
        navigation::ProgramInterface().SendApiReply = nullptr;
        DemoMapTest::TearDown();
    }
};

TEST_F(ProgramInterfaceObjects, MadeAndDeletedObjectsShowAtOnce)
{
    ASSERT_TRUE(testsupport::ProcessUntil([this] { return form->windowHandle() && form->windowHandle()->isExposed(); }));
    // The paints of the map's object layer.
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::Paint;
            return false;
        }
    } paints;
    form->Map3->installEventFilter(&paints);
    const auto run = [](int code, const std::string& text) { navigation::RunApiCommand(code, text); };
    const std::string wp = "create_wp\tClient\t\t45.3\t-29.5";
    const struct {
        const char* command;
        std::function<void()> before, act;
    } cases[] = {
        {"create waypoint (91)", {}, [&] { run(91, wp); }},
        {"create waypoint with proximity (92)", {}, [&] { run(92, wp); }},
        {"delete waypoint by number (6013)", [&] { run(91, wp); },
         [&] { run(6013, std::to_string(data::FindWaypointSlotByName("Client"))); }},
        {"delete waypoint by name (6012)", [&] { run(91, wp); }, [&] { run(6012, "Client"); }},
        {"clear waypoints, posted (114)", [&] { run(91, wp); }, [] { navigation::RunApiPostedMessage(114); }},
        {"create map feature (96)", {}, [&] { run(96, "create_mf\tF\t45.3\t-29.5"); }},
        {"create map comment (97)", {}, [&] { run(97, "create_mc\t45.3\t-29.5"); }},
        {"delete map feature (6015)", [&] { run(96, "create_mf\tF\t45.3\t-29.5"); }, [&] { run(6015, "1"); }},
        {"delete map comment (6014)", [&] { run(97, "create_mc\t45.3\t-29.5"); }, [&] { run(6014, "1"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        navigation::RunApiPostedMessage(114);
        run(86, "");
        run(87, "");
        if (c.before) c.before();
        testsupport::ProcessUntil([] { return false; }, 300);  // what was asked to paint has painted
        paints.count = 0;
        c.act();
        EXPECT_TRUE(testsupport::ProcessUntil([&paints] { return paints.count > 0; }, 3000));
    }
    form->Map3->removeEventFilter(&paints);
}

}  // namespace
