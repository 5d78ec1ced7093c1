#pragma once
// Helpers of the tests that start the whole program as a process.
#include "CFxInstanceChannel.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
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

// The test's environment with a fresh home and configuration (the instance channel's runtime
// folder stays the test's, so that QUIT reaches the program).
inline QProcessEnvironment freshHome(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// The files of that name below the folder.
inline QStringList filesNamed(const QString& folder, const QString& name)
{
    QStringList found;
    QDirIterator it(folder, { name }, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

// Asks the running instance to end, as other programs of the user can, with the QUIT command.
inline bool sendQuit()
{
    return CFxInstanceChannel::send(instanceId(), CFxInstanceChannel::kCommandTag, QByteArray("QUIT"), 5000)
        == CFxInstanceChannel::SendResult::Delivered;
}

} // namespace vxprocess
