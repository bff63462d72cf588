// The program interface in the program: click notifications 160, 162 and 164 reach the
// client, or the clipboard without one; the clipboard frames; the start-up answer; two
// clients at once; a track save that cannot write its file; a frame that comes in two parts
// across a map open.
#include "app/ui/program_link.h"
#include "app/ui/program_interface_host.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/startup_state.h"
#include "core/string_helpers.h"
#include "data/map_pixel.h"
#include "data/object_tables.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "navigation/moving_map_seams.h"
#include "navigation/program_interface_commands.h"
#include "platform/clock.h"
#include "platform/ui/api_server.h"
#include "tests/support/api_raw_client.h"
#include "tests/support/program_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QProcess>
#include <QScopeGuard>
#include <QTimer>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

using testsupport::ApiRawClient;

void Pump() { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); }

std::string Clipboard() { return QApplication::clipboard()->text().toStdString(); }

struct ProgramLinkTest : testsupport::DemoMapTest {
    void SetUp() override
    {
        DemoMapTest::SetUp();
        path = Path("Trovimapper");
        ASSERT_TRUE(app::StartProgramLink(path));
        app::InstallClickNotifications(*pane);
        core::Startup().StartingUp = false;
        QApplication::clipboard()->setText("untouched");
    }
    void TearDown() override
    {
        app::StopProgramLink();
        DemoMapTest::TearDown();
    }
    std::unique_ptr<ApiRawClient> Registered()
    {
        auto c = std::make_unique<ApiRawClient>(path, Pump);
        c->Send(1, 10001, "");
        EXPECT_EQ(c->Receive(1).size(), 1u);
        return c;
    }
    QPoint At(int imageX, int imageY) const
    {
        const mapview::PaneView view = pane->View();
        return {int(std::lround(imageX * core::TheMapSession().ZoomPercent / 100)) - view.h,
                int(std::lround(imageY * core::TheMapSession().ZoomPercent / 100)) - view.v};
    }
    void Click(QPoint at)
    {
        pane->MouseDown(Qt::LeftButton, Qt::NoModifier, at);
        pane->MouseUp(Qt::LeftButton, Qt::NoModifier, at);
    }
    void DoubleClick(QPoint at)
    {
        QMouseEvent event(QEvent::MouseButtonDblClick, at, form->Map3->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form->Map3, &event);
        pane->MouseUp(Qt::LeftButton, Qt::NoModifier, at);
    }
    std::string path;
};

// The fields of a click text: "word \t" then values each followed by " \t", then CR LF.
std::vector<std::string> Fields(const std::string& text)
{
    std::vector<std::string> fields;
    for (int n = 1; n <= 9; ++n) fields.push_back(core::GetTabField(text, n, ""));
    return fields;
}

TEST_F(ProgramLinkTest, MapClicksReachTheClientWithTheirPosition)
{
    navigation::ProgramInterface().MapClickNotify = true;
    navigation::ProgramInterface().MapDoubleClickNotify = true;
    auto client = Registered();
    Click(At(300, 200));
    DoubleClick(At(600, 450));
    auto frames = client->Receive(3);
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0].kind, 3u);
    EXPECT_EQ(frames[0].code, 160u);
    EXPECT_TRUE(frames[0].payload.starts_with("map_click \t300 \t200 \t"));
    EXPECT_TRUE(frames[0].payload.ends_with(" \t\r\n"));
    std::vector<std::string> f = Fields(frames[0].payload);
    // The demo map spans 45.6 N 30 W (pixel 0, 0) to 45.0 N 29 W (1200, 900).
    EXPECT_NEAR(std::stod(f[3]), 45.6 - 0.6 * 200 / 900, 1e-6);
    EXPECT_NEAR(std::stod(f[4]), -30 + 300 / 1200.0, 1e-6);
    EXPECT_EQ(f[5], "26T");
    // The double click: its press and release are clicks too; its own text comes first
    // after the press.
    bool dbl = false;
    for (const auto& frame : frames)
        if (frame.code == 162) {
            dbl = true;
            EXPECT_TRUE(frame.payload.starts_with("map_dblclick \t600 \t450 \t"));
            EXPECT_NEAR(std::stod(Fields(frame.payload)[3]), 45.3, 1e-6);
        }
    EXPECT_TRUE(dbl);
    EXPECT_EQ(Clipboard(), "untouched");
}

TEST_F(ProgramLinkTest, ObjectClicksWhenSwitchedOn)
{
    const data::WayPoints* wp = nullptr;
    for (int n = 1; n <= 1000 && !wp; ++n)
        if (data::IsUsedSlot(data::WaypointTable[std::size_t(n)])) wp = &data::WaypointTable[std::size_t(n)];
    ASSERT_TRUE(wp);
    int x = 0, y = 0;
    data::LatLonToImagePixel(x, y, wp->Lat, wp->Lon);
    auto client = Registered();
    Click(At(x, y));
    EXPECT_TRUE(client->Receive(1, 200).empty());  // off: nothing
    navigation::ProgramInterface().ObjectClickReports = true;
    Click(At(x, y));
    const auto frames = client->Receive(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].code, 164u);
    EXPECT_EQ(frames[0].payload.substr(0, 11 + wp->Name.size()), "wp_click \t" + wp->Name + " ");
    EXPECT_NEAR(std::stod(Fields(frames[0].payload)[2]), wp->Lat, 1e-9);
}

TEST_F(ProgramLinkTest, WithoutAClientClicksGoToTheClipboard)
{
    navigation::ProgramInterface().MapClickNotify = true;
    navigation::ProgramInterface().MapDoubleClickNotify = true;
    // The double click's text stays: the click that ends it leaves the clipboard alone.
    DoubleClick(At(600, 450));
    EXPECT_TRUE(Clipboard().starts_with("map_dblclick \t600 \t450 \t")) << Clipboard();
    Click(At(300, 200));
    EXPECT_TRUE(Clipboard().starts_with("map_dblclick"));
    QApplication::clipboard()->setText("something else");
    Click(At(300, 200));
    EXPECT_TRUE(Clipboard().starts_with("map_click \t300 \t200 \t")) << Clipboard();
    // A client that goes away leaves notifications to the clipboard again.
    {
        auto client = Registered();
        client->Close();
        client->Pump(30);
    }
    QApplication::clipboard()->setText("x");
    Click(At(300, 200));
    EXPECT_TRUE(Clipboard().starts_with("map_click")) << Clipboard();
}

TEST_F(ProgramLinkTest, DoubleClickCentresTheMapUnlessAManualToolIsOn)
{
    navigation::ProgramInterface().MapDoubleClickNotify = true;
    const mapview::PaneView before = pane->View();
    core::TheMapSession().MapToolMode = 4;
    app::Map3DblClick(*form, 1100, 800);
    EXPECT_EQ(Clipboard(), "untouched");
    EXPECT_EQ(pane->View().h, before.h);
    core::TheMapSession().MapToolMode = 0;
    app::Map3DblClick(*form, 1100, 800);
    EXPECT_TRUE(Clipboard().starts_with("map_dblclick \t1100 \t800 \t"));
    EXPECT_GT(pane->View().h, before.h);
    EXPECT_GT(pane->View().v, before.v);
}

TEST_F(ProgramLinkTest, ClipboardFramesUseTheProgramsClipboard)
{
    ApiRawClient client(path, Pump);
    client.Send(5, 0, "Z\xFCrich");  // Windows-1252 on the wire
    client.Send(6, 0, "");
    const auto frames = client.Receive(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].payload, "Z\xFCrich");
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("Z\xC3\xBCrich"));
    // The commands read its letters, and each command its fields in their own form.
    EXPECT_EQ(navigation::ProgramInterface().ReadClipboard(), "Z\xC3\xBCrich");
    EXPECT_EQ(navigation::ReadApiClipboardText(202), "Z\xFCrich");
}

TEST_F(ProgramLinkTest, CommandsWaitForTheEndOfStartUp)
{
    // Command 160 switches map-click notifications on and answers "0".
    ApiRawClient client(path, Pump);
    core::Startup().StartingUp = true;
    client.Send(1, 160, "");
    auto frames = client.Receive(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].Result(), 0);
    EXPECT_FALSE(navigation::ProgramInterface().HasClient());
    EXPECT_FALSE(navigation::ProgramInterface().MapClickNotify);
    core::Startup().StartingUp = false;
    client.Send(1, 160, "");
    frames = client.Receive(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].kind, 3u);
    EXPECT_EQ(frames[0].payload, "0");
    EXPECT_EQ(frames[1].Result(), 1);
    EXPECT_TRUE(navigation::ProgramInterface().MapClickNotify);
    EXPECT_TRUE(navigation::ProgramInterface().HasClient());
}

TEST_F(ProgramLinkTest, EndCommandAnswersThenEndsWithoutAskingAboutUnsavedWork)
{
    app::InstallProgramInterfaceHost(*form);  // the window side (Quit), as the main window has it
    core::TheMapSession().WaypointsSaved = false;
    ApiRawClient c(path, Pump);
    c.Send(1, 1, "");
    const auto frames = c.Receive(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].kind, 3u);
    EXPECT_EQ(frames[0].code, 1u);
    EXPECT_EQ(frames[0].payload, "0");
    EXPECT_EQ(frames[1].kind, 2u);
    EXPECT_EQ(frames[1].Result(), 1);
    c.Pump(100);
    EXPECT_TRUE(form->Closing());
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_FALSE(core::TheMapSession().WaypointsSaved);  // the waypoints stay unsaved, as the user left them
    app::UninstallProgramInterfaceHost();
}

// Two clients at once: one saves track 1, and the writer turns the event loop, in which the
// other's command is served. Each gets its own replies and no other; the click notifications
// then go to the one that sent a command last.
TEST_F(ProgramLinkTest, EachClientGetsItsOwnRepliesWhileAnotherSavesTrackOne)
{
    // Long enough a track that its writer turns the event loop while it writes.
    constexpr int kPoints = 350;
    data::ClearTrack(1, false);
    for (int i = 0; i < kPoints; ++i) data::AddTrackPoint(1, i == 0, 45000.0 + i / 1440.0, 0, -29.5 + i * 0.001, 45.3);
    data::TrackTable[1].PointCount = kPoints;
    data::UpdateTrackFileButton(false);
    const std::string saved = Path("saved.plt");
    ApiRawClient saving(path, Pump), asking(path, Pump);
    bool sent = false;
    std::vector<ApiRawClient::Frame> servedInside;
    QTimer during;
    during.setInterval(0);
    QObject::connect(&during, &QTimer::timeout, [&] {
        // Inside the save: its sender is the client, and the file it saves to not yet named.
        if (sent || !navigation::ProgramInterface().HasClient() || data::TrackTable[1].TrackFile == saved) return;
        sent = true;
        asking.Send(1, 51, "");
        servedInside = asking.Receive(2);
    });
    during.start();
    saving.Send(1, 121, "1\t" + saved);
    const auto frames = saving.Receive(2);
    during.stop();
    EXPECT_TRUE(saving.Receive(1, 0).empty());
    ASSERT_TRUE(sent);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].kind, 3u);
    EXPECT_EQ(frames[0].code, 121u);
    EXPECT_EQ(frames[0].payload, "0");
    EXPECT_EQ(frames[1].kind, 2u);
    EXPECT_EQ(frames[1].code, 121u);
    EXPECT_EQ(frames[1].Result(), 1);
    ASSERT_EQ(servedInside.size(), 2u);
    EXPECT_EQ(servedInside[0].code, 51u);
    EXPECT_EQ(servedInside[0].payload, "3.95.2");
    EXPECT_EQ(servedInside[1].kind, 2u);
    EXPECT_EQ(servedInside[1].code, 51u);
    EXPECT_TRUE(asking.Receive(1, 200).empty());
    EXPECT_EQ(data::TrackTable[1].TrackFile, saved);
    ASSERT_TRUE(data::ReadTrackFile(2, saved, false));
    EXPECT_EQ(data::TrackTable[2].PointCount, kPoints);

    navigation::ProgramInterface().MapClickNotify = true;
    Click(At(300, 200));
    const auto clicks = asking.Receive(1);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].code, 160u);
    EXPECT_TRUE(saving.Receive(1, 200).empty());
}

// A track save (code 121) whose file cannot be written leaves the track unsaved, as it was:
// the program's close still asks about it. The save that gets through marks it saved.
TEST_F(ProgramLinkTest, ATrackSaveThatCannotWriteItsFileLeavesTheTrackUnsaved)
{
    core::TheSettings().AskBeforeQuitting = false;
    for (const int track : {1, 30}) {
        SCOPED_TRACE(track);
        data::ClearTrack(track, false);
        data::AddTrackPoint(track, 1, 45000.0, 0, -29.5, 45.3);
        data::TrackTable[std::size_t(track)].PointCount = 1;
        if (track == 1)
            data::UpdateTrackFileButton(false);
        else
            data::TrackTable[std::size_t(track)].TrackSaved = false;
        ApiRawClient c(path, Pump);
        dialogs.asked.clear();
        // The command's result alone: no "0" before it tells the client that its track was saved.
        EXPECT_TRUE(c.CommandReplies(121, std::to_string(track) + "\t" + Path("no such folder") + "/walk.plt").empty());
        ASSERT_EQ(dialogs.asked.size(), 1u);
        EXPECT_EQ(dialogs.asked[0].text.rfind("Cannot create file", 0), 0u) << dialogs.asked[0].text;
        EXPECT_FALSE(data::TrackTable[std::size_t(track)].TrackSaved);

        dialogs.asked.clear();
        dialogs.messageAnswers.push_back(platform::ModalResult::No);
        EXPECT_FALSE(form->close());
        ASSERT_EQ(dialogs.asked.size(), 1u);
        EXPECT_EQ(dialogs.asked[0].text.rfind("The Track Loaded into Track " + std::to_string(track) +
                                                  " has changes which have not been Saved",
                                              0),
                  0u)
            << dialogs.asked[0].text;

        c.Send(1, 121, std::to_string(track) + "\t" + Path("walk.plt"));
        ASSERT_EQ(c.Receive(2).size(), 2u);
        EXPECT_TRUE(data::TrackTable[std::size_t(track)].TrackSaved);
        data::ClearTrack(track, false);
    }
}

// A frame whose first bytes came before a map open and its rest while the open waits on a
// box, longer than a client may take to finish a frame: it runs once the open is over.
TEST_F(ProgramLinkTest, AFrameSplitAcrossASlowMapOpenRuns)
{
    platform::FakeClock clock;
    clock.ticks = platform::GetClock().TickCount();
    platform::InstallClock(&clock);
    const auto realClock = qScopeGuard([] { platform::InstallClock(nullptr); });
    // A map whose image is nowhere: the open asks the user where it is.
    std::stringstream demo;
    demo << std::ifstream(Path("demo/demo.map"), std::ios::binary).rdbuf();
    std::string text = demo.str();
    const auto image = text.find("demo.png");
    ASSERT_NE(image, std::string::npos);
    text.replace(image, 8, "nowhere.png");
    std::ofstream(Path("demo/nowhere.map"), std::ios::binary) << text;

    ApiRawClient client(path, Pump);
    const std::string frame = ApiRawClient::Header(1, 51, 0);
    client.SendRaw(frame.substr(0, 5));
    client.Pump(50);
    bool asked = false;
    dialogs.whileAsked = {[&] {
        asked = true;
        client.SendRaw(frame.substr(5));
        clock.ticks += 2 * platform::ApiServer::kPartialFrameMs;
        client.Pump(2 * platform::ApiServer::kPartialCheckMs);  // the unfinished-frame check comes round
        EXPECT_TRUE(client.Receive(1, 0).empty());              // nothing runs while the map opens
    }};
    dialogs.messageAnswers = {platform::ModalResult::Abort};
    dialogs.AcceptFile(Path("demo/nowhere.map"));
    ASSERT_TRUE(core::RunCommand("LoadMapClick"));
    ASSERT_TRUE(asked);
    const auto frames = client.Receive(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].payload, "3.95.2");
    EXPECT_EQ(frames[1].Result(), 1);
}

}  // namespace
