// Runs the trovim-ipc tool against a program interface served in this process: the event
// loop turns until the tool has ended, so the server answers it.
#pragma once

#include <QEventLoop>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <string>

namespace testsupport {

struct IpcRun {
    int exit = -1;
    std::string out, err;
};

// Waits for a started tool; the timer only ends one that hangs.
inline IpcRun FinishTrovimIpc(QProcess& p)
{
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    if (p.state() != QProcess::NotRunning) loop.exec();
    return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

inline IpcRun RunTrovimIpc(QProcess& p, const QString& socket, const QStringList& args, const QByteArray& input = {})
{
    p.start(TROVIM_IPC_PROGRAM, QStringList{"--socket", socket} + args);
    if (!p.waitForStarted()) return {};
    if (!input.isEmpty()) p.write(input);
    p.closeWriteChannel();
    return FinishTrovimIpc(p);
}

}  // namespace testsupport
