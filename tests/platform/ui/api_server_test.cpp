// The program interface's server against a raw Unix-socket client: results and their
// order after replies, the start-up answer, clipboard frames, bad input, a client that
// never reads, too many clients, unfinished frames and running out of file descriptors.
#include "platform/ui/api_server.h"
#include "platform/api_link.h"
#include "platform/clock.h"
#include "tests/support/api_raw_client.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

namespace {

using testsupport::ApiRawClient;

// Lets the server do all it has to do now: whatever waits on bytes already in its sockets
// or on events already posted. Its timers are run by RunTimersNow, not by waiting.
void Pump()
{
    auto* loop = QAbstractEventDispatcher::instance();
    for (int turns = 0; turns < 1000 && loop->processEvents(QEventLoop::AllEvents); ++turns) {
    }
}

struct ApiServerTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.path().toStdString() + "/Trovimapper";
        platform::ApiServerHandlers h;
        h.Ready = [this] { return ready; };
        h.Paused = [this] { return paused; };
        h.Waits = [this](std::uint32_t kind, int code) { return waits && waits(kind, code); };
        h.Command = [this](int code, const std::string& text) {
            commands.emplace_back(code, text);
            // The command table answers through the server, as the program's does.
            if (code == 51) {
                server->Reply(51, "3.95.2");
                server->Reply(51, "second");
            }
            // A save that turns the event loop (as a file writer or a box does), then answers.
            if (code == 102) {
                if (whileSaving) whileSaving();
                server->Reply(102, "0");
            }
            // A command whose work fails (it has shown why), with and without a reply before.
            if (code == 201) return false;
            if (code == 6007) server->Reply(6007, "");
            return code != 6007;
        };
        h.Posted = [this](int code) { posted.push_back(code); };
        h.SetClipboard = [this](const std::string& text) { clipboard = text; };
        h.ReadClipboard = [this] { return clipboard; };
        server = std::make_unique<platform::ApiServer>(std::move(h));
        std::string error;
        ASSERT_TRUE(server->Listen(path, error)) << error;
    }
    std::unique_ptr<ApiRawClient> Client() { return std::make_unique<ApiRawClient>(path, Pump); }

    QTemporaryDir dir;
    std::string path;
    bool ready = true;
    bool paused = false;
    std::function<bool(std::uint32_t kind, int code)> waits;
    std::vector<std::pair<int, std::string>> commands;
    std::vector<int> posted;
    std::string clipboard;
    std::function<void()> whileSaving;
    std::unique_ptr<platform::ApiServer> server;
};

TEST_F(ApiServerTest, SocketIsTheUsersOnly)
{
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(ApiServerTest, RepliesComeBeforeTheResult)
{
    auto c = Client();
    ASSERT_TRUE(c->Connected());
    c->Send(1, 0x00010033, std::string(1, '\0'));  // high bits ignored; one zero byte = empty
    const auto frames = c->Receive(3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].kind, 3u);
    EXPECT_EQ(frames[0].payload, "3.95.2");
    EXPECT_EQ(frames[1].payload, "second");
    EXPECT_EQ(frames[2].kind, 2u);
    EXPECT_EQ(frames[2].code, 51u);
    EXPECT_EQ(frames[2].Result(), 1);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], std::make_pair(51, std::string()));
    EXPECT_TRUE(server->HasClient());
}

TEST_F(ApiServerTest, WhileStartingNothingRunsAndNoClientIsKept)
{
    ready = false;
    auto c = Client();
    c->Send(1, 51, "");
    const auto frames = c->Receive(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].kind, 2u);
    EXPECT_EQ(frames[0].Result(), 0);
    EXPECT_TRUE(commands.empty());
    EXPECT_FALSE(server->HasClient());
}

// The result says whether the command's work got done; replies sent before a failure still
// come first.
TEST_F(ApiServerTest, TheResultSaysWhetherTheWorkGotDone)
{
    auto c = Client();
    c->Send(1, 201, "");
    auto frames = c->Receive(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].kind, 2u);
    EXPECT_EQ(frames[0].Result(), platform::kApiResultFailed);
    c->Send(1, 6007, "");
    frames = c->Receive(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].kind, 3u);
    EXPECT_EQ(frames[1].Result(), platform::kApiResultFailed);
    c->Send(1, 51, "");
    frames = c->Receive(3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[2].Result(), platform::kApiResultDone);
}

// While the program is paused nothing is read: commands, posted messages and clipboard
// requests wait, in order, and run once it is over, also those of a client that has gone.
TEST_F(ApiServerTest, WhilePausedFramesWaitAndRunInOrderAfterwards)
{
    paused = true;
    auto stays = Client(), leaves = Client();
    stays->Send(1, 121, "1\tone.plt");
    stays->Send(4, 7, "");
    stays->Send(1, 51, "");
    leaves->Send(1, 124, "1");
    EXPECT_TRUE(stays->Receive(1, 100).empty());
    leaves->Close();
    stays->Pump(100);
    server->RunTimersNow();
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(posted.empty());

    paused = false;
    const auto frames = stays->Receive(4);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].code, 121u);
    EXPECT_EQ(frames[0].Result(), 1);
    EXPECT_EQ(frames[3].code, 51u);
    const std::vector<std::pair<int, std::string>> ran = {{121, "1\tone.plt"}, {51, ""}, {124, "1"}};
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0], ran[0]);
    EXPECT_EQ(commands[1], ran[1]);  // one connection's frames keep their order
    EXPECT_TRUE(std::find(commands.begin(), commands.end(), ran[2]) != commands.end());
    EXPECT_EQ(posted, std::vector<int>{7});
}

// A frame that cannot be served yet holds back only its own connection: the frames sent
// after it wait with it, in order, while other connections are served; once it may run it
// runs and is answered, also when its client has gone meanwhile.
TEST_F(ApiServerTest, AFrameThatWaitsHoldsBackOnlyItsOwnConnection)
{
    bool inUse = true;
    waits = [&inUse](std::uint32_t kind, int code) {
        return inUse && ((kind == 1 && code == 6007) || (kind == 4 && code == 150));
    };
    auto waiting = Client(), leaves = Client(), other = Client();
    waiting->Send(1, 6007, "45\t-29");
    waiting->Send(4, 150, "");
    waiting->Send(1, 51, "");
    leaves->Send(4, 150, "");
    other->Send(4, 150 + 1, "");
    other->Send(1, 51, "");
    EXPECT_EQ(other->Receive(3).size(), 3u);
    leaves->Close();
    EXPECT_TRUE(waiting->Receive(1, 100).empty());
    server->RunTimersNow();
    EXPECT_EQ(commands, (std::vector<std::pair<int, std::string>>{{51, ""}}));
    EXPECT_EQ(posted, std::vector<int>{151});

    inUse = false;
    const auto frames = waiting->Receive(5);
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[0].kind, 3u);
    EXPECT_EQ(frames[0].code, 6007u);
    EXPECT_EQ(frames[1].kind, 2u);
    EXPECT_EQ(frames[1].code, 6007u);
    EXPECT_EQ(frames[4].code, 51u);
    EXPECT_EQ(commands, (std::vector<std::pair<int, std::string>>{{51, ""}, {6007, "45\t-29"}, {51, ""}}));
    waiting->Pump(100);
    EXPECT_EQ(posted, (std::vector<int>{151, 150, 150}));
}

TEST_F(ApiServerTest, TheClientIsTheLastSenderUntilItCloses)
{
    auto first = Client(), second = Client();
    first->Send(1, 10001, "anything");  // registers only: nothing runs, result 1
    auto frames = first->Receive(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].Result(), 1);
    EXPECT_TRUE(commands.empty());
    second->Send(1, 7, std::string("$GPRMC\r\n\0", 9));  // unknown to the table: result only
    ASSERT_EQ(second->Receive(1).size(), 1u);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].second, "$GPRMC");  // the line end and the terminator a C client counts dropped
    server->Notify(207, "fix");
    frames = second->Receive(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].code, 207u);
    EXPECT_TRUE(first->Receive(1, 0).empty());
    second->Close();
    Pump();
    EXPECT_FALSE(server->HasClient());
    server->Notify(207, "nowhere");
    EXPECT_TRUE(first->Receive(1, 0).empty());
}

// A command served while another connection's command turns the event loop: each command's
// replies go to its own sender; a notification goes to the one that sent a command last.
TEST_F(ApiServerTest, EachCommandAnswersItsOwnSenderWhenOneRunsInsideAnother)
{
    auto saving = Client(), asking = Client();
    std::vector<ApiRawClient::Frame> servedInside;
    whileSaving = [&] {
        asking->Send(1, 51, "");
        servedInside = asking->Receive(3);
        server->Notify(207, "fix");
    };
    saving->Send(1, 102, "saved.map");
    const auto saved = saving->Receive(2);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_TRUE(saving->Receive(1, 0).empty());
    EXPECT_EQ(saved[0].kind, 3u);
    EXPECT_EQ(saved[0].code, 102u);
    EXPECT_EQ(saved[0].payload, "0");
    EXPECT_EQ(saved[1].kind, 2u);
    EXPECT_EQ(saved[1].code, 102u);
    ASSERT_EQ(servedInside.size(), 3u);
    EXPECT_EQ(servedInside[0].payload, "3.95.2");
    EXPECT_EQ(servedInside[1].payload, "second");
    EXPECT_EQ(servedInside[2].kind, 2u);
    EXPECT_EQ(servedInside[2].code, 51u);
    const auto after = asking->Receive(1);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_TRUE(asking->Receive(1, 0).empty());
    EXPECT_EQ(after[0].code, 207u);
    EXPECT_EQ(after[0].payload, "fix");
}

TEST_F(ApiServerTest, PostedMessagesAndClipboard)
{
    auto c = Client();
    c->Send(4, 0xFFFFFFFE, "");
    c->Send(5, 0, std::string("a\tb\n\0", 5));  // a line, and a C client counts the terminator
    c->Send(6, 0, "");
    const auto frames = c->Receive(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].kind, 3u);
    EXPECT_EQ(frames[0].code, 0u);
    EXPECT_EQ(frames[0].payload, "a\tb\n");  // the clipboard keeps the line end, not the terminator
    EXPECT_EQ(posted, std::vector<int>{-2});
    EXPECT_FALSE(server->HasClient());  // only commands make a client
}

TEST_F(ApiServerTest, BadInputClosesThatConnectionOnly)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"length above 64 KiB", ApiRawClient::Header(1, 51, 64 * 1024 + 1)},
        {"huge length", ApiRawClient::Header(1, 51, 0xFFFFFFF0)},
        {"unknown kind", ApiRawClient::Header(9, 51, 0)},
        {"a result sent to the program", ApiRawClient::Header(2, 51, 4) + "abcd"},
    };
    for (const Case& bad : cases) {
        auto c = Client();
        c->SendRaw(bad.bytes);
        EXPECT_TRUE(c->WaitClosed()) << bad.what;
    }
    // A frame cut short by the client's close runs nothing.
    {
        auto c = Client();
        c->SendRaw(ApiRawClient::Header(1, 51, 10) + "abc");
        Pump();
    }
    auto good = Client();
    Pump();
    EXPECT_TRUE(commands.empty());
    good->Send(1, 51, "");
    EXPECT_EQ(good->Receive(3).size(), 3u);
}

TEST_F(ApiServerTest, AClientThatNeverReadsIsDroppedAndTheProgramGoesOn)
{
    auto lazy = Client();
    lazy->Send(1, 10001, "");
    ASSERT_EQ(lazy->Receive(1).size(), 1u);
    const std::string text(100, 'x');
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 20000; ++i) {
        server->Notify(207, text);
        if (i % 200 == 0) Pump();
    }
    Pump();
    EXPECT_LT(timer.elapsed(), 10000);  // no send waited for the client
    EXPECT_FALSE(server->HasClient());
    auto other = Client();
    other->Send(1, 51, "");
    EXPECT_EQ(other->Receive(3).size(), 3u);
}

TEST_F(ApiServerTest, ClientsBeyondTheCapAreClosedAndTheOthersServed)
{
    std::vector<std::unique_ptr<ApiRawClient>> clients;
    for (int i = 0; i < platform::ApiServer::kMaxConnections + 3; ++i) clients.push_back(Client());
    Pump();
    for (std::size_t i = 0; i < clients.size(); ++i) {
        if (int(i) < platform::ApiServer::kMaxConnections) continue;
        EXPECT_TRUE(clients[i]->WaitClosed(2000)) << i;
    }
    clients.front()->Send(1, 51, "");
    EXPECT_EQ(clients.front()->Receive(3).size(), 3u);
    clients.back()->Close();
    // A client that goes away makes room for the next one.
    clients.front()->Close();
    Pump();
    auto next = Client();
    next->Send(1, 51, "");
    EXPECT_EQ(next->Receive(3).size(), 3u);
}

TEST_F(ApiServerTest, UnfinishedFramesAreBoundedInBytesAndInTime)
{
    // Frames begun and not finished, more of them than the room for all: the connections
    // that would pass the room are closed.
    const std::string begun = ApiRawClient::Header(1, 51, 64 * 1024) + std::string(60 * 1024, 'x');
    std::vector<std::unique_ptr<ApiRawClient>> clients;
    for (int i = 0; i < 20; ++i) {
        clients.push_back(Client());
        clients.back()->SendRaw(begun);
        Pump();
    }
    int closed = 0;
    for (auto& c : clients) closed += c->WaitClosed(0) ? 1 : 0;
    const int room = int(platform::ApiServer::kMaxPartialFrameBytes / begun.size());
    EXPECT_EQ(closed, 20 - room);
    clients.clear();

    // One frame left unfinished closes its connection after a few seconds of the clock.
    platform::FakeClock clock;
    platform::InstallClock(&clock);
    auto slow = Client();
    slow->SendRaw(ApiRawClient::Header(1, 51, 10) + "abc");
    Pump();
    clock.ticks += platform::ApiServer::kPartialFrameMs - 1;
    server->RunTimersNow();
    EXPECT_FALSE(slow->WaitClosed(0));
    clock.ticks += 1;
    server->RunTimersNow();
    EXPECT_TRUE(slow->WaitClosed());
    platform::InstallClock(nullptr);
    EXPECT_TRUE(commands.empty());
    auto good = Client();
    good->Send(1, 51, "");
    EXPECT_EQ(good->Receive(3).size(), 3u);
}

// The time the program is paused does not count against a frame begun before the pause,
// whether its rest comes during the pause or after it.
TEST_F(ApiServerTest, AFrameSplitAcrossALongPauseRuns)
{
    platform::FakeClock clock;
    platform::InstallClock(&clock);
    const std::string frame = ApiRawClient::Header(1, 51, 4) + "abcd";
    for (const bool restDuringPause : {true, false}) {
        SCOPED_TRACE(restDuringPause ? "rest during the pause" : "rest after the pause");
        commands.clear();
        auto c = Client();
        c->SendRaw(frame.substr(0, 7));
        Pump();
        paused = true;
        if (restDuringPause) c->SendRaw(frame.substr(7));
        Pump();
        clock.ticks += 2 * platform::ApiServer::kPartialFrameMs;
        server->RunTimersNow();
        EXPECT_FALSE(c->WaitClosed(0));
        paused = false;
        server->RunTimersNow();
        // After the pause an unfinished frame has its full time again.
        clock.ticks += platform::ApiServer::kPartialFrameMs - 1;
        server->RunTimersNow();
        if (!restDuringPause) c->SendRaw(frame.substr(7));
        EXPECT_EQ(c->Receive(3).size(), 3u);
        EXPECT_EQ(commands, (std::vector<std::pair<int, std::string>>{{51, "abcd"}}));
    }
    platform::InstallClock(nullptr);
}

TEST_F(ApiServerTest, RunningOutOfFileDescriptorsKeepsTheSocket)
{
    // Clients waiting to be accepted, then hardly a descriptor left for the program.
    std::vector<std::unique_ptr<ApiRawClient>> clients;
    for (int i = 0; i < 20; ++i) clients.push_back(std::make_unique<ApiRawClient>(path, [] {}));
    // The limit counts from the lowest free descriptor: one left open higher up by whoever
    // started the test leaves room below it.
    const int next = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(next, 0);
    ::close(next);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = rlim_t(next + 3);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    for (int i = 0; i < 20; ++i) Pump();
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);

    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << "the socket file is gone";
    clients.clear();
    server->RunTimersNow();  // the pause in accepting ends
    auto later = Client();
    later->Send(1, 51, "");
    EXPECT_EQ(later->Receive(3).size(), 3u);
}

// A socket file left by a program that died is taken over; a live one is not.
TEST(ApiServerPlace, LeftoverSocketIsReplacedLiveOneIsNot)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/Trovimapper";
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    close(fd);  // the file stays, nobody listens

    // The first program is still starting: it answers every command with result 0.
    platform::ApiServerHandlers starting;
    starting.Ready = [] { return false; };
    starting.Paused = [] { return false; };
    starting.Waits = [](std::uint32_t, int) { return false; };
    platform::ApiServer first(std::move(starting));
    std::string error;
    ASSERT_TRUE(first.Listen(path, error)) << error;
    platform::ApiServer second({});
    EXPECT_FALSE(second.Listen(path, error));
    EXPECT_NE(error.find("another program answers"), std::string::npos);
    ApiRawClient client(path, Pump);
    client.Send(1, 10001, "");
    EXPECT_EQ(client.Receive(1).size(), 1u);  // the first still serves
}

}  // namespace
