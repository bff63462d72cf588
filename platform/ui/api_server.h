// The program's end of the program interface link: a local server that reads frames from
// client programs, hands commands, posted messages and clipboard requests to the program,
// and sends each command's replies to the connection that sent it and notifications to the
// client (the connection of the last command). Sending never blocks: each connection queues
// at most kMaxQueuedBytes, and a client that lets its queue fill is disconnected.
//
// The server holds out against clients that misbehave: at most kMaxConnections at once (the
// next is accepted and closed at once), the bytes of frames begun but not finished are
// bounded across all connections, a frame left unfinished for kPartialFrameMs closes its
// connection (measured on the program's clock, looked at every kPartialCheckMs; the time
// the program is paused does not count), and an accept that fails (no file descriptor
// left) never stops the listening: accepting pauses for kAcceptPauseMs.
#pragma once

#include "platform/hook.h"
#include <QObject>
#include <QPointer>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLocalSocket;
class QSocketNotifier;
class QTimer;

namespace platform {

struct ApiFrame;

struct ApiServerHandlers {
    // False while the program starts: a command is then answered with result 0, runs
    // nothing and leaves the client as it was.
    platform::Hook<bool()> Ready{"ApiServerHandlers.Ready"};
    // True while the program's objects are between two states (a map being opened, a track
    // set aside across it): no frame is read then, so no command sees them half made; the
    // frames wait in their connections and are read once it is over (looked at every
    // kPausedRetryMs).
    platform::Hook<bool()> Paused{"ApiServerHandlers.Paused"};
    // True while a command or posted message (the frame's kind and code, as Command and
    // Posted get it) needs what a task the program is in the middle of holds, a task that
    // lets events run (the map search index while a scan reads it): the frame, and those
    // its connection sent after it, wait and are tried again every kPausedRetryMs, while
    // the task goes on and other connections are served.
    platform::Hook<bool(std::uint32_t kind, int code)> Waits{"ApiServerHandlers.Waits"};
    // Command and Posted show their own failures (the program's exception handler), so
    // that the client gets its result whatever the command did. Command is true when the
    // command's work got done, false when it failed (and showed why): the result says which.
    // Command gets the frame's text without the terminator a client counts and the line end
    // that ends it (ApiPayloadText); SetClipboard without the terminator only (ApiClipboardText).
    platform::Hook<bool(int code, const std::string& text)> Command{"ApiServerHandlers.Command"};
    platform::Hook<void(int code)> Posted{"ApiServerHandlers.Posted"};
    platform::Hook<void(const std::string& text)> SetClipboard{"ApiServerHandlers.SetClipboard"};
    platform::Hook<std::string()> ReadClipboard{"ApiServerHandlers.ReadClipboard"};
};

class ApiServer : public QObject {
public:
    static constexpr qint64 kMaxQueuedBytes = 1 << 20;
    static constexpr int kMaxConnections = 32;
    static constexpr std::size_t kMaxPartialFrameBytes = 1 << 20;
    static constexpr int kPartialFrameMs = 5000;
    static constexpr int kPartialCheckMs = 250;
    static constexpr int kAcceptPauseMs = 200;
    static constexpr int kPausedRetryMs = 20;

    explicit ApiServer(ApiServerHandlers handlers, QObject* parent = nullptr);
    ~ApiServer() override;

    // Listens at path. A socket left there is taken over only when nothing answers on it;
    // false with the reason when another program answers or the socket cannot be made.
    bool Listen(const std::string& path, std::string& error);
    std::string SocketPath() const;

    // A reply of the command that runs, to the connection that sent it; nowhere outside a
    // command. A command that turns the event loop may have other connections' commands
    // served inside it: each one's replies still go to its own sender.
    void Reply(int code, const std::string& text);
    // A notification to the client; nowhere without one. Replies and notifications that
    // come while a command of their receiver runs go out with its result in one write.
    void Notify(int code, const std::string& text);
    bool HasClient() const { return !client_.isNull(); }

    // Does at once what the server's waiting timers would do next: each connection with an
    // unfinished frame is checked against the clock, a pause in accepting ends, and the
    // connections that waited for the program are read. Tests call it in place of waiting
    // for the timers.
    void RunTimersNow();

private:
    class Connection;

    void Accept();
    // After an accept failed for want of resources: listening resumes a moment later.
    void PauseAccepting();
    void ResumeAccepting();
    // Closes the connection once its unfinished frame is kPartialFrameMs old on the clock;
    // while the program is paused the connection waits instead.
    void ExpirePartialFrame(Connection* connection);
    void StopListening(const std::string& reason);
    std::size_t PartialFrameBytes() const;
    void MarkClosed(Connection* connection);
    void ReadFrames(Connection* connection);
    // The connection waits until the program is no longer paused; the time it waits does
    // not count against its unfinished frame.
    void WaitForProgram(Connection* connection);
    // Reads the connections that waited while the program was paused.
    void ReadWaitingConnections();
    // A command or posted message the program cannot serve yet (ApiServerHandlers::Waits).
    bool FrameWaits(const ApiFrame& frame);
    void Dispatch(Connection* connection, ApiFrame& frame);
    void RunCommand(Connection* connection, int code, const std::string& text);
    void Deliver(Connection* connection, int code, const std::string& text);
    void Write(Connection* connection, const std::string& bytes);
    void Drop(Connection* connection);

    ApiServerHandlers handlers_;
    std::string path_;
    int listenFd_ = -1;
    QSocketNotifier* acceptNotifier_ = nullptr;
    QTimer* acceptPause_ = nullptr;  // runs while accepting pauses
    QTimer* pausedRetry_ = nullptr;  // runs while connections wait for the program
    int openConnections_ = 0;
    bool acceptTroubleReported_ = false;  // said once per run of failures
    QPointer<Connection> client_;
    QPointer<Connection> running_;  // the sender of the command that runs (the innermost one)
};

}  // namespace platform
