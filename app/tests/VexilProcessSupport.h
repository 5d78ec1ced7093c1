#pragma once
// Helpers of the tests that start the whole program as a process.
#include "CFxInstanceChannel.h"
#include "FreshHome.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vxprocess {

// The single-instance identity of the program under test.
inline QString instanceId()
{
    return QStringLiteral("CAD Application");
}

// Waits until the process has written the text on its error stream (or has ended, or a hang's
// limit passed).
inline bool waitForOutput(QProcess& process, QByteArray& seen, const QByteArray& text, int ms = vxtest::kHangMs)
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
    QProcessEnvironment env = vxtest::FreshHome(home);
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

// Sends a command line, as another program of the user does, to the instance that shows on
// the display (the program listens on the channel of its own display).
inline bool sendCommandOn(const QString& display, const QByteArray& line)
{
    const bool had = qEnvironmentVariableIsSet("DISPLAY");
    const QByteArray saved = qgetenv("DISPLAY");
    qputenv("DISPLAY", display.toLocal8Bit());
    const bool sent = CFxInstanceChannel::send(instanceId(), CFxInstanceChannel::kCommandTag, line, 5000)
        == CFxInstanceChannel::SendResult::Delivered;
    if (had)
        qputenv("DISPLAY", saved);
    else
        qunsetenv("DISPLAY");
    return sent;
}

// Asks the running instance to end, as other programs of the user can, with the QUIT command.
inline bool sendQuit()
{
    return CFxInstanceChannel::send(instanceId(), CFxInstanceChannel::kCommandTag, QByteArray("QUIT"), 5000)
        == CFxInstanceChannel::SendResult::Delivered;
}

// Writes a script or program file for the program to run, as UTF-8; false when it could not.
inline bool writeTextFile(const QString& path, const QString& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) == text.toUtf8().size();
}

// The summary of a DXF file that the ezdxf reader prints (sorted lines: layers, the header
// variables named, entities); empty, with the test failed, when ezdxf could not read it.
inline QStringList drawingSummary(const QString& file, const QStringList& headerVariables = {})
{
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             QStringList{QStringLiteral(VX_TEST_DATA_DIR "/drawing_summary.py"), file} + headerVariables);
    if (!py.waitForFinished(vxtest::kHangMs) || py.exitCode() != 0) {
        ADD_FAILURE() << "ezdxf could not read " << file.toStdString() << ": " << py.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The entity lines of a summary (without its layer and header lines).
inline QStringList entitiesOf(const QStringList& facts)
{
    QStringList entities;
    for (const QString& f : facts)
        if (!f.startsWith(QLatin1String("layer ")) && !f.startsWith(QLatin1String("header ")))
            entities << f;
    return entities;
}

// A test that runs the program with a start-up script ("-nologo -b SCRIPT") in a fresh home,
// with a work folder of its own as the current folder; a program still running at the end of
// the test is killed.
class ScriptProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid() && work.isValid());
        process.setProcessEnvironment(freshHome(home.path()));
        process.setWorkingDirectory(work.path());
    }
    void TearDown() override
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    void start(const QString& script)
    {
        process.start(vxtest::binDir() + QStringLiteral("/vexil"), {QStringLiteral("-nologo"), QStringLiteral("-b"), script});
        ASSERT_TRUE(process.waitForStarted());
    }
    // Waits for the end of the program; its exit code, -1 when it did not end.
    int finish(int ms = vxtest::kHangMs)
    {
        if (!process.waitForFinished(ms))
            return -1;
        err += process.readAllStandardError();
        out += process.readAllStandardOutput();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    // Everything the program printed, its output and its errors.
    std::string printed() const { return (out + err).toStdString(); }

    QTemporaryDir home;
    QTemporaryDir work;
    QProcess process;
    QByteArray err;
    QByteArray out;
};

} // namespace vxprocess
