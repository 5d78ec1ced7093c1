#pragma once
// Helpers of the tests that start the whole program as a process.
#include "CFxInstanceChannel.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>

namespace vxprocess {

// The single-instance identity of the program under test.
inline QString instanceId()
{
    return QStringLiteral("CAD Application");
}

// Waits until the process has written the text on its error stream (or has ended).
inline bool waitForOutput(QProcess& process, QByteArray& seen, const QByteArray& text, int ms = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!seen.contains(text) && timer.elapsed() < ms) {
        process.waitForReadyRead(100);
        seen += process.readAllStandardError();
        if (process.state() == QProcess::NotRunning) {
            seen += process.readAllStandardError();
            break;
        }
    }
    return seen.contains(text);
}

// Asks the running instance to end, as other programs of the user can, with the QUIT command.
inline bool sendQuit()
{
    return CFxInstanceChannel::send(instanceId(), CFxInstanceChannel::kCommandTag, QByteArray("QUIT"), 5000)
        == CFxInstanceChannel::SendResult::Delivered;
}

} // namespace vxprocess
