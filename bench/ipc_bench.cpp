// Program interface round trips: command 51 answered by a reply and its result, against a
// bare QLocalSocket server that answers each request with the same bytes in one write.
// Both servers turn in one Qt thread; the client is a plain blocking Unix socket, so the
// ratio is the cost of the interface over the socket itself.
#include "platform/api_link.h"
#include "platform/ui/api_server.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A client sends one request at a time over a Unix socket and waits for the complete answer before
// the next, first to the program interface and then to a bare echo server. Both servers live in a
// thread that signals when they have been set up, then runs its event loop until told to quit. The
// expected answer is built once as bytes: the echo server sends it as it is, and the client checks
// every answer from either side against it. Each run reports the rate of both and the ratio of
// their times.
constexpr int kRoundTrips = 20000;

std::string Request()
{
    std::string bytes;
    platform::AppendApiFrame(bytes, platform::kApiCommand, 51, "");
    return bytes;
}

// The reply and the result frame must match byte for byte, and in this order, what the interface
// sends for command 51. A change to the handler's text has to be made here too.
std::string Answer()
{
    std::string bytes;
    platform::AppendApiFrame(bytes, platform::kApiReply, 51, "3.95.2");
    platform::AppendApiFrame(bytes, platform::kApiResult, 51, platform::ApiResultPayload(platform::kApiResultDone));
    return bytes;
}

// The two servers in a thread of their own with its event loop.
class Servers : public QThread {
public:
    std::string apiPath, echoPath;
    std::promise<void> ready;

protected:
    // Both servers are created inside run so that they belong to this thread and its event loop
    // serves them. They are destroyed here as well, once exec returns.
    void run() override
    {
        // The command handler needs the server, yet the server is built from the handlers. The
        // pointer is captured by reference and filled in before Listen, so no command can find it
        // null.
        platform::ApiServer* api = nullptr;
        platform::ApiServerHandlers handlers;
        handlers.Ready = [] { return true; };
        handlers.Paused = [] { return false; };
        handlers.Waits = [](std::uint32_t, int) { return false; };
        handlers.Command = [&api](int code, const std::string&) {
            api->Reply(code, "3.95.2");
            return true;
        };
        platform::ApiServer server(std::move(handlers));
        api = &server;
        std::string error;
        server.Listen(apiPath, error);

        QLocalServer echo;
        // A socket file left behind under this name would make listen fail.
        QLocalServer::removeServer(QString::fromStdString(echoPath));
        echo.listen(QString::fromStdString(echoPath));
        const QByteArray answer = QByteArray::fromStdString(Answer());
        QObject::connect(&echo, &QLocalServer::newConnection, &echo, [&echo, answer] {
            QLocalSocket* s = echo.nextPendingConnection();
            QObject::connect(s, &QLocalSocket::readyRead, s, [s, answer] {
                QByteArray in = s->readAll();
                // Each 12 bytes count as one request, the length of a frame without payload, so 24
                // bytes arriving together get two answers.
                for (qsizetype n = in.size(); n >= 12; n -= 12) s->write(answer);
            });
        });
        // Set after both listen calls, so the waiting thread does not try to connect too early.
        ready.set_value();
        exec();
    }
};

int Connect(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The structure starts zeroed and the last byte is never written, so the path stays
    // terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Seconds for the round trips; negative when an answer is not the expected bytes.
double RoundTrips(const std::string& path)
{
    const int fd = Connect(path);
    if (fd < 0) return -1;
    const std::string request = Request(), answer = Answer();
    std::string got(answer.size(), '\0');
    // The clock starts after connecting, so only the exchanges count.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRoundTrips; ++i) {
        if (send(fd, request.data(), request.size(), 0) != static_cast<ssize_t>(request.size())) return -1;
        std::size_t have = 0;
        // A stream socket may deliver the answer in pieces, for instance the reply before the
        // result, so reading goes on until the expected length is there.
        while (have < got.size()) {
            const ssize_t n = recv(fd, got.data() + have, got.size() - have, 0);
            if (n <= 0) return -1;
            have += static_cast<std::size_t>(n);
        }
        if (got != answer) return -1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(fd);
    return seconds;
}

void BM_IpcRoundTrip(benchmark::State& state)
{
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does.
    // The application is static because the library may call this function more than once and only
    // one may exist.
    static int argc = 1;
    static char name[] = "ipc_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    const std::string folder = QDir::tempPath().toStdString() + "/ipc_bench_" + std::to_string(getpid());
    QDir().mkpath(QString::fromStdString(folder));
    QFile::setPermissions(QString::fromStdString(folder), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Servers servers;
    servers.apiPath = folder + "/Trovimapper";
    servers.echoPath = folder + "/echo";
    // The future is taken before the thread starts, and the wait below blocks until both servers
    // have been set up.
    auto ready = servers.ready.get_future();
    servers.start();
    ready.wait();
    double ours = 0, reference = 0;
    for (auto _ : state) {
        // Each iteration overwrites both times, so the counters describe the last of the three.
        ours = RoundTrips(servers.apiPath);
        reference = RoundTrips(servers.echoPath);
        state.SetIterationTime(ours);
    }
    // The loop is ended and the thread joined before the folder goes and before servers is
    // destroyed, since destroying a running QThread aborts the program.
    servers.quit();
    servers.wait();
    QDir(QString::fromStdString(folder)).removeRecursively();
    if (ours <= 0 || reference <= 0) {
        state.SkipWithError("a round trip failed");
        return;
    }
    state.counters["round_trips_per_s"] = kRoundTrips / ours;
    state.counters["echo_round_trips_per_s"] = kRoundTrips / reference;
    state.counters["ratio_ipc_roundtrip"] = ours / reference;
}
// Manual time makes the library report the seconds passed to SetIterationTime, which leaves out
// the echo server's share.
BENCHMARK(BM_IpcRoundTrip)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
