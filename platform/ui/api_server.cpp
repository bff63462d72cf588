// The local server of the program interface.
#include "platform/ui/api_server.h"

#include "platform/api_link.h"
#include "platform/clock.h"
#include "platform/ui/qt_text.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <vector>

namespace platform {

class ApiServer::Connection : public QObject {
public:
    Connection(QLocalSocket* s, QObject* parent) : QObject(parent), socket(s), partialTimer(new QTimer(this))
    {
        socket->setParent(this);
        partialTimer->setInterval(kPartialCheckMs);
    }

    QLocalSocket* socket;
    QTimer* partialTimer;  // runs while a frame is begun but not finished
    std::int64_t partialSince = 0;  // the clock's tick count when the frame began
    ApiFrameReader reader;
    std::optional<ApiFrame> held;  // read, and waiting until the program can serve it
    std::string pending;  // replies held back until the command's result
    int collecting = 0;   // commands of this connection running
    bool busy = false;    // its frames are being handled (a command may wait in an event loop)
    bool waiting = false; // its frames wait until the program is no longer paused
    bool closed = false;  // the peer went away or was dropped: nothing more is sent
    bool dropped = false; // bad input or a full queue: nothing more is read either
};

ApiServer::ApiServer(ApiServerHandlers handlers, QObject* parent)
    : QObject(parent), handlers_(std::move(handlers)), acceptPause_(new QTimer(this)), pausedRetry_(new QTimer(this))
{
    acceptPause_->setSingleShot(true);
    acceptPause_->setInterval(kAcceptPauseMs);
    connect(acceptPause_, &QTimer::timeout, this, [this] { ResumeAccepting(); });
    pausedRetry_->setSingleShot(true);
    pausedRetry_->setInterval(kPausedRetryMs);
    connect(pausedRetry_, &QTimer::timeout, this, [this] { ReadWaitingConnections(); });
}

ApiServer::~ApiServer()
{
    // What is queued goes out as far as the sockets take it without waiting.
    for (QObject* child : children())
        if (auto* c = dynamic_cast<Connection*>(child); c && !c->closed) c->socket->flush();
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        ::unlink(path_.c_str());
    }
}

bool ApiServer::Listen(const std::string& path, std::string& error)
{
    if (!PrepareApiSocketFolder(path, error)) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) {
        error = "cannot listen on " + path + ": the path is too long";
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const QString name = PathToQString(path);
    if (QFileInfo(name).exists()) {
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(1000)) {
            error = "another program answers on " + path;
            return false;
        }
        ::unlink(path.c_str());
    }
    // The socket is made here rather than by QLocalServer, which closes itself and removes
    // the socket file when one accept fails.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        error = "cannot listen on " + path + ": " + std::strerror(errno);
        return false;
    }
    // Only the user can connect (the folder is the user's alone too).
    const mode_t mask = ::umask(077);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    const int bindError = errno;
    ::umask(mask);
    if (!bound || ::listen(fd, SOMAXCONN) != 0) {
        error = "cannot listen on " + path + ": " + std::strerror(bound ? errno : bindError);
        ::close(fd);
        if (bound) ::unlink(path.c_str());
        return false;
    }
    ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
    listenFd_ = fd;
    path_ = path;
    acceptNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(acceptNotifier_, &QSocketNotifier::activated, this, [this] { Accept(); });
    return true;
}

std::string ApiServer::SocketPath() const { return path_; }

void ApiServer::Accept()
{
    while (listenFd_ >= 0) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            const int error = errno;
            if (error == EAGAIN || error == EWOULDBLOCK) return;
            if (error == EINTR || error == ECONNABORTED || error == EPROTO) continue;
            if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) {
                if (!acceptTroubleReported_)
                    qWarning("program interface: cannot accept a client (%s); still listening", std::strerror(error));
                acceptTroubleReported_ = true;
                PauseAccepting();
                return;
            }
            StopListening(std::strerror(error));
            return;
        }
        acceptTroubleReported_ = false;
        if (openConnections_ >= kMaxConnections) {
            ::close(fd);  // refused: the client sees its connection closed
            continue;
        }
        auto* socket = new QLocalSocket;
        if (!socket->setSocketDescriptor(fd, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
            ::close(fd);
            delete socket;
            continue;
        }
        // Bytes wait in the socket while a command of this connection runs; no more than
        // one frame's worth is read ahead.
        socket->setReadBufferSize(qint64(kApiHeaderBytes + kMaxApiPayloadBytes));
        ++openConnections_;
        auto* c = new Connection(socket, this);
        connect(c->partialTimer, &QTimer::timeout, c, [this, c] { ExpirePartialFrame(c); });
        connect(socket, &QLocalSocket::readyRead, c, [this, c] { ReadFrames(c); });
        connect(socket, &QLocalSocket::disconnected, c, [this, c] {
            MarkClosed(c);
            if (client_ == c) client_ = nullptr;
            // Whole frames sent before the close still run (their answers go nowhere); a
            // partial one is dropped.
            ReadFrames(c);
            if (!c->busy && !c->waiting) c->deleteLater();
        });
    }
}

void ApiServer::PauseAccepting()
{
    acceptNotifier_->setEnabled(false);
    acceptPause_->start();
}

void ApiServer::ResumeAccepting()
{
    if (listenFd_ < 0) return;
    acceptNotifier_->setEnabled(true);
    Accept();
}

void ApiServer::ExpirePartialFrame(Connection* c)
{
    // The rest of the frame may be on its way while a slow open keeps the program paused.
    if (handlers_.Paused())
        WaitForProgram(c);
    else if (GetClock().TickCount() - c->partialSince >= kPartialFrameMs)
        Drop(c);
}

void ApiServer::RunTimersNow()
{
    const QObjectList list = children();  // a dropped connection stays a child until deleted later
    for (QObject* child : list)
        if (auto* c = dynamic_cast<Connection*>(child); c && c->partialTimer->isActive()) ExpirePartialFrame(c);
    if (acceptPause_->isActive()) {
        acceptPause_->stop();
        ResumeAccepting();
    }
    if (pausedRetry_->isActive()) {
        pausedRetry_->stop();
        ReadWaitingConnections();
    }
}

void ApiServer::WaitForProgram(Connection* c)
{
    c->waiting = true;
    // Read again after the pause, an unfinished frame gets its full time from then on.
    c->partialTimer->stop();
    if (!pausedRetry_->isActive()) pausedRetry_->start();
}

void ApiServer::ReadWaitingConnections()
{
    // A command run here may turn the event loop, in which other connections go.
    std::vector<QPointer<Connection>> waiting;
    for (QObject* child : children())
        if (auto* c = dynamic_cast<Connection*>(child); c && c->waiting) waiting.emplace_back(c);
    for (const QPointer<Connection>& c : waiting)
        if (c) ReadFrames(c.data());
}

void ApiServer::StopListening(const std::string& reason)
{
    qWarning("program interface: stopped listening on %s: %s; client programs cannot reach the program",
             path_.c_str(), reason.c_str());
    acceptNotifier_->setEnabled(false);
    ::close(listenFd_);
    listenFd_ = -1;
    ::unlink(path_.c_str());
}

std::size_t ApiServer::PartialFrameBytes() const
{
    std::size_t total = 0;
    for (QObject* child : children())
        if (auto* c = dynamic_cast<Connection*>(child); c && !c->dropped) total += c->reader.BufferedBytes();
    return total;
}

void ApiServer::MarkClosed(Connection* c)
{
    if (!c->closed) --openConnections_;
    c->closed = true;
    c->partialTimer->stop();
}

void ApiServer::ReadFrames(Connection* c)
{
    if (c->busy || c->dropped) return;
    c->busy = true;
    for (;;) {
        // Bytes stay in the socket, and whole frames in the reader, until the program can
        // take them. A connection closed meanwhile still has them run: what its socket
        // holds is taken into the reader now, as the socket may not keep it.
        c->waiting = false;
        if (handlers_.Paused() || (c->held && FrameWaits(*c->held))) {
            if (c->closed) {
                const QByteArray bytes = c->socket->readAll();
                c->reader.Add(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            }
            WaitForProgram(c);
            break;
        }
        if (c->held) {
            ApiFrame frame = std::move(*c->held);
            c->held.reset();
            Dispatch(c, frame);
            if (c->dropped) break;
            continue;
        }
        const QByteArray bytes = c->socket->readAll();
        c->reader.Add(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        ApiFrame frame;
        const ApiFrameReader::Status status = c->reader.Next(frame);
        if (status == ApiFrameReader::Status::NeedMore) {
            // A frame begun: the connection has a few seconds to finish it, and all the
            // unfinished frames together a bounded room.
            if (!c->reader.HasPartialFrame())
                c->partialTimer->stop();
            else if (PartialFrameBytes() > kMaxPartialFrameBytes)
                Drop(c);
            else if (!c->partialTimer->isActive() && !c->closed) {
                c->partialSince = GetClock().TickCount();
                c->partialTimer->start();
            }
            break;
        }
        c->partialTimer->stop();
        if (status == ApiFrameReader::Status::Bad) {
            Drop(c);
            break;
        }
        if (FrameWaits(frame)) {
            c->held = std::move(frame);
            continue;
        }
        Dispatch(c, frame);
        if (c->dropped) break;
    }
    c->busy = false;
    if (c->closed && !c->waiting) c->deleteLater();
}

bool ApiServer::FrameWaits(const ApiFrame& frame)
{
    if (frame.kind == kApiCommand) return handlers_.Waits(frame.kind, static_cast<int>(frame.code & 0xFFFF));
    if (frame.kind == kApiPosted) return handlers_.Waits(frame.kind, static_cast<std::int32_t>(frame.code));
    return false;
}

void ApiServer::Dispatch(Connection* c, ApiFrame& frame)
{
    switch (frame.kind) {
    case kApiCommand:
        RunCommand(c, static_cast<int>(frame.code & 0xFFFF), ApiPayloadText(frame.payload));
        break;
    case kApiPosted:
        handlers_.Posted(static_cast<std::int32_t>(frame.code));
        break;
    case kApiSetClipboard:
        handlers_.SetClipboard(ApiClipboardText(frame.payload));
        break;
    case kApiReadClipboard: {
        std::string out;
        AppendApiFrame(out, kApiReply, 0, handlers_.ReadClipboard());
        Write(c, out);
        break;
    }
    default:  // results and replies come from the program, never to it
        Drop(c);
    }
}

void ApiServer::RunCommand(Connection* c, int code, const std::string& text)
{
    std::string out;
    if (!handlers_.Ready()) {
        AppendApiFrame(out, kApiResult, code, ApiResultPayload(kApiResultStarting));
        Write(c, out);
        return;
    }
    client_ = c->closed ? nullptr : c;
    // A command that fails still answers its client and stops collecting its replies; the
    // failure then goes on to the program's exception handler.
    std::exception_ptr failure;
    bool done = true;
    if (code != kApiRegisterCode) {
        // The command this one may be served inside gets its replies back afterwards.
        const QPointer<Connection> outer = running_;
        running_ = c;
        ++c->collecting;
        try {
            done = handlers_.Command(code, text);
        } catch (...) {
            failure = std::current_exception();
            done = false;
        }
        --c->collecting;
        running_ = outer;
    }
    out.swap(c->pending);
    AppendApiFrame(out, kApiResult, code, ApiResultPayload(done ? kApiResultDone : kApiResultFailed));
    Write(c, out);
    if (failure) std::rethrow_exception(failure);
}

void ApiServer::Reply(int code, const std::string& text) { Deliver(running_.data(), code, text); }

void ApiServer::Notify(int code, const std::string& text) { Deliver(client_.data(), code, text); }

void ApiServer::Deliver(Connection* c, int code, const std::string& text)
{
    if (!c || c->closed) return;
    std::string bytes;
    AppendApiFrame(bytes, kApiReply, static_cast<std::uint32_t>(code), text);
    if (c->collecting == 0) {
        Write(c, bytes);
        return;
    }
    if (c->socket->bytesToWrite() + static_cast<qint64>(c->pending.size() + bytes.size()) > kMaxQueuedBytes)
        Drop(c);
    else
        c->pending += bytes;
}

void ApiServer::Write(Connection* c, const std::string& bytes)
{
    if (c->closed) return;
    if (c->socket->bytesToWrite() + static_cast<qint64>(bytes.size()) > kMaxQueuedBytes) {
        Drop(c);
        return;
    }
    c->socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void ApiServer::Drop(Connection* c)
{
    if (c->dropped) return;
    qWarning("program interface: a client connection was closed (bad or unfinished frame, or too much unread output)");
    MarkClosed(c);
    c->dropped = true;
    c->pending.clear();
    if (client_ == c) client_ = nullptr;
    c->socket->abort();
    if (!c->busy) c->deleteLater();
}

}  // namespace platform
