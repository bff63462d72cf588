// The local server of the program interface.
#include "platform/ui/api_server.h"

#include "platform/api_link.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <exception>

namespace platform {

class ApiServer::Connection : public QObject {
public:
    Connection(QLocalSocket* s, QObject* parent) : QObject(parent), socket(s) { socket->setParent(this); }

    QLocalSocket* socket;
    ApiFrameReader reader;
    std::string pending;  // replies held back until the command's result
    int collecting = 0;   // commands of this connection running
    bool busy = false;    // its frames are being handled (a command may wait in an event loop)
    bool closed = false;  // the peer went away or was dropped: nothing more is sent
    bool dropped = false; // bad input or a full queue: nothing more is read either
};

ApiServer::ApiServer(ApiServerHandlers handlers, QObject* parent)
    : QObject(parent), handlers_(std::move(handlers)), server_(new QLocalServer(this))
{
    connect(server_, &QLocalServer::newConnection, this, [this] { Accept(); });
}

ApiServer::~ApiServer()
{
    // What is queued goes out as far as the sockets take it without waiting.
    for (QObject* child : children())
        if (auto* c = dynamic_cast<Connection*>(child); c && !c->closed) c->socket->flush();
    server_->close();
}

bool ApiServer::Listen(const std::string& path, std::string& error)
{
    if (!PrepareApiSocketFolder(path, error)) return false;
    const QString name = QString::fromStdString(path);
    if (QFileInfo(name).exists()) {
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(1000)) {
            error = "another program answers on " + path;
            return false;
        }
        QLocalServer::removeServer(name);
    }
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name)) {
        error = "cannot listen on " + path + ": " + server_->errorString().toStdString();
        return false;
    }
    QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

std::string ApiServer::SocketPath() const { return server_->fullServerName().toStdString(); }

void ApiServer::Accept()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        auto* c = new Connection(socket, this);
        connect(socket, &QLocalSocket::readyRead, c, [this, c] { ReadFrames(c); });
        connect(socket, &QLocalSocket::disconnected, c, [this, c] {
            c->closed = true;
            if (client_ == c) client_ = nullptr;
            // Whole frames sent before the close still run (their answers go nowhere); a
            // partial one is dropped.
            ReadFrames(c);
            if (!c->busy) c->deleteLater();
        });
    }
}

void ApiServer::ReadFrames(Connection* c)
{
    if (c->busy || c->dropped) return;
    c->busy = true;
    for (;;) {
        const QByteArray bytes = c->socket->readAll();
        c->reader.Add(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        ApiFrame frame;
        const ApiFrameReader::Status status = c->reader.Next(frame);
        if (status == ApiFrameReader::Status::NeedMore) break;
        if (status == ApiFrameReader::Status::Bad) {
            Drop(c);
            break;
        }
        Dispatch(c, frame);
        if (c->dropped) break;
    }
    c->busy = false;
    if (c->closed) c->deleteLater();
}

void ApiServer::Dispatch(Connection* c, ApiFrame& frame)
{
    switch (frame.kind) {
    case kApiCommand:
        RunCommand(c, static_cast<int>(frame.code & 0xFFFF), ApiPayloadText(frame.payload));
        break;
    case kApiPosted:
        if (handlers_.Posted) handlers_.Posted(static_cast<std::int32_t>(frame.code));
        break;
    case kApiSetClipboard:
        if (handlers_.SetClipboard) handlers_.SetClipboard(ApiPayloadText(frame.payload));
        break;
    case kApiReadClipboard: {
        std::string out;
        AppendApiFrame(out, kApiReply, 0, handlers_.ReadClipboard ? handlers_.ReadClipboard() : std::string());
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
    if (handlers_.Ready && !handlers_.Ready()) {
        AppendApiFrame(out, kApiResult, code, ApiResultPayload(0));
        Write(c, out);
        return;
    }
    client_ = c->closed ? nullptr : c;
    if (code != kApiRegisterCode && handlers_.Command) {
        ++c->collecting;
        try {
            handlers_.Command(code, text);
        } catch (const std::exception& e) {
            qWarning("program interface: command %d failed: %s", code, e.what());
        }
        --c->collecting;
    }
    out.swap(c->pending);
    AppendApiFrame(out, kApiResult, code, ApiResultPayload(1));
    Write(c, out);
}

void ApiServer::Send(int code, const std::string& text)
{
    Connection* c = client_.data();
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
    qWarning("program interface: a client connection was closed (bad frame or too much unread output)");
    c->dropped = c->closed = true;
    c->pending.clear();
    if (client_ == c) client_ = nullptr;
    c->socket->abort();
    if (!c->busy) c->deleteLater();
}

}  // namespace platform
